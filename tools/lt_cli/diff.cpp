// lt-cli diff: two sets of parameters field by field: a parameter file against the
// sensor's RAM or EEPROM, the sensor's RAM against its EEPROM, or two files.
#include <optional>
#include <vector>

#include "ini/inifile.h"
#include "link/link_state.h"
#include "params/panel_mapping.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"
#include "params/send_get.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"
#include "tools/lt_cli/differences.h"
#include "tools/lt_cli/parameter_io.h"
#include "tools/lt_cli/stand_result.h"

namespace cli {

namespace {

using Fields = ParameterValues;

// What the two sides are.
struct DiffSides {
    // Empty when the sensor's two blocks are compared with each other; otherwise it pairs with
    // either sensor or secondFile.
    std::optional<std::string> file;        // the first side, when a file
    // After a successful ReadSides this is empty exactly when secondFile is set.
    std::optional<uint16_t> sensor;         // the sensor's RAM or EEPROM on one side
    std::optional<uint16_t> secondSensor;   // RAM against EEPROM
    std::optional<std::string> secondFile;  // two files
};

// The sides the command line names; a usage error's exit code otherwise.
std::optional<int> ReadSides(const CommandLine& line, DiffSides* sides) {
    // Settles which pair of sides is meant and leaves exactly two of the four members set. The
    // error checks depend on whether a file was given, so the file is stored before the options
    // are looked at.
    const QCommandLineParser& p = line.parser();
    if (line.positional().size() > 1) return line.usageError("at most one parameter file");
    if (!line.positional().isEmpty()) sides->file = line.positional().first().toStdString();
    uint16_t from = kTargetRam;
    if (!TargetOf(p.value("from"), &from)) return line.usageError("--from takes ram or eeprom");
    uint16_t against = kTargetRam;
    // A value that TargetOf does not accept is taken as the path of a second file, so a mistyped
    // "eeprom" is treated as a file name and not reported as a wrong block.
    const bool againstSensor = p.isSet("against") && TargetOf(p.value("against"), &against);
    if (!p.isSet("against")) {
        if (!sides->file) return line.usageError("a parameter file or --against is needed");
        sides->sensor = from;
    } else if (!againstSensor) {
        if (!sides->file) return line.usageError("--against FILE2 compares with a first file");
        sides->secondFile = p.value("against").toStdString();
    } else if (sides->file) {
        // The file against the sensor: --against names the sensor's side as --from does.
        if (p.isSet("from") && from != against)
            return line.usageError("--from and --against name different blocks");
        // --from has the default ram, so its value counts as a contradiction only when the user
        // gave it: "a.ini --against eeprom" compares with the EEPROM, while adding "--from ram" is
        // refused above.
        sides->sensor = against;
    } else {
        // Because --from defaults to ram, "--against ram" alone ends here, and "--against eeprom"
        // alone makes RAM the first side and EEPROM the second.
        if (from == against) return line.usageError("--from and --against name the same blocks");
        sides->sensor = from;
        sides->secondSensor = against;
    }
    return std::nullopt;
}

// The file as SEND would send it.
int FileFields(const std::string& path, Fields* fields) {
    if (const int r = LoadFromFile(path); r != kDone) return r;
    // The controls have to be read between loading the file and ValuesNow, in the layout of the
    // connected model. This is why CompareWithSensor connects before it comes here.
    ReadControlsOf(LayoutByModel());
    *fields = ValuesNow();
    return kDone;
}

// Fetches the target's blocks into the program's current parameters and copies them out at once,
// because the next load or fetch replaces them.
int SensorFields(uint16_t target, Fields* fields) {
    if (const int r = GetFromSensor(target); r != kDone) return r;
    *fields = ValuesNow();
    return kDone;
}

// A file without a sensor: its values in the layout whose sections it holds (the
// standard one when both); keys it lacks have none.
int FileFieldsAlone(const std::string& path, std::optional<ParameterLayout>* layout,
                    Fields* fields) {
    // layout is both input and output: when empty, this file chooses it; when set, the file must
    // hold the sections of that layout or the call fails.
    IniDoc* doc = IniDocCreate();
    const int loaded = IniDocLoad(doc, path);
    // Standard is tried first and so wins in a file that holds both. For the second file the
    // layout is already set and the search is skipped.
    if (!*layout)
        for (ParameterLayout l : {ParameterLayout::Standard, ParameterLayout::Cl})
            if (!*layout && HoldsParameters(doc, l)) *layout = l;
    const bool holds = loaded == 0 && *layout && HoldsParameters(doc, **layout);
    if (holds) *fields = ParameterValuesIn(doc, **layout);
    // The values have been taken out by now, so the document is released ahead of the error
    // returns and none of them leaks it.
    IniDocDispose(doc);
    if (loaded < 0) return Fail(kUsageOrPort, path + " " + IniErrorText(loaded));
    if (!holds) return Fail(kUsageOrPort, path + " holds no parameters of the layout compared");
    return kDone;
}

// Works without connecting. The order of the two calls matters: the first file fixes the layout
// and the second is held to it, so a first file with Cl sections alone and a second with Standard
// ones alone end in an error, not in a list of differences.
int CompareTwoFiles(const std::string& a, const std::string& b, Comparison* comparison) {
    std::optional<ParameterLayout> layout;
    Fields first, second;
    if (const int r = FileFieldsAlone(a, &layout, &first); r != kDone) return r;
    if (const int r = FileFieldsAlone(b, &layout, &second); r != kDone) return r;
    *comparison = Compare(*layout, {"file", a}, first, {"file2", b}, second);
    return kDone;
}

// Connects before anything else, since the layout follows from the model and both kinds of side
// rely on the connection.
int CompareWithSensor(const DiffSides& s, const Connection& where, Comparison* comparison) {
    if (const int r = Connect(where); r != kDone) return r;
    Fields first, second;
    if (s.file) {
        // The file comes before the sensor, so one that does not load fails before the blocks are
        // fetched. Its values are already copied into first when the fetch replaces the current
        // parameters.
        if (const int r = FileFields(*s.file, &first); r != kDone) return r;
        if (const int r = SensorFields(*s.sensor, &second); r != kDone) return r;
        *comparison = Compare(LayoutByModel(), {"file", *s.file}, first, {"sensor", {}}, second);
        return kDone;
    }
    if (const int r = SensorFields(*s.sensor, &first); r != kDone) return r;
    if (const int r = SensorFields(*s.secondSensor, &second); r != kDone) return r;
    *comparison = Compare(LayoutByModel(), {TargetName(*s.sensor), {}}, first,
                          {TargetName(*s.secondSensor), {}}, second);
    return kDone;
}

// Returns kDone for equal sides, kDiffers for at least one differing field, and any other code
// when no comparison came about.
int Diff(const CommandLine& line, const Connection& where, StandResult* result) {
    DiffSides sides;
    if (const auto end = ReadSides(line, &sides)) return *end;
    Comparison comparison;
    // Two files have no device to name the test case after, so their paths name it.
    if (sides.secondFile) result->setName(*sides.file + " against " + *sides.secondFile);
    const int compared = sides.secondFile
                             ? CompareTwoFiles(*sides.file, *sides.secondFile, &comparison)
                             : CompareWithSensor(sides, where, &comparison);
    // Leaves before setComparison, so a failed run neither records nor prints a half-filled
    // comparison.
    if (compared != kDone) return compared;
    result->setComparison(comparison);
    PrintComparison(comparison, line.parser().isSet("json"));
    return comparison.differences.empty() ? kDone : kDiffers;
}

}  // namespace

int RunDiff(const QStringList& arguments) {
    CommandLine line("diff",
                     "Compares two sets of parameters field by field: a parameter file "
                     "with what the sensor holds, the sensor's RAM with its EEPROM "
                     "(--against eeprom, no file), or two files (--against FILE2, no "
                     "sensor). Exit 3 when they differ.");
    line.parser().addPositionalArgument("file", "The parameter file (.ini).", "[file]");
    line.parser().addOptions({
        {"from", "The sensor's blocks to compare: ram or eeprom (ram).", "ram|eeprom", "ram"},
        {"against",
         "What to compare with: eeprom or ram (the sensor's other blocks, or the sensor's "
         "blocks for a file), or a second parameter file <file2>.",
         "eeprom|ram|file2"},
        {"json",
         "Prints one JSON object: both sources and every field that differs, raw and "
         "as the panel shows it."},
        {"junit",
         "Writes the run as a JUnit test case into <file.xml> (named after the device; a "
         "failure lists the fields that differ), replacing it.",
         "file.xml"},
    });
    StandResult result("diff");
    Connection where;
    // Help and syntax errors return here without a JUnit file. Errors found by ReadSides come out
    // of Diff instead and pass through finish.
    if (const auto end = line.parse(arguments, &where)) return *end;
    return result.finish(line.parser().value("junit").toStdString(), Diff(line, where, &result));
}

}  // namespace cli
