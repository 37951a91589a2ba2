/*
 * A ring buffer in which entry e sits in slot e % capacity and NaN itself marks a missing object.
 */
#include "stats/history.h"

#include <cmath>
#include <limits>

namespace stats {

void History::Push(double value, bool objectFound, bool inBand) {
    const size_t slot = pushed_ % values_.size();
    values_[slot] = objectFound ? value : std::numeric_limits<double>::quiet_NaN();
    inBand_[slot] = inBand ? 1 : 0;
    ++pushed_;
}

bool History::objectFound(uint64_t entry) const {
    return !std::isnan(value(entry));
}

}  // namespace stats
