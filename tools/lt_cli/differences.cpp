/*
 * Reduces two sets of parameter values to the fields that differ and renders them as text or JSON.
 * Compare builds the Comparison; DifferenceLines and ComparisonJson just read it, so both forms
 * show the same fields in the same order. PrintComparison chooses between them.
 */
#include "tools/lt_cli/differences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace cli {

namespace {

// A cell without a value gets the raw number 0; its text is passed on unchanged.
FieldValue ValueOf(const CompareCell& cell) {
    return {cell.value.value_or(0), cell.text};
}

// The raw number, and the panel's text beside it where the panel shows a word.
std::string Shown(const FieldValue& value) {
    // Raw 2 with the text "Edge" becomes "2 (Edge)"; raw 7 with the text "7", or with no text,
    // stays "7".
    const std::string raw = std::to_string(value.raw);
    return value.text == raw || value.text.empty() ? raw : raw + " (" + value.text + ")";
}

QJsonObject SourceJson(const Source& source) {
    QJsonObject o{{"source", QString::fromStdString(source.name)}};
    // The key is left out for a side without a path, such as the sensor's RAM, so readers must not
    // count on it.
    if (!source.path.empty()) o["path"] = QString::fromStdString(source.path);
    return o;
}

QJsonObject ValueJson(const FieldValue& value) {
    // The cast picks QJsonValue's 64-bit constructor; where int64_t is long, the plain value would
    // be ambiguous.
    return {{"raw", static_cast<qint64>(value.raw)}, {"text", QString::fromStdString(value.text)}};
}

}  // namespace

Comparison Compare(ParameterLayout layout, const Source& first, const ParameterValues& a,
                   const Source& second, const ParameterValues& b) {
    // The cells follow the order of {a, b}: cells[0] belongs to the first source and cells[1] to
    // the second.
    Comparison comparison{first, second, {}};
    for (const CompareRow& row : CompareParameterValues(layout, {a, b}))
        if (row.differs)
            comparison.differences.push_back({row.parameter.section, row.parameter.key,
                                              ValueOf(row.cells[0]), ValueOf(row.cells[1])});
    return comparison;
}

std::vector<std::string> DifferenceLines(const Comparison& c) {
    std::vector<std::string> lines;
    for (const FieldDifference& d : c.differences)
        lines.push_back("[" + d.section + "] " + d.key + ": " + c.first.name + " " +
                        Shown(d.first) + ", " + c.second.name + " " + Shown(d.second));
    return lines;
}

QJsonObject ComparisonJson(const Comparison& c) {
    QJsonArray differences;
    for (const FieldDifference& d : c.differences)
        differences.append(QJsonObject{{"section", QString::fromStdString(d.section)},
                                       {"key", QString::fromStdString(d.key)},
                                       {"first", ValueJson(d.first)},
                                       {"second", ValueJson(d.second)}});
    return {{"first", SourceJson(c.first)},
            {"second", SourceJson(c.second)},
            {"equal", c.differences.empty()},
            {"differences", differences}};
}

void PrintComparison(const Comparison& c, bool json) {
    if (json) {
        std::printf("%s\n",
                    QJsonDocument(ComparisonJson(c)).toJson(QJsonDocument::Compact).constData());
        return;
    }
    // Equal sides print nothing at all here, whereas the JSON form still prints an object with
    // "equal" true.
    for (const std::string& line : DifferenceLines(c)) std::printf("%s\n", line.c_str());
}

}  // namespace cli
