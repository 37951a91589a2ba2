#include "recorder/record_read.h"

#include <string_view>

#include "platform/files.h"

namespace {

constexpr int kNoRecordFile = -2;
// Enough of a line to recognise it; a foreign file's first "line" may be all of it.
constexpr size_t kShownChars = 60;

// Line `number` (1-based) of `text` without its line end; false when the text ends before.
bool LineOf(std::string_view text, int number, std::string_view* line) {
    size_t start = 0;
    for (int n = 1; n < number; ++n) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
    if (start >= text.size()) return false;
    *line = text.substr(start, text.find('\n', start) - start);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    return true;
}

// Single-byte text (the files' micro sign is 0xB5, Latin-1) as UTF-8 for a message: a TAB
// as a space, other control bytes as '?', at most kShownChars characters.
std::string Shown(std::string_view bytes) {
    std::string text;
    size_t chars = 0;
    for (const char c : bytes) {
        if (chars++ == kShownChars) return text + "...";
        const auto b = static_cast<unsigned char>(c);
        if (b == '\t')
            text += ' ';
        else if (b < 0x20 || (b >= 0x7F && b < 0xA0))
            text += '?';
        else if (b < 0x80)
            text += c;
        else {
            text += static_cast<char>(0xC0 | (b >> 6));
            text += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return text;
}

std::string WhatLineHolds(std::string_view text, int number) {
    if (text.empty()) return "the file is empty";
    std::string_view line;
    if (!LineOf(text, number, &line)) return "the file ends before it";
    std::string holds = "it reads \"";
    holds.append(Shown(line)).append("\"");
    return holds;
}

}  // namespace

int ReadRecordFile(const std::string& path, RecordHeader* header, std::vector<RecordRow>* rows,
                   std::string* error) {
    std::string text;
    if (const int read = ReadWholeFile(path, &text); read < 0) {
        *error = "cannot read " + path + " (no regular file of at most 16 MB)";
        return read;
    }
    int badLine = 0;
    if (ParseRecordText(text, header, rows, &badLine)) return 0;
    rows->clear();
    *error = path + " is no record file: line " + std::to_string(badLine) + " must hold " +
             Shown(RecordLineWanted(badLine)) + ", " + WhatLineHolds(text, badLine) + ".";
    return kNoRecordFile;
}
