// lt-cli convert: a record file as a CSV table with every column named, for tools that
// read CSV; the record file itself keeps its form.
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "recorder/record_read.h"
#include "recorder/record_table.h"
#include "tools/lt_cli/cli.h"
#include "tools/lt_cli/commands.h"

namespace cli {

// Checks the command line first, then reads and converts, and asks about overwriting last, so an
// unreadable record file fails before any question about the output.
int RunConvert(const QStringList& arguments) {
    CommandLine line("convert",
                     "Writes a record file as UTF-8 CSV: a time column (from the header's "
                     "increment, where the PC asked for the samples) and the five values of "
                     "every row, all named.",
                     CommandLine::kNoSensor);
    line.parser().addPositionalArgument("file", "The record file (.dat).");
    line.parser().addOptions({
        {{"o", "output"}, "The CSV file; - prints it.", "file"},
        {"force", "Overwrites an existing file without asking."},
    });
    // parse needs a Connection to point at, but with kNoSensor it neither reads nor fills it.
    Connection unused;
    if (const auto end = line.parse(arguments, &unused)) return *end;
    if (line.positional().size() != 1) return line.usageError("one record file is needed");
    const std::string input = line.positional().first().toStdString();
    const std::string output = line.parser().value("output").toStdString();
    // A missing -o and an empty one both arrive here as an empty string; there is no default
    // output.
    if (output.empty()) return line.usageError("-o FILE is needed");

    RecordHeader header;
    std::vector<RecordRow> rows;
    std::string error;
    if (ReadRecordFile(input, &header, &rows, &error) < 0) return Fail(kUsageOrPort, error);
    // This is a notice, not a failure: the conversion goes on and can still end with kDone. It
    // goes to standard error so that it does not mix with a CSV printed by "-o -".
    if (!RowsFollowTheIncrement(header))
        std::fprintf(stderr,
                     "lt-cli: the time column stays empty: the rows of %s came as the sensor "
                     "sent them, not at the header's increment\n",
                     input.c_str());
    const std::string csv = RecordCsvText(header, rows);
    if (output == "-") {
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        return kDone;
    }
    // Reached for real files alone, since "-" has returned above; any code but kDone means the
    // file must stay untouched.
    if (const int r = MayWrite(output, line.parser().isSet("force")); r != kDone) return r;
    if (WriteFileAtomically(output, csv) < 0) return Fail(kUsageOrPort, "cannot write " + output);
    return kDone;
}

}  // namespace cli
