// The statistics summary of lt-cli stats and lt-cli measure --stats: positions and
// calibrated values, as text or as one JSON object; undefined figures are "-" or null.
#pragma once

#include <QJsonObject>
#include <string>

#include "stats/statistics.h"

namespace cli {

std::string SummaryText(const stats::Statistics& positions, const stats::Statistics& millimetres);
QJsonObject SummaryJson(const stats::Statistics& positions, const stats::Statistics& millimetres);

}  // namespace cli
