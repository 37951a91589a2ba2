// Two sets of parameter fields side by side, and the fields whose values differ: as
// lines of text, as JSON, and as the failure of a test case.
#pragma once

#include <QJsonObject>
#include <string>
#include <vector>

#include "params/parameter_compare.h"

namespace cli {

// Where one side's values come from: "file" (with its path), "ram", "eeprom", or what a
// command calls them ("sent", "read back", "sensor").
struct Source {
    std::string name;
    std::string path;
};

struct FieldValue {
    int64_t raw = 0;
    std::string text;  // as the panel shows it
};

struct FieldDifference {
    std::string section;
    std::string key;
    FieldValue first;
    FieldValue second;
};

struct Comparison {
    Source first;
    Source second;
    std::vector<FieldDifference> differences;
};

// The fields of the layout whose values in `a` and `b` differ, each with the panel's
// texts of both values.
Comparison Compare(ParameterLayout layout, const Source& first, const ParameterValues& a,
                   const Source& second, const ParameterValues& b);

// "[PARA0] Eval-Begin: file 7, sensor 1", one per differing field.
std::vector<std::string> DifferenceLines(const Comparison& comparison);
// {"first": {"source", "path"}, "second": {...}, "equal", "differences": [{"section",
// "key", "first": {"raw", "text"}, "second": {...}}]}
QJsonObject ComparisonJson(const Comparison& comparison);
// The lines, or the JSON object, on standard output.
void PrintComparison(const Comparison& comparison, bool json);

}  // namespace cli
