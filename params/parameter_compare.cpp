/*
 * Turns a layout's parameter blocks into rows of numbers, and the numbers into the texts the
 * panels show, so that several sources can be compared row by row. The row index is the shared
 * key: ParameterRowsOf, ValuesOfBlocks, BlocksWithValues and ShownText must agree on it, and it
 * has to follow the order of ParameterFieldsOf. CompareParameterValues walks the rows, takes the
 * value at that index from each source and has ShownText find the control whose ring items or
 * decimals give the text.
 */
#include "params/parameter_compare.h"

#include <algorithm>
#include <cstring>

#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "params/parameter_sections.h"
#include "platform/control_ids.h"
#include "platform/control_rules.h"
#include "platform/runtime.h"

namespace {

// With 15 words in PARA0 and 11 in PARA1, PARA1 starts at row 15, um-Slope is row 26 and um-Offset
// row 27. The assertion stops the build when the header's row count no longer matches.
constexpr int kPara1FirstRow = kBlockWordCount;
constexpr int kSlopeRow = kPara1FirstRow + kPara1WordCount;
constexpr int kOffsetRow = kSlopeRow + 1;
static_assert(kOffsetRow + 1 == kParameterRowCount);
constexpr double kSlopeOne = 1024.0;

// Units as the panels' labels give them, for the rows a control shows.
struct KeyUnit {
    const char* key;
    const char* unit;
};
const KeyUnit kUnits[] = {
    {"Eval-Begin", "pixel"},      {"Eval-End", "pixel"},          {"Teach-Value", "pixel"},
    {"Upper-Tolerance", "pixel"}, {"Lower-Tolerance", "pixel"},   {"Average", "scans"},
    {"Video-Threshold", "%"},     {"Trigger-Threshold", "pixel"}, {"um-Slope", "µm/pixel"},
    {"um-Offset", "µm"},
};

std::string UnitOf(const std::string& key) {
    for (const KeyUnit& u : kUnits)
        if (key == u.key) return u.unit;
    return "";
}

// The control whose texts show the row's value; false for none.
bool RowControl(ParameterLayout layout, int row, int* panel, int* control, bool* onPanels) {
    *onPanels = true;
    // Slope and offset are separate 32-bit fields, not block words, so they are settled before the
    // row is split into block and word.
    if (row == kSlopeRow || row == kOffsetRow) {
        *panel = panelCalib;
        *control = row == kSlopeRow ? CALIB_NUMumSlope : CALIB_NUMumOffset;
        return true;
    }
    const int block = row < kPara1FirstRow ? 0 : 1;
    const int word = block == 0 ? row : row - kPara1FirstRow;
    if (WordControlOf(layout, block, word, panel, control)) return true;
    *onPanels = false;
    // Returns true with onPanels false: the ring can name the baud rate, but SEND does not read
    // the value there.
    if (block == 1 && word == para1::kRs232Baudrate) {
        *panel = panelConnect;
        *control = CONNECT_DROPBaudRate;
        return true;
    }
    return false;
}

std::string RingText(int panel, int control, int64_t value) {
    int index = 0;
    std::string label;
    // A value without a ring item falls through to the plain number, so an unexpected one still
    // shows.
    if (GetIndexFromValue(panel, control, &index, static_cast<int>(value)) == 0 &&
        GetLabelFromIndex(panel, control, index, &label) == 0)
        return label;
    return std::to_string(value);
}

std::string NumberWithDecimals(int panel, int control, double value) {
    int decimals = 0;
    GetCtrlAttribute(panel, control, ATTR_PRECISION, &decimals);
    return lt::platform::NumberText(value, decimals, false);
}

}  // namespace

