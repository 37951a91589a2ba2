// Parameter values side by side: every parameter of a layout under its name in the
// parameter file, its value from each of several sources (the panels, the sensor's RAM or
// EEPROM, parameter files) as the panels show it, and which parameters differ.
//
//   const ParameterLayout layout = LayoutByModel();
//   const std::vector<CompareRow> rows = CompareParameterValues(
//       layout, {ValuesOfBlocks(ram), ValuesOfBlocks(eeprom)});
//   for (const CompareRow& r : rows) if (r.differs) ... r.parameter.key, r.cells[0].text
//
// The sources themselves come from params/compare_sources.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "params/parameter_set.h"

// One parameter of a layout. Rows come in the parameter file's order: PARA0's 15 words,
// PARA1's 11 words, then um-Slope and um-Offset; the same 28 rows in both layouts.
inline constexpr int kParameterRowCount = kBlockWordCount + kPara1WordCount + 2;
struct ParameterRow {
    std::string section;  // "PARA0", "PARA1-CL"
    std::string key;      // "Eval-Mode"
    std::string unit;     // as the panel's label gives it ("pixel", "%", "µm"); "" for none
    std::string control;  // the control that shows the value ("DROPevalmode"); "" for none
    // The panels hold a value of their own, read by SEND; false for words the PC carries
    // through and for the sensor's baud word (shown by the Connect popup's ring, which
    // showing blocks never sets).
    bool onPanels = false;
};
std::vector<ParameterRow> ParameterRowsOf(ParameterLayout layout);

// One source's values, one per row of ParameterRowsOf; nullopt where the source has none
// (a key missing from a parameter file, which loading would leave as it was). A value is
// the number as the parameter file writes it: a 16-bit word unsigned, um-Slope and
// um-Offset signed 32-bit.
using ParameterValues = std::vector<std::optional<int64_t>>;
ParameterValues ValuesOfBlocks(const LayoutBlocks& blocks);
// `base` with every value of `values` put in (a 16-bit word takes the low 16 bits).
LayoutBlocks BlocksWithValues(const ParameterValues& values, LayoutBlocks base);

// The text the panels show for `value` in row `row`: a ring's item text ("LEFT-EDGE",
// "19200 baud"), a number with the control's decimals (um-Slope as value / 1024), a plain
// number for a word no control shows or a ring has no item for. Needs the panels loaded.
std::string ShownText(ParameterLayout layout, int row, int64_t value);

struct CompareCell {
    std::optional<int64_t> value;  // as in ParameterValues
    std::string text;              // ShownText of the value; "" without one
};
struct CompareRow {
    ParameterRow parameter;
    std::vector<CompareCell> cells;  // one per source, in the order given
    // Two of the sources that hold a value for this row hold different values.
    bool differs = false;
};
// Every row of the layout with one cell per source.
std::vector<CompareRow> CompareParameterValues(ParameterLayout layout,
                                               const std::vector<ParameterValues>& sources);
int CountDifferingRows(const std::vector<CompareRow>& rows);
