// lt-cli record: the data recorder into its file, byte for byte as the window writes it,
// with a progress line on standard error.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "params/ram_mode.h"
#include "params/send_get.h"
#include "platform/runtime.h"
#include "recorder/recorder.h"
#include "recorder/sensor_mode.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

namespace {

constexpr int kProgressIntervalMs = 500;
constexpr int kLastMode = 3;

// Fixed date and time texts for the file header (tests compare files byte for byte).
std::string fixedDate;
// Both texts live at file scope because the recorder is handed the plain functions below, which
// have no other way to reach the parsed option. They must be filled before the recorder asks for
// them.
std::string fixedTime;
std::string FixedDate() {
    return fixedDate;
}
std::string FixedTime() {
    return fixedTime;
}

// The count comes from the recorder's own indicator on the panel, so the progress line shows what
// the recorder has noted and keeps no tally itself.
int SamplesTaken() {
    int samples = 0;
    GetCtrlVal(panelRecorder, RECORDER_SamplesTakenIndicator, &samples);
    return samples;
}

// The leading '\r' rewrites the same terminal line each time; only the last call ends it with a
// line break, so that later messages start on their own line. At zero elapsed time the rate is
// given as 0 to avoid a division by zero.
void PrintProgress(const QElapsedTimer& clock, bool last) {
    const double seconds = clock.elapsed() / 1000.0;
    const int samples = SamplesTaken();
    std::fprintf(stderr, "\rsamples %d  elapsed %.1f s  rate %.1f/s%s", samples, seconds,
                 seconds > 0 ? samples / seconds : 0.0, last ? "\n" : "");
    std::fflush(stderr);
}

// The exit code of the recorder's stop code.
int ExitOf(int32_t code) {
    // A recording that was stopped counts as success just like a completed one. Any code not named
    // here ends as kUsageOrPort.
    switch (code) {
        case kRecordCompleted:
        case kRecordStopped:
            return kDone;
        case kRecordTimeout:
            return kSensorFailed;
        default:
            return kUsageOrPort;
    }
}

// What the command line asks of the recorder. The negative values mark options left out, for which
// SetUpPanel leaves the panel's controls alone.
struct RecordSettings {
    int mode = 0;
    long samples = -1;     // -1: as the panel has it
    double interval = -1;  // -1: as the panel has it
    std::string file;
};

// Runs before any connection is made, so a bad option or a file that may not be written ends the
// command without touching the sensor.
int ReadSettings(const CommandLine& line, RecordSettings* s) {
    const QCommandLineParser& p = line.parser();
    bool ok = true;
    s->file = p.value("output").toStdString();
    if (s->file.empty()) return line.usageError("-o FILE is needed");
    if (const int r = MayWrite(s->file, p.isSet("force")); r != kDone) return r;
    if (p.isSet("mode")) s->mode = p.value("mode").toInt(&ok);
    if (!ok || s->mode < 0 || s->mode > kLastMode) return line.usageError("--mode takes 0 to 3");
    if (p.isSet("samples")) s->samples = p.value("samples").toLong(&ok);
    // `ok` is shared by the conversions, but each failure returns at once, so a false value here
    // can only come from --samples. The range is checked only if the option was given, since the
    // -1 for "left out" would fail it.
    if (!ok || (p.isSet("samples") && (s->samples < 1 || s->samples > kMaxRecordSamples)))
        return line.usageError("--samples takes 1 to " + std::to_string(kMaxRecordSamples));
    if (p.isSet("interval")) s->interval = p.value("interval").toDouble(&ok);
    if (!ok || (p.isSet("interval") && (s->interval < 0 || s->interval > 99999)))
        return line.usageError("--interval takes 0 to 99999 seconds");
    if (p.isSet("recorder-clock")) {
        // Exactly one comma is accepted: "03.01.2027,20:27:16" gives two parts, while a date with
        // a comma of its own gives three and is refused.
        const QStringList parts = p.value("recorder-clock").split(',');
        if (parts.size() != 2) return line.usageError("--recorder-clock takes DATE,TIME");
        fixedDate = parts[0].toStdString();
        fixedTime = parts[1].toStdString();
        SetRecorderClockTexts(FixedDate, FixedTime);
    }
    return kDone;
}

// The Recorder panel as the user would set it.
void SetUpPanel(const RecordSettings& s) {
    Choose(panelRecorder, RECORDER_DROPrs232mode, s.mode);
    if (s.samples >= 0)
        SetCtrlVal(panelRecorder, RECORDER_SampleCountSetting, static_cast<int>(s.samples));
    if (s.interval >= 0) SetCtrlVal(panelRecorder, RECORDER_TimeIncrementSetting, s.interval);
    // Both answers must be in place before the Commit below, which runs the panel's file button
    // with nobody there to reply.
    AnswerFilePopups(s.file);
    AnswerConfirmations(true);  // the command named the file
    Commit(panelRecorder, RECORDER_PICBTNrecfile);
}

// The sensor's RAM in another mode than a recording that waits for its frames needs: the
// panel's mode goes to RAM first, and the blocks RAM held go back at the end.
struct LentMode {
    // Set only after the send succeeded; GiveModeBack does nothing without it.
    bool lent = false;
    // The mode RAM held before; a negative value means it is not known.
    int held = -1;
    ParameterSet blocks{};
};

// Nothing is lent when the mode does not make the sensor send on its own, when the held mode is
// unknown, or when RAM already has the wanted one. With mode 3 asked for and 3 held, for example,
// no blocks are sent.
int LendMode(int mode, LentMode* loan) {
    loan->held = RamRs232Mode();
    if (!SensorSendsOnItsOwn(mode) || loan->held < 0 || loan->held == mode) return kDone;
    // The copy has to be taken before the send, as it is what GiveModeBack later restores.
    loan->blocks = parameterSet;
    if (!SendParameterBlocks(kTargetRam)) return Fail(kSensorFailed, Status());
    loan->lent = true;
    std::fprintf(stderr,
                 "lt-cli: RS-232 mode %d sent to the sensor's RAM (it held %d); put back at the "
                 "end\n",
                 mode, loan->held);
    return kDone;
}

// Puts the saved blocks back into parameterSet, shows them on the panels and sends them to RAM. A
// failure is only reported on standard error: the recording is over by then, and its exit code
// stands.
void GiveModeBack(const LentMode& loan) {
    if (!loan.lent) return;
    parameterSet = loan.blocks;
    ShowBlocksOf(LayoutByModel());
    if (SendParameterBlocks(kTargetRam))
        std::fprintf(stderr, "lt-cli: RS-232 mode %d put back in the sensor's RAM\n", loan.held);
    else
        std::fprintf(stderr, "lt-cli: RS-232 mode %d not put back: %s\n", loan.held,
                     Status().c_str());
}

}  // namespace

