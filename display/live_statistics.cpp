/*
 * Feeds the decoded measurement into two series that stay in step, each taking either a value or a
 * no-object count, so decoding must come before CountMeasurement.
 */
#include "display/live_statistics.h"

#include "display/gui.h"
#include "display/run_parameters.h"

namespace {

constexpr double kPositionResolution = 1.0;
constexpr double kMillimetreResolution = 0.001;  // one micrometre

}  // namespace

stats::Statistics livePositions(kPositionResolution);
stats::Statistics liveMillimetres(kMillimetreResolution);
LiveStatisticsView liveStatisticsView;

void CountMeasurement() {
    if (edgeCount == 0) {
        livePositions.AddNoObject();
        liveMillimetres.AddNoObject();
        return;
    }
    const Band band = RollBand(ReadRunParameters(ClLayoutInUse()));
    // Decoding can bring a new teach value, which shifts the band, so it is set afresh before the
    // value joins.
    livePositions.SetBand(
        stats::Band{static_cast<double>(band.lower), static_cast<double>(band.upper)});
    livePositions.Add(measValue);
    // Thousandths of a millimetre become millimetres: 12345 is added as 12.345.
    liveMillimetres.Add(calibratedValue / 1000.0);
}

void ResetLiveStatistics() {
    livePositions.Reset();
    liveMillimetres.Reset();
}

void ShowLiveStatistics(bool last) {
    if (liveStatisticsView.due) liveStatisticsView.due(last);
}

void ResumeLiveStatistics() {
    if (liveStatisticsView.resumed) liveStatisticsView.resumed();
}

stats::Band RollGraphBand() {
    const Band band = RollBand(ReadRunParameters(ClLayoutInUse()));
    return {static_cast<double>(band.lower), static_cast<double>(band.upper)};
}
