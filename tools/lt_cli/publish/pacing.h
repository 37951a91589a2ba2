// At most a given number of messages a second: a message that comes before its slot is
// left out, the next one after it goes (so the newest value always wins). Slots are kept
// on a fixed grid, so the rate holds even when messages come at an unrelated pace.
#pragma once

namespace cli::publish {

class Pacer {
  public:
    // rate <= 0: every message.
    explicit Pacer(double rate) : interval_(rate > 0 ? 1.0 / rate : 0.0) {}
    // Whether a message at `now` (seconds) goes out.
    bool due(double now);

  private:
    double interval_;
    double next_ = 0;
    bool started_ = false;
};

}  // namespace cli::publish