int RunRecord(const QStringList& arguments) {
    CommandLine line("record",
                     "Records measurements into the recorder's file; Ctrl+C stops "
                     "and keeps every row written.");
    QCommandLineOption clock("recorder-clock", "Date and time texts of the header.", "date,time");
    clock.setFlags(QCommandLineOption::HiddenFromHelp);
    line.parser().addOptions({
        {{"o", "output"}, "The record file.", "file"},
        {"mode",
         "RS-232 mode 0 PC request, 1 external trigger, 2 continuous (no record), "
         "3 sensor output [um] (0).",
         "0..3"},
        {"samples", "Samples to take in mode 0 (the panel's 1000).", "n"},
        {"interval", "Seconds between samples in mode 0 (the panel's 0.1).", "s"},
        {"force", "Overwrites an existing file without asking."},
        clock,
    });
    Connection where;
    RecordSettings settings;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (const int r = ReadSettings(line, &settings); r != kDone) return r;
    if (const int r = Connect(where); r != kDone) return r;
    SetUpPanel(settings);
    // The recorder takes over the path only if the file button's action succeeded, so a difference
    // here means that the file was not accepted.
    if (recordFilePath != settings.file)
        return Fail(kUsageOrPort, "cannot write the record file " + settings.file);

    LentMode loan;
    // An early return needs no GiveModeBack, since a failed loan leaves `lent` false.
    if (const int r = LendMode(settings.mode, &loan); r != kDone) return r;

    QElapsedTimer elapsed;
    elapsed.start();
    QTimer progress;
    QObject::connect(&progress, &QTimer::timeout, [&] { PrintProgress(elapsed, false); });
    progress.start(kProgressIntervalMs);
    // Ctrl+C presses the panel's stop button, so the recording ends through its usual path and the
    // steps after the start still run. It must be set up before the start.
    OnInterrupt([] { Commit(panelRecorder, RECORDER_PICBTNStopRecord); });
    // Returns only when the recording has ended; the timer and the interrupt do their work
    // meanwhile. The final count, the status and the stop code below rely on this.
    Commit(panelRecorder, RECORDER_CBTNStartRecord);
    progress.stop();
    PrintProgress(elapsed, true);

    std::fprintf(stderr, "lt-cli: %s\n", Status().c_str());
    // Kept before the mode goes back, and the status is printed before it too, so that the sending
    // of blocks cannot affect either.
    const int32_t code = stopRequest;
    GiveModeBack(loan);
    return ExitOf(code);
}

}  // namespace cli
