#include "app/replay_view.h"

#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"
#include "recorder/record_table.h"

namespace {

constexpr const char* kTimeAxis = "time since the start [s]";
// Where the sensor sent the rows on its own (or the increment was 0) the header's
// increment is not the time between them, and the file keeps no other.
constexpr const char* kRowAxis = "row number (the file keeps no time between its rows)";
constexpr const char* kValueAxis = "M-VALUE [pixel]";

std::string RowsText(size_t count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

std::string SourceText(const std::string& fileName, const RecordHeader& header, size_t rows) {
    std::string text =
        fileName + ": " + RowsText(rows) + ", recorded " + header.date + " " + header.time + ", ";
    if (RowsFollowTheIncrement(header))
        return text + "one every " + NumberText(header.timeIncrement) + " s";
    return text + "as fast as they came (the file keeps no time between them)";
}

void PlotRows(const RecordHeader& header, const std::vector<RecordRow>& rows) {
    const bool timed = RowsFollowTheIncrement(header);
    std::vector<double> x(rows.size()), y(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        x[i] = timed ? RowSeconds(header, i + 1) : static_cast<double>(i + 1);
        y[i] = rows[i].measValue;
    }
    DeleteGraphPlot(panelReplay, REPLAY_ReplayGraph, -1, VAL_DELAYED_DRAW);
    SetCtrlAttribute(panelReplay, REPLAY_ReplayGraph, ATTR_XNAME, timed ? kTimeAxis : kRowAxis);
    SetCtrlAttribute(panelReplay, REPLAY_ReplayGraph, ATTR_YNAME, kValueAxis);
    SetAxisScalingMode(panelReplay, REPLAY_ReplayGraph, VAL_BOTTOM_XAXIS, VAL_AUTOSCALE, 0, 0);
    SetAxisScalingMode(panelReplay, REPLAY_ReplayGraph, VAL_LEFT_YAXIS, VAL_AUTOSCALE, 0, 0);
    // Dots as well as the line: a single row, or rows far apart, still show.
    PlotXY(panelReplay, REPLAY_ReplayGraph, x.data(), y.data(), static_cast<int>(rows.size()),
           VAL_CONNECTED_POINTS, VAL_SIMPLE_DOT, VAL_SOLID, VAL_RED);
}

}  // namespace

void ShowReplay(const std::string& fileName, const RecordHeader& header,
                const std::vector<RecordRow>& rows) {
    SetPanelAttribute(panelReplay, ATTR_PANEL_TITLE, "Replay - " + fileName);
    SetCtrlVal(panelReplay, REPLAY_ReplaySource, SourceText(fileName, header, rows.size()));
    PlotRows(header, rows);
    DisplayPanel(panelReplay);
    SetActivePanel(panelReplay);
}
