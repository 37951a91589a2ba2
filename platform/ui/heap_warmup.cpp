// The window's first pictures (its backing store, the graphs' paint buffers) are drawn
// into some twenty megabytes of fresh memory. Faulting those pages in one at a time on the
// thread that builds the window was a tenth of the start-up time in a virtual machine.
// Here the heap is grown once, large blocks are kept on it, and another core faults its
// pages in while the panels load. A shown window's backing store, memory of its own, is
// faulted in with one call before the first paint.
#include "platform/first_paint.h"
#include "platform/ui/backing_store_warmup.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <thread>

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__GLIBC__) && defined(__linux__) && defined(MADV_POPULATE_WRITE)
constexpr int kWarmHeapBytes = 32 << 20;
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

}  // namespace

void WarmUpHeapForFirstPaint() {
    WarmUp();
}

void lt::platform::FaultInBackingStore(QWidget* window) {
    if (window && window->isWindow()) FaultIn(window);
}
