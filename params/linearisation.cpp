// The linearisation table and its file.
#include "params/linearisation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "link/com232.h"
#include "platform/runtime.h"

namespace {

constexpr uint16_t kShortTableModel = 400;
constexpr int kShortTableLength = 1024;

// Checks one file value; empty text means it fits a 16-bit word. The text counts from 1, so index
// 0 is reported as "Value 1". NaN passes both range tests, but differs from its own floor and is
// reported as not whole.
std::string ValueProblem(int index, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "Value %d (%.10g) ", index + 1, value);
    const std::string where = text;
    if (value < 0.0) return where + "is negative.";
    if (value > 65535.0) return where + "is above 65535.";
    if (value != std::floor(value)) return where + "is not a whole number.";
    return "";
}

void RefuseLinearisationFile(const std::string& path, const std::string& problem) {
    SetStatus("Linearisation-File refused - nothing sent!");
    MessagePopup("Linearisation-File", "The file cannot be used:\n" + path + "\n" + problem +
                                           "\nNothing was sent to the sensor.");
}

}  // namespace

uint16_t LinearisationTable[kLinearisationTableSize];

void ClearLinearisationTable() {
    std::fill(std::begin(LinearisationTable), std::end(LinearisationTable), 0);
}

int LinearisationTableLength() {
    return modelCode == kShortTableModel ? kShortTableLength : kLinearisationTableSize;
}

// The page is inclusive, hence the - 1: 1024 words fill 1024 / 256 = 4 pages, and 2 + 4 - 1 = 5.
int LastXFlashPage() {
    return kXFlashFirstPage + LinearisationTableLength() / kXFlashPageWords - 1;
}

// The count is judged before the values: values[i] may be indexed up to `length` only once count
// == length is established. -2 has its own text and must be tested before the other negative
// results.
std::string LinearisationFileProblem(int count, const std::vector<double>& values, int length) {
    const std::string needed = "The table needs " + std::to_string(length) + " values.";
    if (count == -2) return "It holds text that is not a number.";
    if (count < 0) return "It cannot be read.";
    if (count < length) return "It holds only " + std::to_string(count) + " values. " + needed;
    if (count > length)
        return "It holds more than " + std::to_string(length) + " values. " + needed;
    for (int i = 0; i < length; ++i) {
        const std::string problem = ValueProblem(i, values[i]);
        if (!problem.empty()) return problem + " Values run from 0 to 65535.";
    }
    return "";
}

int LoadLinearisationFile() {
    std::string dir;
    GetProjectDir(&dir);
    std::string path;
    if (FileSelectPopup(dir, "XF-LINEAR.DAT", "*.dat", "T-VEK-LT-Series-Linearisation-File",
                        VAL_LOAD_BUTTON, &path) == VAL_NO_FILE_SELECTED)
        return 1;
    const int length = LinearisationTableLength();
    std::vector<double> values;
    // Asking for one value more than the table holds exposes a file that is too long: for 1024
    // words, a count of 1025 is refused instead of the rest being dropped unnoticed.
    const int count = FileToArray(path, &values, length + 1);
    const std::string problem = LinearisationFileProblem(count, values, length);
    if (!problem.empty()) {
        RefuseLinearisationFile(path, problem);
        // A wrong count or a bad value leaves count at 0 or above, so 1 is returned; 0 would tell
        // the caller that the table was loaded.
        return count < 0 ? count : 1;
    }
    for (int i = 0; i < length; ++i) {
        // The sum is formed in 32 bits and wrapped to 16: 0 becomes 32767, 32768 becomes 65535,
        // 32769 becomes 0 and 65535 becomes 32766. With a length of 1024 the upper half of the
        // array keeps its contents.
        const auto v = static_cast<uint32_t>(values[i]);
        LinearisationTable[i] = static_cast<uint16_t>((v + kLinearisationZero) % 65536u);
    }
    return 0;
}
