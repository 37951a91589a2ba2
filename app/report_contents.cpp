/*
 * Fills a CommissioningReport from the program's current state. ReportOfIdentification uses values
 * already in memory and on the panels, so it is quick enough for proposing a file name.
 * AddSensorMemoriesAndStatistics does the slow part, reading RAM and EEPROM over the link, and
 * then copies the statistics view. GatherCommissioningReport runs both in that order; pictures are
 * left to the caller.
 */
#include "app/report_contents.h"

#include <sstream>

#include "app/statistics_view.h"
#include "app/version.h"
#include "connect/connection_state.h"
#include "link/com232.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/compare_sources.h"
#include "params/parameter_compare.h"
#include "platform/documents.h"
#include "platform/runtime.h"

namespace {

constexpr size_t kSeriesLength = 8;

std::string Trimmed(const std::string& text) {
    // The explicit length 5 makes the terminating zero one of the characters stripped; without it
    // the string would end before the zero, and padding from a fixed-size buffer would stay in the
    // text.
    const size_t begin = text.find_first_not_of(std::string(" \t\r\n\0", 5));
    const size_t end = text.find_last_not_of(std::string(" \t\r\n\0", 5));
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

// "MM-DD-YYYY" as "YYYY-MM-DD".
std::string IsoDate(const std::string& date) {
    // Text of another length is passed on unchanged, which also keeps substr from starting past
    // the end.
    if (date.size() != 10) return date;
    return date.substr(6, 4) + "-" + date.substr(0, 2) + "-" + date.substr(3, 2);
}

std::vector<std::string> ModelBoxLines() {
    std::string text;
    GetCtrlVal(panelCalib, CALIB_ModelBox, &text);
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines stay as empty entries, so the line positions match the box.
    for (std::string line; std::getline(in, line);) lines.push_back(Trimmed(line));
    return lines;
}

void AddIdentification(CommissioningReport* r) {
    // Cut from the untrimmed text, so leading blanks would count towards the eight characters.
    r->series = firmwareText.substr(0, std::min(kSeriesLength, firmwareText.size()));
    r->firmwareText = Trimmed(firmwareText);
    r->firmwareVersion = sensorInfo.firmwareVersion;
    r->modelCode = sensorInfo.modelCode;
    r->catalogueLines = ModelBoxLines();
    r->sensorClass = sensorClass;
    r->positionRange = positionRange;
    r->xflashRange = sensorInfo.xflashRange;
    r->videoFullScale = videoFullScale;
}

void AddParameters(CommissioningReport* r) {
    const ParameterLayout layout = LayoutByModel();
    // Zeroed at the start, and used further down just if the matching read succeeded.
    LayoutBlocks ram{}, eeprom{};
    // With no sensor there is nothing to read: the report says so rather than wait for
    // four time-outs.
    if (!LinkControlsDimmed()) {
        r->ramRead = ReadSensorBlocks(kTargetRam, &ram);
        r->eepromRead = ReadSensorBlocks(kTargetEeprom, &eeprom);
    }
    // Stands in for a memory that wasn't read, so the comparison still yields its rows and one
    // failed read doesn't lose the other column. Column 0 is RAM and column 1 EEPROM, an order the
    // cell indexes below rely on.
    ParameterValues none(kParameterRowCount);
    const std::vector<CompareRow> rows = CompareParameterValues(
        layout,
        {r->ramRead ? ValuesOfBlocks(ram) : none, r->eepromRead ? ValuesOfBlocks(eeprom) : none});
    for (const CompareRow& row : rows)
        r->parameters.push_back({row.parameter.section, row.parameter.key, row.parameter.unit,
                                 row.cells[0].text, row.cells[1].text, row.cells[0].value,
                                 row.cells[1].value, row.differs});
}

std::string Shown(int control) {
    std::string text;
    GetCtrlVal(panelStats, control, &text);
    return text;
}

void AddStatistics(CommissioningReport* r) {
    // Must come first: the figures are copied as text from the panel, so they would otherwise be
    // those of the last refresh.
    UpdateStatisticsFigures();
    const std::string count = Shown(STATS_StatCount);
    // No measurements means no statistics rows at all, rather than a table of dashes.
    if (count.empty() || count == "-" || count == "0") return;
    GetCtrlVal(panelStats, STATS_StatSource, &r->statisticsSource);
    // A 0 for millimetres marks a figure without that unit. It can't clash with a control, as
    // control ids count from 2.
    const struct {
        const char* label;
        int pixels;
        int millimetres;
    } rows[] = {
        {"mean", STATS_StatMeanPx, STATS_StatMeanMm},
        {"s (n-1)", STATS_StatSdPx, STATS_StatSdMm},
        {"minimum", STATS_StatMinPx, STATS_StatMinMm},
        {"maximum", STATS_StatMaxPx, STATS_StatMaxMm},
        {"range", STATS_StatRangePx, STATS_StatRangeMm},
        {"n", STATS_StatCount, 0},
        {"no object", STATS_StatNoObject, 0},
        {"in band", STATS_StatInBand, 0},
        {"band", STATS_StatBand, 0},
        {"Cp", STATS_StatCp, 0},
        {"Cpk", STATS_StatCpk, 0},
    };
    for (const auto& row : rows)
        r->statistics.push_back(
            {row.label, Shown(row.pixels), row.millimetres ? Shown(row.millimetres) : ""});
}

}  // namespace

CommissioningReport ReportOfIdentification() {
    CommissioningReport r;
    r.programVersion = kProgramVersion;
    r.date = IsoDate(DateStr());
    r.time = TimeStr();
    r.computer = ComputerName();
    r.device = ConnectionDeviceShown();
    r.baud = BaudRateOfIndex(connection.baudIndex);
    AddIdentification(&r);
    return r;
}

void AddSensorMemoriesAndStatistics(CommissioningReport* report) {
    AddParameters(report);
    AddStatistics(report);
}

CommissioningReport GatherCommissioningReport() {
    CommissioningReport r = ReportOfIdentification();
    AddSensorMemoriesAndStatistics(&r);
    return r;
}

std::string DefaultReportName(const CommissioningReport& r, const std::string& suffix) {
    std::string model = ModelName(r);
    // A model name that is empty or contains a blank is replaced by the code: code 7 gives
    // "LT-model-7". The name carries the date but not the time, so a second report for the same
    // model on one day is offered the same name.
    if (model.empty() || model.find(' ') != std::string::npos)
        model = "LT-model-" + std::to_string(r.modelCode);
    return model + "_" + r.date + "." + suffix;
}
