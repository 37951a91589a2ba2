// Drawing at a pace the eye follows, at moments when drawing delays nobody.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace lt::platform {

// Nothing is drawn more often than about 30 times a second: a scrolling graph and
// changing numbers stay smooth to the eye, at half the cost of following a 60 Hz screen
// frame by frame (a live view at line speed spent half its time drawing).
constexpr int kFrameIntervalMs = 33;

// One thing drawn at most once per frame interval (a window, a graph). A draw asked for
// sooner is held back; once the interval is over it runs on the event loop's next pass
// after the program's next port write (a request is then on its way and its answer a
// line time off, so drawing does not hold up the reply), or half an interval later at
// the latest when no write comes.
class FramePacer {
  public:
    explicit FramePacer(std::function<void()> draw);
    ~FramePacer();
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // True when a frame interval has passed since the last draw: the caller draws now
    // (and calls drawn()). Otherwise the draw is scheduled as above.
    bool mayDrawNow();
    // The caller has drawn: the next interval starts.
    void drawn();
    // Forgets a scheduled draw.
    void cancel();
    bool scheduled() const { return scheduled_; }
    // True when a draw asked for now would run at once: the frame interval is over.
    bool due() const { return remainingMs() == 0; }

    // Called by the ports after every write: scheduled draws whose interval is over run
    // from the event loop, after the caller of the write has done its own updates.
    static void PortWritten();

  private:
    void release();
    qint64 remainingMs() const;

    std::function<void()> draw_;
    QElapsedTimer sinceDraw_;
    QTimer latest_;
    bool scheduled_ = false;
};

}  // namespace lt::platform
