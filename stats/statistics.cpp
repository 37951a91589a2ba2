/*
 * Feeds every entry both to the totals since the reset and, through the history, to the window of
 * the last N. The window setting only selects which of the two is read, so the totals keep running
 * while a window is shown.
 */
#include "stats/statistics.h"

#include <algorithm>

namespace stats {

// One more entry than the largest window: the value leaving it is still there when the
// next one comes.
Statistics::Statistics(double resolution)
    : history_(kMaxWindow + 1), sinceResetHistogram_(resolution), last_(history_, resolution) {}

void Statistics::SetWindow(size_t size) {
    window_ = size == kSinceReset ? kSinceReset : std::clamp(size, kMinWindow, kMaxWindow);
    last_.Follow(window_);
}

// The history comes first, because Entered reads the newest entry from it.
void Statistics::Push(double value, bool objectFound, bool inBand) {
    history_.Push(value, objectFound, inBand);
    last_.Entered();
}

void Statistics::Add(double value) {
    // Judged once, on arrival: a later SetBand alters Cp and Cpk but not the share already
    // counted.
    const bool inBand = band_ && band_->Contains(value);
    sinceReset_.Add(value, inBand);
    sinceResetHistogram_.Add(value);
    Push(value, true, inBand);
}

void Statistics::AddNoObject() {
    ++sinceResetNoObject_;
    Push(0.0, false, false);
}

void Statistics::Reset() {
    sinceReset_.Clear();
    sinceResetHistogram_.Clear();
    sinceResetNoObject_ = 0;
    history_.Clear();
    last_.Follow(window_);
}

Figures Statistics::Summary() const {
    if (window_ == kSinceReset) return FiguresOf(sinceReset_.moments(), sinceResetNoObject_, band_);
    return FiguresOf(last_.moments(), last_.noObject(), band_);
}

HistogramBins Statistics::Histogram() const {
    return (window_ == kSinceReset ? sinceResetHistogram_ : last_.histogram()).FreedmanDiaconis();
}

}  // namespace stats
