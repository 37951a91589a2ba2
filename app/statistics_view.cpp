#include "app/statistics_view.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/histogram_plot.h"
#include "display/gui.h"
#include "display/live_statistics.h"
#include "display/shown_values.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "recorder/record_statistics.h"
#include "recorder/recorder.h"

namespace {

enum WindowChoice { kRollGraphWindow = 0, kLastNWindow = 1, kSinceResetWindow = 2 };

constexpr const char* kLiveSource = "LIVE: every measurement of RUN and of the recorder";
// While values come the view is brought up to date five times a second, not at every
// frame of the window: a frame of the view (sixteen figures, the histogram) costs as much
// as the rest of RUN on screen (bench_run_rate --statistics). Every value is counted all
// the same, and the view shows the newest figures once the values stop.
constexpr double kLivePeriod = 0.2;
double lastShown = -1.0;

// A record file opened into the view, or the recording that has just ended.
stats::Statistics recordPositions(1.0);
stats::Statistics recordMillimetres(0.001);
bool showingRecording = false;

stats::Statistics& Positions() {
    return showingRecording ? recordPositions : livePositions;
}

stats::Statistics& Millimetres() {
    return showingRecording ? recordMillimetres : liveMillimetres;
}

int WindowChosen() {
    int choice = kRollGraphWindow;
    GetCtrlVal(panelStats, STATS_DROPstatWindow, &choice);
    return choice;
}

size_t WindowSize(int choice) {
    int n = 0;
    switch (choice) {
        case kLastNWindow:
            GetCtrlVal(panelStats, STATS_NUMstatWindow, &n);
            return static_cast<size_t>(n);
        case kSinceResetWindow:
            return stats::kSinceReset;
        default:
            return kRollPoints;
    }
}

// Both sources follow the window chosen, so that switching between them shows the same
// window.
void ApplyWindow() {
    const int choice = WindowChosen();
    const size_t size = WindowSize(choice);
    for (stats::Statistics* s :
         {&livePositions, &liveMillimetres, &recordPositions, &recordMillimetres})
        if (s->window() != size) s->SetWindow(size);
    SetCtrlAttribute(panelStats, STATS_NUMstatWindow, ATTR_DIMMED, choice == kLastNWindow ? 0 : 1);
}

std::string Figure(const std::optional<double>& value, int decimals) {
    if (!value) return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    return text;
}

struct FigureRow {
    int pixelControl;
    int mmControl;
    std::optional<double> stats::Figures::*figure;
    int pixelDecimals;
};

// Positions are whole numbers and the calibrated values whole micrometres: the mean and s
// get digits beyond them.
constexpr FigureRow kFigureRows[] = {
    {STATS_StatMeanPx, STATS_StatMeanMm, &stats::Figures::mean, 3},
    {STATS_StatSdPx, STATS_StatSdMm, &stats::Figures::s, 3},
    {STATS_StatMinPx, STATS_StatMinMm, &stats::Figures::min, 0},
    {STATS_StatMaxPx, STATS_StatMaxMm, &stats::Figures::max, 0},
    {STATS_StatRangePx, STATS_StatRangeMm, &stats::Figures::range, 0},
};
constexpr int kMmDecimalsBeyond = 3;  // mm to micrometres

void ShowCapability(const stats::Figures& f, const std::optional<stats::Band>& band) {
    const std::optional<double> percent =
        f.inBandShare ? std::optional<double>(*f.inBandShare * 100.0) : std::nullopt;
    ShowText(panelStats, STATS_StatInBand, percent ? Figure(percent, 1) + " %" : "-");
    ShowText(panelStats, STATS_StatBand,
             band ? Figure(band->lower, 0) + " .. " + Figure(band->upper, 0) : "-");
    ShowText(panelStats, STATS_StatCp, Figure(f.cp, 2));
    ShowText(panelStats, STATS_StatCpk, Figure(f.cpk, 2));
}

void ShowSource(const std::string& text) {
    SetCtrlVal(panelStats, STATS_StatSource, text);
}

bool ViewOnScreen() {
    int visible = 0;
    return panelStats > 0 && GetPanelAttribute(panelStats, ATTR_PANEL_VISIBLE, &visible) == 0 &&
           visible != 0;
}

void ShowRecording(const std::string& fileName) {
    showingRecording = true;
    ShowSource("RECORDING: " + fileName);
    ShowStatisticsView();
}

// The recording that has just ended.
void OpenRecording(const std::string& path) {
    recordPositions.SetBand(RollGraphBand());
    std::string error;
    if (LoadRecordStatistics(path, &recordPositions, &recordMillimetres, &error) < 0) {
        MessagePopup("ATTENTION!", "Cannot show the statistics of the recording:\n" + error);
        return;
    }
    ShowRecording(std::filesystem::path(path).filename().string());
}

void ShowLiveFigures(bool last) {
    if (!showingRecording) ShowStatisticsView(!last);
}

void BackToLive() {
    if (!showingRecording) return;
    showingRecording = false;
    ShowSource(kLiveSource);
}

}  // namespace

void ShowStatisticsView(bool paced) {
    if (!ViewOnScreen()) return;
    if (paced && Timer() - lastShown < kLivePeriod) return;
    UpdateStatisticsFigures();
}

void UpdateStatisticsFigures() {
    lastShown = Timer();
    ApplyWindow();
    const stats::Figures p = Positions().Summary();
    const stats::Figures m = Millimetres().Summary();
    ShowText(panelStats, STATS_StatCount, std::to_string(p.n));
    ShowText(panelStats, STATS_StatNoObject, std::to_string(p.noObject));
    for (const FigureRow& row : kFigureRows) {
        ShowText(panelStats, row.pixelControl, Figure(p.*row.figure, row.pixelDecimals));
        ShowText(panelStats, row.mmControl,
                 Figure(m.*row.figure, row.pixelDecimals + kMmDecimalsBeyond));
    }
    ShowCapability(p, Positions().band());
    PlotHistogram(panelStats, STATS_HistogramGraph, Positions().Histogram(), Positions().band(),
                  p.mean);
}

void ShowRecordingStatistics(const std::string& fileName, const std::vector<RecordRow>& rows) {
    recordPositions.SetBand(RollGraphBand());
    AddRecordRows(rows, &recordPositions, &recordMillimetres);
    ShowRecording(fileName);
}

void InstallStatisticsView() {
    liveStatisticsView.due = ShowLiveFigures;
    liveStatisticsView.resumed = BackToLive;
    recordingEnded = [] { OpenRecording(recordFilePath); };
}

int CC_DROPstatWindow(int /*panel*/, int /*control*/, int event) {
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) ShowStatisticsView();
    return 0;
}

int CC_NUMstatWindow(int /*panel*/, int /*control*/, int event) {
    if (event == EVENT_COMMIT || event == EVENT_VAL_CHANGED) ShowStatisticsView();
    return 0;
}

int CC_BTNResetStatistics(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    ResetLiveStatistics();
    BackToLive();
    ShowStatisticsView();
    return 0;
}
