// lt-cli get and send: the parameter blocks between the sensor and parameter files,
// through the window's GET and SEND with the RAM / EEPROM / FILE choice.
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/compare_sources.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "params/sensor_baud.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/differences.h"
#include "tools/lt_cli/parameter_io.h"
#include "tools/lt_cli/stand_result.h"

namespace cli {

namespace {

// Moves parameter blocks by operating the window's own controls: a transfer target is selected,
// the popup answers are laid down, then GET or SEND runs. The panels and their parameter set are
// the one station between sensor and file, so get is sensor to panels to file, and send is file to
// panels to sensor. Each step replaces or reads that shared state, which makes their order
// binding. Helpers return kDone or the exit code with which the command ends.
constexpr const char* kSavedText = "Parameter saved to file!";
// Success of a file transfer is recognised by these exact status texts; if the window's wording
// changes, they must change with it, or a good transfer is reported as failed.
constexpr const char* kReadText = "Parameter read from file!";

// Writes a file's bytes to standard output.
int PrintFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(kUsageOrPort, "cannot read " + path.toStdString());
    // Read and written as raw bytes with their length, so line ends and percent signs reach the
    // output unchanged.
    const QByteArray bytes = file.readAll();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return kDone;
}

// Checks the target option and connects; kDone, or the exit code when the command ends
// here (a usage error, no sensor).
int ConnectFor(const CommandLine& line, const Connection& where, const char* targetOption,
               uint16_t* target) {
    // The option is checked before connecting, so a wrong name ends as a usage error without
    // touching the port.
    if (!TargetOf(line.parser().value(targetOption), target))
        return line.usageError(std::string("--") + targetOption + " takes ram or eeprom");
    return Connect(where);
}

// send after the command line: the file to the sensor, and with --verify read back.
int SendFile(const CommandLine& line, const Connection& where, StandResult* result) {
    if (line.positional().size() != 1) return line.usageError("one parameter file is needed");
    uint16_t target = kTargetRam;
    if (const int r = ConnectFor(line, where, "to", &target); r != kDone) return r;
    const std::string path = line.positional().first().toStdString();
    // Runs after the connection, so a missing file is reported only once the sensor has answered.
    if (const int r = LoadFromFile(path); r != kDone) return r;
    // LoadFromFile left FILE selected, so the sensor's memory has to be chosen again before
    // sending.
    SelectTransferTarget(target);
    // The answer must be set before SEND asks. Without --file-baudrate it is no, and the sensor's
    // own rate stays.
    AnswerConfirmations(line.parser().isSet("file-baudrate"));
    if (!SendParameterBlocks(target)) return Fail(kSensorFailed, Status());
    if (LastBaudWordChoice() != BaudWordChoice::Same)
        std::fprintf(stderr, "lt-cli: %s%s\n", Status().c_str(),
                     LastBaudWordChoice() == BaudWordChoice::SensorsKept
                         ? " (--file-baudrate sends the file's)"
                         : "");
    if (!line.parser().isSet("verify")) return kDone;
    // What went out: the panels as SEND read them.
    const ParameterValues sent = ValuesNow();
    // The read-back fills the same parameter set, so the sent values must be taken before it; the
    // other way round the comparison would hold the sensor's values against themselves.
    if (const int r = GetFromSensor(target); r != kDone) return r;
    const Comparison comparison =
        Compare(LayoutByModel(), {"sent", path}, sent, {"read back", {}}, ValuesNow());
    // Stored before the verdict, so the JUnit result has the comparison whether or not fields
    // differ.
    result->setComparison(comparison);
    PrintComparison(comparison, false);
    if (!comparison.differences.empty())
        return Fail(kDiffers, "the sensor holds other values than were sent");
    return kDone;
}

}  // namespace

// Names are case-sensitive: "RAM" gives false and leaves *target as it was.
bool TargetOf(const QString& name, uint16_t* target) {
    if (name == "ram") *target = kTargetRam;
    if (name == "eeprom") *target = kTargetEeprom;
    return name == "ram" || name == "eeprom";
}