std::vector<ParameterRow> ParameterRowsOf(ParameterLayout layout) {
    std::vector<ParameterRow> rows;
    int row = 0;
    for (const ParameterField& field : ParameterFieldsOf(layout)) {
        ParameterRow r;
        r.section = field.section;
        r.key = field.key;
        int panel = 0, control = 0;
        if (RowControl(layout, row, &panel, &control, &r.onPanels)) {
            r.control = ControlName(PanelResourceId(panel), control);
            r.unit = UnitOf(field.key);
        }
        rows.push_back(r);
        ++row;
    }
    return rows;
}

ParameterValues ValuesOfBlocks(const LayoutBlocks& blocks) {
    ParameterValues values(kParameterRowCount);
    for (int w = 0; w < kBlockWordCount; ++w) values[w] = blocks.para0[w];
    for (int w = 0; w < kPara1WordCount; ++w) values[kPara1FirstRow + w] = blocks.para1.word[w];
    // The unsigned slope is kept as the signed number with the same bits: 4294967295 becomes -1.
    // BlocksWithValues turns it back.
    values[kSlopeRow] = static_cast<int32_t>(blocks.para1.umSlope);
    values[kOffsetRow] = blocks.para1.umOffset;
    return values;
}

LayoutBlocks BlocksWithValues(const ParameterValues& values, LayoutBlocks base) {
    // A list of another length cannot be matched to the rows, so base comes back unchanged.
    if (values.size() != static_cast<size_t>(kParameterRowCount)) return base;
    // Empty entries keep base's word. The cast wraps: 65537 is stored as 1 and -1 as 65535.
    for (int w = 0; w < kBlockWordCount; ++w)
        if (values[w]) base.para0[w] = static_cast<uint16_t>(*values[w]);
    for (int w = 0; w < kPara1WordCount; ++w)
        if (const auto& v = values[kPara1FirstRow + w])
            base.para1.word[w] = static_cast<uint16_t>(*v);
    if (values[kSlopeRow]) base.para1.umSlope = static_cast<uint32_t>(*values[kSlopeRow]);
    if (values[kOffsetRow]) base.para1.umOffset = static_cast<int32_t>(*values[kOffsetRow]);
    return base;
}

std::string ShownText(ParameterLayout layout, int row, int64_t value) {
    int panel = 0, control = 0;
    bool onPanels = false;
    if (!RowControl(layout, row, &panel, &control, &onPanels)) return std::to_string(value);
    if (row == kSlopeRow) {
        // The file writes the slope signed; the panel shows it unsigned, over 1024.
        const double slope = static_cast<uint32_t>(static_cast<int32_t>(value)) / kSlopeOne;
        return NumberWithDecimals(panel, control, slope);
    }
    int items = 0;
    // A control with a readable item count is treated as a ring; others get the number with their
    // own decimals.
    if (GetNumListItems(panel, control, &items) == 0) return RingText(panel, control, value);
    return NumberWithDecimals(panel, control, static_cast<double>(value));
}

std::vector<CompareRow> CompareParameterValues(ParameterLayout layout,
                                               const std::vector<ParameterValues>& sources) {
    std::vector<CompareRow> rows;
    int row = 0;
    for (ParameterRow& parameter : ParameterRowsOf(layout)) {
        CompareRow r;
        r.parameter = std::move(parameter);
        std::optional<int64_t> first;
        for (const ParameterValues& source : sources) {
            CompareCell cell;
            if (static_cast<size_t>(row) < source.size()) cell.value = source[row];
            if (cell.value) {
                cell.text = ShownText(layout, row, *cell.value);
                // Comparing with the first value found is enough: if two values differ, at least
                // one differs from the first. Sources 5, none, 7 mark the row, while 5, none, 5 do
                // not. The numbers decide, so values that round to the same text still count as
                // different.
                if (first && *first != *cell.value) r.differs = true;
                if (!first) first = cell.value;
            }
            r.cells.push_back(std::move(cell));
        }
        rows.push_back(std::move(r));
        ++row;
    }
    return rows;
}

int CountDifferingRows(const std::vector<CompareRow>& rows) {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const CompareRow& r) { return r.differs; }));
}
