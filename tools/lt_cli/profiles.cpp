// lt-cli video and data: one intensity profile or the trigger buffer as CSV, as VIDEO and
// DATA fetch and draw them.
#include <cstdio>
#include <optional>
#include <sstream>

#include "display/display_tables.h"
#include "display/gui.h"
#include "link/com232.h"
#include "link/data_block.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

namespace {

bool profileDrawn = false;

// VIDEO runs until STOP: it is stopped once the first profile is drawn.
void OnVideoProfile(int) {
    if (!profileDrawn) Click(panelMain, MAIN_BTNStop);
    profileDrawn = true;
}

void OnDataProfile(int) {
    profileDrawn = true;
}

struct Column {
    const char* title;
    const uint16_t* values;
};

// The x column and the drawn columns, one row per sample: the window's graph export, with
// its column titles and CR LF.
std::string Csv(const char* xTitle, const double* x, std::initializer_list<Column> columns) {
    std::ostringstream out;
    out << xTitle;
    for (const Column& c : columns) out << ',' << c.title;
    out << "\r\n";
    for (int i = 0; i < kProfileSamples; ++i) {
        out << x[i];
        for (const Column& c : columns) out << ',' << c.values[i];
        out << "\r\n";
    }
    return out.str();
}

int Write(const std::string& path, const std::string& text) {
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return kDone;
    }
    if (WriteFileAtomically(path, text) < 0) return Fail(kUsageOrPort, "cannot write " + path);
    return kDone;
}

// Why the mode's button is hidden. A sensor with a trigger buffer hides it below
// Trigger-Mode 3; the CL sensors have none.
std::string NotOfferedText(int button, const char* what) {
    if (button != MAIN_BTNData || sensorClass == kClSensorClass)
        return std::string("this sensor offers no ") + what;
    int mode = 0;
    GetCtrlVal(panelPara2, PARA2_DROPtrigmode, &mode);
    return "the trigger buffer (DATA) is there from Trigger-Mode 3 on; the sensor holds "
           "Trigger-Mode " +
           std::to_string(mode) + ": send a parameter file with Trigger-Mode = 3 first";
}

// Parses, connects and runs the mode's button; the exit code when the command ends
// without a profile (its help, a usage error, no sensor), else the output path in *output.
std::optional<int> Fetch(const char* command, const char* what, const char* summary,
                         const QStringList& arguments, int button, void (*listener)(int),
                         std::string* output) {
    CommandLine line(command, summary);
    line.parser().addOption({{"o", "output"}, "The CSV file; - prints it.", "file"});
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    *output = line.parser().value("output").toStdString();
    if (output->empty()) return line.usageError("-o FILE is needed");
    if (const int r = Connect(where); r != kDone) return r;
    int offered = 1;
    GetCtrlAttribute(panelMain, button, ATTR_VISIBLE, &offered);
    if (!offered) return Fail(kSensorFailed, NotOfferedText(button, what));
    profileDrawn = false;
    displayListeners.profileDrawn = listener;
    OnInterrupt([] { Click(panelMain, MAIN_BTNStop); });
    Click(panelMain, button);
    displayListeners.profileDrawn = nullptr;
    if (!profileDrawn) return Fail(kSensorFailed, Status());
    return std::nullopt;
}

}  // namespace

int RunVideo(const QStringList& arguments) {
    std::string output;
    const auto end =
        Fetch("video", "intensity profile (VIDEO)", "Writes one CCD intensity profile as CSV.",
              arguments, MAIN_BTNVideo, OnVideoProfile, &output);
    if (end) return *end;
    return Write(output, Csv("CCD line [pixel]", videoAxisTable,
                             {{"intensity [counts]", dataBlockBuffer},
                              {"threshold [counts]", videoThresholdLine}}));
}

int RunData(const QStringList& arguments) {
    std::string output;
    const auto end =
        Fetch("data", "trigger buffer (DATA)", "Writes the sensor's trigger buffer as CSV.",
              arguments, MAIN_BTNData, OnDataProfile, &output);
    if (end) return *end;
    // The legend names both tolerance lines alike: 1 is the upper, 2 the lower limit.
    return Write(output, Csv("trigger-buffer index", dataAxisTable,
                             {{"value [pixel]", dataBlockBuffer},
                              {"trigger threshold [pixel]", triggerThresholdLine},
                              {"tolerance 1 [pixel]", upperLimitLine},
                              {"tolerance 2 [pixel]", lowerLimitLine},
                              {"teach value [pixel]", teachValueLine}}));
}

}  // namespace cli
