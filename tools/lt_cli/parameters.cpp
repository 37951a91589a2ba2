// lt-cli get, send, diff: the parameter blocks between the sensor and parameter files,
// through the window's GET and SEND with the RAM / EEPROM / FILE choice.
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>
#include <vector>

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "params/sensor_baud.h"
#include "platform/runtime.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

namespace {

constexpr const char* kSavedText = "Parameter saved to file!";
constexpr const char* kReadText = "Parameter read from file!";

// --from / --to: ram or eeprom.
bool TargetOf(const QString& name, uint16_t* target) {
    if (name == "ram") *target = kTargetRam;
    if (name == "eeprom") *target = kTargetEeprom;
    return name == "ram" || name == "eeprom";
}

// The window's GET from the sensor.
int GetFromSensor(uint16_t target) {
    SelectTransferTarget(target);
    if (!GetParameterBlocks(target)) return Fail(kSensorFailed, Status());
    return kDone;
}

// The window's SEND with FILE chosen: the panels into the file (an existing one is
// overwritten: the command named it).
int SaveToFile(const std::string& path) {
    SelectTransferTarget(kTargetFile);
    AnswerFilePopups(path);
    AnswerConfirmations(true);
    Commit(panelMain, MAIN_BTNSend);
    if (Status() != kSavedText) return Fail(kUsageOrPort, Status() + " " + path);
    return kDone;
}

// The window's GET with FILE chosen: the file into the panels and the parameter set.
int LoadFromFile(const std::string& path) {
    if (!QFile::exists(QString::fromStdString(path)))
        return Fail(kUsageOrPort, "no such parameter file: " + path);
    SelectTransferTarget(kTargetFile);
    AnswerFilePopups(path);
    Commit(panelMain, MAIN_BTNGet);
    if (Status() != kReadText) return Fail(kUsageOrPort, Status() + " " + path);
    return kDone;
}

using Fields = std::vector<ParameterField>;

Fields FieldsNow() {
    return ParameterFieldsOf(LayoutByModel());
}

// Prints every field whose values differ; the number of them.
int PrintDifferences(const Fields& expected, const Fields& actual, const char* expectedName,
                     const char* actualName) {
    int differences = 0;
    for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
        if (expected[i].value == actual[i].value) continue;
        ++differences;
        std::printf("[%s] %s: %s %lld, %s %lld\n", expected[i].section.c_str(),
                    expected[i].key.c_str(), expectedName,
                    static_cast<long long>(expected[i].value), actualName,
                    static_cast<long long>(actual[i].value));
    }
    return differences;
}

// Writes a file's bytes to standard output.
int PrintFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(kUsageOrPort, "cannot read " + path.toStdString());
    const QByteArray bytes = file.readAll();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    return kDone;
}

struct Parsed {
    CommandLine* line;
    Connection where;
    uint16_t target = kTargetRam;
};

// Parses, checks the target option and connects; the exit code when the command ends
// here (its help, a usage error, no sensor).
std::optional<int> Prepare(const QStringList& arguments, Parsed* p, const char* targetOption) {
    if (const auto end = p->line->parse(arguments, &p->where)) return *end;
    const QString target = p->line->parser().value(targetOption);
    if (!TargetOf(target, &p->target))
        return p->line->usageError(std::string("--") + targetOption + " takes ram or eeprom");
    if (const int result = Connect(p->where); result != kDone) return result;
    return std::nullopt;
}

}  // namespace

int RunGet(const QStringList& arguments) {
    CommandLine line("get",
                     "Reads the sensor's parameters into a parameter file, as the "
                     "window's GET and SEND to FILE write it.");
    line.parser().addOptions({
        {"from", "Where to read: ram or eeprom (ram).", "ram|eeprom", "ram"},
        {{"o", "output"}, "The parameter file; - prints it.", "file"},
        {"force", "Overwrites an existing file without asking."},
    });
    Parsed p{.line = &line, .where = {}};
    if (const auto end = Prepare(arguments, &p, "from")) return *end;
    const std::string output = line.parser().value("output").toStdString();
    if (output.empty()) return line.usageError("-o FILE is needed");
    if (output != "-")
        if (const int r = MayWrite(output, line.parser().isSet("force")); r != kDone) return r;
    if (const int result = GetFromSensor(p.target); result != kDone) return result;
    int result = kDone;
    if (output == "-") {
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
    });
    Parsed p{.line = &line, .where = {}};
    if (const auto end = Prepare(arguments, &p, "to")) return *end;
    if (line.positional().size() != 1) return line.usageError("one parameter file is needed");
    if (const int r = LoadFromFile(line.positional().first().toStdString()); r != kDone) return r;
    SelectTransferTarget(p.target);
    AnswerConfirmations(line.parser().isSet("file-baudrate"));
    if (!SendParameterBlocks(p.target)) return Fail(kSensorFailed, Status());
    if (LastBaudWordChoice() != BaudWordChoice::Same)
        std::fprintf(stderr, "lt-cli: %s%s\n", Status().c_str(),
                     LastBaudWordChoice() == BaudWordChoice::SensorsKept
                         ? " (--file-baudrate sends the file's)"
                         : "");
    // What went out: the panels as SEND read them.
    const Fields sent = FieldsNow();
    int result = kDone;
    if (line.parser().isSet("verify")) {
        result = GetFromSensor(p.target);
        if (result == kDone && PrintDifferences(sent, FieldsNow(), "sent", "read back") > 0)
            result = Fail(kDiffers, "the sensor holds other values than were sent");
    }
    return result;
}

int RunDiff(const QStringList& arguments) {
    CommandLine line("diff",
                     "Compares a parameter file with what the sensor holds, field by "
                     "field.");
    line.parser().addPositionalArgument("file", "The parameter file (.ini).");
    line.parser().addOption(
        {"from", "What to compare with: ram or eeprom (ram).", "ram|eeprom", "ram"});
    Parsed p{.line = &line, .where = {}};
    if (const auto end = Prepare(arguments, &p, "from")) return *end;
    if (line.positional().size() != 1) return line.usageError("one parameter file is needed");
    if (const int r = LoadFromFile(line.positional().first().toStdString()); r != kDone) return r;
    // The file as SEND would send it.
    ReadControlsOf(LayoutByModel());
    const Fields file = FieldsNow();
    int result = GetFromSensor(p.target);
    if (result == kDone && PrintDifferences(file, FieldsNow(), "file", "sensor") > 0)
        result = kDiffers;
    return result;
}

}  // namespace cli
