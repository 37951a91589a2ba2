#include "tools/lt_cli/publish/pacing.h"

namespace cli::publish {

bool Pacer::due(double now) {
    if (interval_ <= 0) return true;
    if (started_ && now < next_) return false;
    // After a pause longer than a slot the grid starts again: no burst to catch up.
    next_ = started_ && now - next_ < interval_ ? next_ + interval_ : now + interval_;
    started_ = true;
    return true;
}

}  // namespace cli::publish
