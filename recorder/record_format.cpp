/*
 * Turns a recording's header and rows into text and reads such text back. Writer and parser share
 * the label table and the column names, so a change to either alters both what is written and what
 * is accepted. The parser takes line after line from one moving position and stops at the first
 * that does not fit. The line number it reports is the one RecordLineWanted puts into words.
 */
#include "recorder/record_format.h"

#include <charconv>
#include <iterator>

namespace {

// Written on every line; the parser also takes a bare LF.
constexpr const char* kLineEnd = "\r\n";

// Without a precision, to_chars picks the fewest digits that read back as the same value. It
// writes no terminating zero, so the string is built from the end pointer.
template <typename T>
std::string ShortestText(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Labels of header lines 1 to 6, each followed by its value.
constexpr const char* kHeaderLabels[] = {
    "Date:\t",
    "Time:\t",
    "Time-Increment[s]:\t",
    "Number of Samples:\t",
    "Offset-Value [\xB5m]:\t",
    "Slope-Value [\xB5m/pixel]:\t",
};
// Must stay one more than the number of labels above.
constexpr int kColumnLine = 7;

// Column names by RS-232 mode; the rows hold five values in every mode.
const char* ColumnNames(int mode) {
    // Mode 1 falls to the default and gets the same names as mode 0.
    switch (mode) {
        case 2:
            return "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\r\n";
        case 3:
            return "M-VAL[\xB5m]\tM-VALUE\tEDGES\r\n";
        default:
            return "M-VALUE\tE-LEFT\tE-RIGHT\tEDGES\tM-VAL[\xB5m]\r\n";
    }
}

}  // namespace

std::string NumberText(double value) {
    return ShortestText(value);
}

// A separate overload, since a float widened to double would show its binary noise: 0.1f would
// become 0.10000000149011612.
std::string NumberText(float value) {
    return ShortestText(value);
}

std::string RecordHeaderText(const RecordHeader& h) {
    std::string text;
    // The order must match kHeaderLabels, as the loop pairs the two by index.
    const std::string values[] = {h.date,
                                  h.time,
                                  NumberText(h.timeIncrement),
                                  std::to_string(h.sampleCount),
                                  std::to_string(h.umOffset),
                                  NumberText(h.umSlope)};
    for (size_t i = 0; i < std::size(values); ++i) text += kHeaderLabels[i] + values[i] + kLineEnd;
    // The names bring their own CR LF.
    text += ColumnNames(h.rs232Mode);
    return text;
}

std::string RecordRowText(uint16_t measValue, uint16_t leftEdge, uint16_t rightEdge,
                          uint16_t edgeCount, int32_t calibratedValue) {
    std::string row;
    // Widened to 32 bits, so a position of 40000 is written as 40000 and not as a negative number.
    for (const int32_t v :
         {int32_t{measValue}, int32_t{leftEdge}, int32_t{rightEdge}, int32_t{edgeCount}}) {
        row += std::to_string(v);
        row += '\t';
    }
    row += std::to_string(calibratedValue);
    row += kLineEnd;
    return row;
}

namespace {

// The next line of `text` from *pos, without its CR LF (or LF).
bool NextLine(std::string_view text, size_t* pos, std::string_view* line) {
    // A text that ends with a line end yields no further empty line after it.
    if (*pos >= text.size()) return false;
    const size_t end = text.find('\n', *pos);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    *line = text.substr(*pos, stop - *pos);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    *pos = stop == text.size() ? stop : stop + 1;
    return true;
}

// The text after "label\t", when the line starts with it.
bool ValueAfter(std::string_view line, std::string_view label, std::string_view* value) {
    // substr stops at the end of the line, so a line shorter than the label compares unequal.
    if (line.substr(0, label.size()) != label) return false;
    *value = line.substr(label.size());
    return true;
}

// The whole text must be the number: an empty text, a leading space, "12x" or a value too large
// for T all fail.
template <typename T>
bool NumberOf(std::string_view text, T* value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

int ModeOfColumns(std::string_view line) {
    // Mode 1 is not tried because its names equal those of mode 0, so such a recording reads back
    // as mode 0.
    for (int mode : {0, 2, 3}) {
        std::string_view names = ColumnNames(mode);
        names.remove_suffix(2);  // CR LF
        if (line == names) return mode;
    }
    return -1;
}

// Needs exactly five numbers. On failure the fields before the bad one are already set, so the
// caller must drop the row.
bool ParseRow(std::string_view line, RecordRow* row) {
    int32_t* fields[] = {&row->measValue, &row->leftEdge, &row->rightEdge, &row->edgeCount,
                         &row->calibratedValue};
    size_t start = 0;
    for (size_t i = 0; i < std::size(fields); ++i) {
        // The last field takes the rest of the line; a sixth value would leave a TAB in it, which
        // NumberOf refuses.
        const size_t tab = i + 1 < std::size(fields) ? line.find('\t', start) : line.size();
        if (tab == std::string_view::npos) return false;
        if (!NumberOf(line.substr(start, tab - start), fields[i])) return false;
        start = tab + 1;
    }
    return true;
}

}  // namespace

// On failure the header may be partly filled, and rows keeps what it held if the header did not
// fit, or else the rows read so far.
bool ParseRecordText(std::string_view text, RecordHeader* header, std::vector<RecordRow>* rows,
                     int* badLine) {
    size_t pos = 0;
    std::string_view line;
    std::string_view value;
    int number = 0;
    const auto fail = [&] {
        *badLine = number;
        return false;
    };
    const auto header_line = [&] {
        // The count goes up before the line is read, so a failure names the line that was tried,
        // even one past the end. The first call uses label 0 and leaves number at 1.
        const char* label = kHeaderLabels[number++];
        return NextLine(text, &pos, &line) && ValueAfter(line, label, &value);
    };
    if (!header_line()) return fail();
    header->date = std::string(value);
    if (!header_line()) return fail();
    header->time = std::string(value);
    if (!header_line() || !NumberOf(value, &header->timeIncrement)) return fail();
    if (!header_line() || !NumberOf(value, &header->sampleCount)) return fail();
    if (!header_line() || !NumberOf(value, &header->umOffset)) return fail();
    if (!header_line() || !NumberOf(value, &header->umSlope)) return fail();
    // Now 7, the line of the column names.
    ++number;
    if (!NextLine(text, &pos, &line) || (header->rs232Mode = ModeOfColumns(line)) < 0)
        return fail();
    rows->clear();
    while (NextLine(text, &pos, &line)) {
        ++number;
        // One extra blank line at the very end is accepted; a blank line between rows fails in
        // ParseRow.
        if (line.empty() && pos >= text.size()) break;
        RecordRow row;
        if (!ParseRow(line, &row)) return fail();
        rows->push_back(row);
    }
    return true;
}

std::string RecordLineWanted(int number) {
    if (number < 1) return {};
    if (number <= static_cast<int>(std::size(kHeaderLabels))) {
        std::string_view label = kHeaderLabels[number - 1];
        label.remove_suffix(1);  // TAB
        // Appended piece by piece: GCC 12 warns about a literal + a temporary string.
        std::string wanted = "\"";
        wanted.append(label);
        wanted.append(number <= 2 ? "\" and a text" : "\" and a number");
        return wanted;
    }
    if (number == kColumnLine) return "the column names of a recording";
    return "five whole numbers separated by TABs";
}