// Every target other than EEPROM is named "ram", the file target included.
std::string TargetName(uint16_t target) {
    return target == kTargetEeprom ? "eeprom" : "ram";
}

int GetFromSensor(uint16_t target) {
    SelectTransferTarget(target);
    if (!GetParameterBlocks(target)) return Fail(kSensorFailed, Status());
    return kDone;
}

// The click on SEND opens the popups, so path and consent are laid down first. FILE stays selected
// and the consent stays yes afterwards.
int SaveToFile(const std::string& path) {
    SelectTransferTarget(kTargetFile);
    AnswerFilePopups(path);
    AnswerConfirmations(true);
    Commit(panelMain, MAIN_BTNSend);
    if (Status() != kSavedText) return Fail(kUsageOrPort, Status() + " " + path);
    return kDone;
}

int LoadFromFile(const std::string& path) {
    // For a missing file the load popup would answer as if nothing had been selected; the test
    // here names the real reason.
    if (!QFile::exists(QString::fromStdString(path)))
        return Fail(kUsageOrPort, "no such parameter file: " + path);
    SelectTransferTarget(kTargetFile);
    AnswerFilePopups(path);
    Commit(panelMain, MAIN_BTNGet);
    if (Status() != kReadText) return Fail(kUsageOrPort, Status() + " " + path);
    return kDone;
}

// A snapshot of the moment: the next GET or file load changes what a later call returns.
ParameterValues ValuesNow() {
    return ParameterSetValues();
}

int RunGet(const QStringList& arguments) {
    CommandLine line("get",
                     "Reads the sensor's parameters into a parameter file, as the "
                     "window's GET and SEND to FILE write it.");
    line.parser().addOptions({
        {"from", "Where to read: ram or eeprom (ram).", "ram|eeprom", "ram"},
        {{"o", "output"}, "The parameter file; - prints it.", "file"},
        {"force", "Overwrites an existing file without asking."},
    });
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    uint16_t target = kTargetRam;
    if (const int r = ConnectFor(line, where, "from", &target); r != kDone) return r;
    const std::string output = line.parser().value("output").toStdString();
    if (output.empty()) return line.usageError("-o FILE is needed");
    // Asked before the blocks are read, so a refusal costs no transfer. "-" needs no question, as
    // it goes through a new temporary folder.
    if (output != "-")
        if (const int r = MayWrite(output, line.parser().isSet("force")); r != kDone) return r;
    if (const int result = GetFromSensor(target); result != kDone) return result;
    int result = kDone;
    if (output == "-") {
        // SEND can write only to a path, so printing takes a detour through a file. The folder is
        // deleted when dir leaves this block, so PrintFile has to run inside it.
        QTemporaryDir dir;
        const QString path = dir.filePath("parameters.ini");
        result = SaveToFile(path.toStdString());
        if (result == kDone) result = PrintFile(path);
    } else {
        result = SaveToFile(output);
    }
    return result;
}

int RunSend(const QStringList& arguments) {
    CommandLine line("send",
                     "Sends a parameter file to the sensor, with the window's clamps "
                     "and corrections.");
    line.parser().addPositionalArgument("file", "The parameter file (.ini).");
    line.parser().addOptions({
        {"to", "Where to write: ram or eeprom (ram).", "ram|eeprom", "ram"},
        {"verify", "Reads the blocks back; exit 3 and the fields when they differ."},
        {"file-baudrate",
         "Sends the file's RS-232-Baudrate too (the rate the sensor starts at); without it "
         "the sensor keeps its own."},
        {"junit",
         "Writes the run as a JUnit test case into <file.xml> (named after the device; a "
         "failure lists the fields that differ), replacing it.",
         "file.xml"},
    });
    StandResult result("send");
    Connection where;
    if (const auto end = line.parse(arguments, &where)) return *end;
    // SendFile is an argument, so it has filled result before finish runs. Its failures pass
    // through finish too, while help and parse errors have already returned above without a
    // report.
    return result.finish(line.parser().value("junit").toStdString(),
                         SendFile(line, where, &result));
}

}  // namespace cli
