// Draws a histogram on a graph: the bins as bars, the band's limits and the mean as
// vertical lines; drawn again only when one of them changed.
#pragma once

#include <optional>

#include "stats/figures.h"
#include "stats/histogram.h"

void PlotHistogram(int panel, int control, const stats::HistogramBins& bins,
                   const std::optional<stats::Band>& band, const std::optional<double>& mean);
