// lt-cli publish's stats topic: the figures of the measurements of each interval (mean, s,
// Cp, Cpk of the positions), judged against the band the window's verdict uses.
#pragma once

#include <string>

#include "stats/statistics.h"

namespace cli {

class IntervalFigures {
  public:
    // The measurement RUN showed last.
    void add();
    // The interval's figures as JSON, with its length in seconds; the next one starts.
    std::string take(double seconds);

  private:
    stats::Statistics values_{1.0};  // positions: whole steps
};

}  // namespace cli
