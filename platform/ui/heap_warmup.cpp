// The window's first pictures (the graphs' paint buffers among them) are drawn into fresh
// memory: the heap holds about 10 MB once the first picture is drawn, 12 MB once every
// panel is built. Faulting those pages in one at a time on the thread that builds the
// window was a tenth of the start-up time in a virtual machine. Here the heap is grown
// once, large blocks are kept on it, and another core faults its pages in while the panels
// load. That core writes the backing store too and serves the X server: warming twice what
// the heap needs kept it busy past the first paint (16 MB rather than 32 brought the first
// paint 12 ms sooner). A window's backing store, memory of its own, is written
// on another core while the other panels load, or else faulted in with one call before
// the first paint.
#include "platform/first_paint.h"
#include "platform/ui.h"
#include "platform/ui/backing_store_warmup.h"
#include "platform/ui/display_requests.h"
#include "platform/ui/panel_registry.h"
#include "platform/ui/window_fit.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_POPULATE_WRITE)
constexpr int kWarmHeapBytes = 16 << 20;
// Blocks up to this size come from the heap rather than from a mapping of their own.
constexpr int kLargestHeapBlock = 32 << 20;
// Populated in steps, so that the window's thread never waits long for the memory map.
constexpr long kStepBytes = 1 << 20;

// The start of the page `p` lies in.
char* PageStart(const void* p) {
    const auto pageMask = ~static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE) - 1);
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(p) & pageMask);
}

void Populate(char* begin, char* end) {
    for (char* p = begin; p < end; p += kStepBytes)
        if (madvise(p, std::min(kStepBytes, end - p), MADV_POPULATE_WRITE) != 0) return;
}

void WarmUp() {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TOP_PAD, kWarmHeapBytes);
    mallopt(M_TRIM_THRESHOLD, 2 * kWarmHeapBytes);
    // A block larger than the heap's free top makes it grow, by the pad as well.
    void* block = std::malloc(1 << 20);
    if (!block) return;
    char* begin = PageStart(block);
    auto* end = static_cast<char*>(sbrk(0));
    std::free(block);
    // In pages of two megabytes where the kernel has them: a few hundred faults fewer.
    if (end > begin) madvise(begin, end - begin, MADV_HUGEPAGE);
    // Populating keeps what the pages hold: blocks in use meanwhile are safe.
    if (end > begin) std::thread(Populate, begin, end).detach();
}

// The window's backing store is memory of its own (shared with the X server): its pages
// are faulted in with one call rather than one fault each while the first picture is drawn.
void FaultIn(QWidget* window) {
    QBackingStore* store = window->backingStore();
    if (!store) return;
    if (store->size() != window->size()) store->resize(window->size());
    auto* image = dynamic_cast<QImage*>(store->paintDevice());
    if (!image || image->isNull()) return;
    char* begin = PageStart(image->bits());
    char* end = reinterpret_cast<char*>(image->bits()) + image->sizeInBytes();
    madvise(begin, end - begin, MADV_POPULATE_WRITE);
}
#else
void WarmUp() {}
void FaultIn(QWidget*) {}
#endif

// The memory of a window's first picture, being written by another thread. Showing the
// window leaves that memory where it is; it is waited for when the window may first be
// drawn (the display's first expose of it, or an update asked for before), and by any
// call that changes the window in another way.
class BackingStoreWriter : public QObject {
  public:
    ~BackingStoreWriter() override { wait(); }

    void start(QWidget* window) {
        wait();
        auto* image = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
        if (!image || image->isNull()) return;
        window_ = window;
        surface_ = window->windowHandle();
        if (surface_) surface_->installEventFilter(this);
        // The first write to fresh memory is what costs, on the virtual machines the
        // program is tried on several times what drawing the picture does.
        writer_ = std::thread(
            [bits = image->bits(), bytes = image->sizeInBytes()] { std::memset(bits, 0, bytes); });
    }

    // Waits for the writer, when it writes the memory of `window` (of any window without one).
    void wait(const QWidget* window = nullptr) {
        if (!writer_.joinable() || (window && window != window_)) return;
        writer_.join();
        if (surface_) surface_->removeEventFilter(this);
        window_ = nullptr;
        surface_ = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == surface_ && (type == QEvent::Expose || type == QEvent::UpdateRequest))
            wait();
        return false;
    }

  private:
    std::thread writer_;
    QPointer<QWidget> window_;
    QPointer<QWindow> surface_;
};

// Made once and kept to the end: an event filter of the window is never destroyed early.
BackingStoreWriter& Writer() {
    static auto* writer = new BackingStoreWriter;
    return *writer;
}

}  // namespace

void WarmUpHeapForFirstPaint() {
    WarmUp();
}

void lt::platform::FaultInBackingStore(QWidget* window) {
    if (window && window->isWindow()) FaultIn(window);
}

void lt::platform::WaitForBackingStore(const QWidget* window) {
    Writer().wait(window);
}

namespace {

bool firstPaintAsked = false;

// Creates `window` at the size it will be shown at, so that showing it keeps the memory
// written here, and has another core write the memory of its first picture.
void PrepareWindowMemory(QWidget* window) {
    if (!window->isWindow()) return;
    lt::platform::FitWindowToScreen(window);
    window->winId();  // creates the native window and its backing store
    if (!window->backingStore()) return;
    window->backingStore()->resize(window->size());
    Writer().start(window);
    // The display server makes the window's pixmap while the panels load.
    lt::platform::SendDisplayRequests();
}

}  // namespace

lt::platform::WindowPreparer lt::platform::TakeFirstPaintRequest() {
    return std::exchange(firstPaintAsked, false) ? PrepareWindowMemory : nullptr;
}

int PrepareFirstPaintOfNextWindow() {
    firstPaintAsked = true;
    return 0;
}

int PrepareFirstPaint(int panel) {
    const lt::platform::Panel* p = lt::platform::FindPanel(panel);
    if (!p || !p->root) return UIE_BAD_HANDLE;
    QWidget* window = p->root;
    if (!window->isWindow()) return 0;
    // A window prepared while its panel loaded has the size its panel file gives, which
    // its layout may not leave it.
    if (window->testAttribute(Qt::WA_WState_Created) &&
        (!window->isHidden() || lt::platform::FittedWindowSize(window) == window->size()))
        return 0;
    lt::platform::WaitForBackingStore(window);
    PrepareWindowMemory(window);
    return 0;
}
