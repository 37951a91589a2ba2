// lt-cli teach, reset-maxmin, baud, xflash: the window's buttons for one sensor action.
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/linearisation.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

namespace {

// These texts are compared with the entire status line, so they must match the window's messages
// character by character. A reworded message would turn a success into a failure here.
constexpr const char* kBlocksReadText = "Parameter-frame received! - Line Ok!";
constexpr const char* kResetText = "Reset of analog-output Max/Min OK!";
constexpr const char* kBaudChangedText = "Baudrate-change OK!";
constexpr const char* kXFlashWrittenText = "X-FLASH Data successfully written!";
constexpr int kProgressIntervalMs = 200;
constexpr int kBarWidth = 40;

// Parses and connects; the exit code when the command ends here.
std::optional<int> Begin(CommandLine& line, const QStringList& arguments) {
    // `where` is needed only until Connect returns. An empty result means the command goes on with
    // the sensor connected.
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (const int result = Connect(where); result != kDone) return result;
    return std::nullopt;
}

// kDone when the status line says `success`, else the status text.
int End(const char* success, int failure = kSensorFailed) {
    // The status line is the only sign of how the button's action went, so End must be called
    // before anything else changes it. Commands whose failure may not be the sensor's fault pass
    // their own exit code.
    const std::string status = Status();
    if (status == success) {
        std::fprintf(stderr, "lt-cli: %s\n", status.c_str());
        return kDone;
    }
    return Fail(failure, status);
}

// Draws the bar from the page's indicator and the table length. With 50 of 200 values written, 50
// * 40 / 200 fills 10 of the 40 places and the figure is 25%.
void PrintXFlashProgress(bool last) {
    int written = 0;
    GetCtrlVal(panelMain, MAIN_MaxIndicator, &written);
    // At least 1, so an empty table does not divide by zero.
    const int total = std::max(1, LinearisationTableLength());
    // The clamp keeps both string lengths from going negative if the indicator runs past the
    // total.
    const int filled = last ? kBarWidth : std::clamp(written * kBarWidth / total, 0, kBarWidth);
    std::fprintf(stderr, "\r[%s%s] %3d%%%s", std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '-').c_str(), last ? 100 : written * 100 / total,
                 last ? "\n" : "");
    std::fflush(stderr);
}

}  // namespace

int RunTeach(const QStringList& arguments) {
    CommandLine line("teach", "Teaches the sensor's current value as the new set-point.");
    if (const auto end = Begin(line, arguments)) return *end;
    Click(panelPara2, PARA2_ButtonTeach);
    // The teach value is taken from the parameter blocks, so it is printed only when the status
    // says that they have been received again; otherwise an old value could appear.
    if (Status() == kBlocksReadText)
        std::printf("Teach value: %u\n", Para0Of(LayoutByModel())[para0::kTeachValue]);
    return End(kBlocksReadText);
}

int RunResetMaxMin(const QStringList& arguments) {
    CommandLine line("reset-maxmin", "Resets the maximum and minimum of the analog output.");
    if (const auto end = Begin(line, arguments)) return *end;
    Click(panelMain, MAIN_ButtonReset);
    return End(kResetText);
}

int RunBaud(const QStringList& arguments) {
    CommandLine line("baud",
                     "Changes the sensor's baud rate, then checks the sensor at the new "
                     "rate. The settings file keeps its rate: pass --baud next time.");
    line.parser().addPositionalArgument("rate", "9600, 19200, 38400, 57600 or 115200.");
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    const QStringList rest = line.positional();
    // Anything but exactly one argument gives -1, the same as a rate without an index, so one
    // check covers both. It comes before Connect, and a wrong rate never reaches the sensor.
    const int index = rest.size() == 1 ? BaudIndexOf(rest.first().toLong()) : -1;
    if (index < 0)
        return line.usageError("one rate is needed: 9600, 19200, 38400, 57600 or 115200");
    if (const int r = Connect(where); r != kDone) return r;
    // The button takes its port and rate from the panel's controls, so both are set before the
    // click.
    SetCtrlVal(panelConnect, CONNECT_NUMrs232comport, static_cast<int>(connection.comPort));
    SetCtrlVal(panelConnect, CONNECT_DROPBaudRate, index);
    Click(panelConnect, CONNECT_CBTNChangeBaudRate);
    // The status is already known to differ, so End reports it and returns the failure code.
    if (Status() != kBaudChangedText) return End(kBaudChangedText);
    // Success is claimed only after the sensor has answered at the new rate; the rate printed is
    // the connection's, not the argument.
    if (const int r = IdentifySensor(); r != kDone) return r;
    std::printf("Baud rate: %ld\n", BaudRateOfIndex(connection.baudIndex));
    return kDone;
}

int RunXflash(const QStringList& arguments) {
    CommandLine line("xflash", "Writes a linearisation table into the sensor's X-FLASH.");
    line.parser().addPositionalArgument("file", "The linearisation file (one value per line).");
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    if (line.positional().size() != 1) return line.usageError("one linearisation file is needed");
    const std::string file = line.positional().first().toStdString();
    // The file is examined before the connection, so a wrong name costs no contact with the
    // sensor. A symbolic link to a regular file passes, because isFile follows links.
    const QFileInfo info(QString::fromStdString(file));
    if (!info.exists()) return Fail(kUsageOrPort, "no such file: " + file);
    if (!info.isFile())
        return Fail(kUsageOrPort, "not a regular file (a FIFO, a device or a folder): " + file);
    if (const int r = Connect(where); r != kDone) return r;
    AnswerFilePopups(file);
    AnswerConfirmations(true);  // the command names the table that replaces the sensor's
    OnInterrupt(nullptr);       // ends at once, but not between the erase and the last page
    QTimer progress;
    // Fires while the Commit below is at work, so the bar moves during the writing.
    QObject::connect(&progress, &QTimer::timeout, [] { PrintXFlashProgress(false); });
    progress.start(kProgressIntervalMs);
    // Clears what an earlier use may have left in the indicator, so the bar starts from nothing.
    SetCtrlVal(panelMain, MAIN_MaxIndicator, 0);
    Commit(panelCalib, CALIB_WriteXFLASH);
    progress.stop();
    const bool written = Status() == kXFlashWrittenText;
    // The full bar is drawn only after a confirmed write; after a failure it stays where the last
    // tick left it.
    if (written) PrintXFlashProgress(true);
    // A refused table is the file's fault; a missing answer the sensor's.
    const bool sensorFault = Status().rfind("Timeout", 0) == 0;
    return End(kXFlashWrittenText, sensorFault ? kSensorFailed : kUsageOrPort);
}

}  // namespace cli
