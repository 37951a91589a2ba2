/*
 * Runs a pandas script on a record file in a separate Python process and parses the ten numbers it
 * prints.
 */
#include "tests/support/pandas_figures.h"

#include <QProcess>
#include <sstream>

namespace lt::testing {

namespace {

// The raw string leaves \t and \xb5 for Python to decode.
constexpr const char* kFigures = R"(
import sys
import pandas as pd
rows = pd.read_csv(sys.argv[1], sep="\t", skiprows=6, encoding="latin-1")
found = rows[rows["EDGES"] > 0]
print(len(found), (rows["EDGES"] == 0).sum())
for column in (found["M-VALUE"], found["M-VAL[\xb5m]"] / 1000.0):
    print(repr(column.mean()), repr(column.std(ddof=1)), repr(column.min()), repr(column.max()))
)";

}  // namespace

PandasFigures PandasRecordFigures(const std::string& path) {
    PandasFigures f;
    QProcess python;
    python.start("/usr/bin/python3", {"-c", kFigures, QString::fromStdString(path)});
    if (!python.waitForFinished(60000)) {
        f.output = "python did not finish";
        return f;
    }
    // Standard error goes last, so warnings cannot shift the numbers parsed below.
    f.output = (python.readAllStandardOutput() + python.readAllStandardError()).toStdString();
    std::istringstream in(f.output);
    f.read = static_cast<bool>(in >> f.found >> f.noObject);
    // Must follow the script's column order; a printed nan, as std gives for a single row, stops
    // the extraction and leaves read false.
    for (ColumnFigures* c : {&f.positions, &f.millimetres})
        f.read = f.read && static_cast<bool>(in >> c->mean >> c->s >> c->min >> c->max);
    return f;
}

}  // namespace lt::testing
