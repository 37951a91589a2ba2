// Loading: lines into sections and items, then continuation runs joined.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "ini/ini_doc.h"
#include "ini/ini_lines.h"
#include "ini/ini_text.h"
#include "ini/inifile.h"

namespace lt::ini {

std::string_view LineSplitter::Line() const {
    std::string_view line = line_;
    // Only a line filled to the limit can have lost bytes, so shorter ones skip the walk.
    if (line.size() < kIniMaxLineLength) return line;
    size_t last = 0;
    // Walks from the start, because whether a byte leads or trails depends on those before it. If
    // the last character begins on the final byte and that is a lead byte, its other half was cut
    // off and it is dropped.
    for (size_t pos = 0; pos < line.size(); pos += CharLength(line, pos)) last = pos;
    if (last + 1 == line.size() && IsLeadByte(static_cast<unsigned char>(line[last]))) {
        line.remove_suffix(1);
    }
    return line;
}

namespace {

constexpr std::string_view kContinuationMark = " Line";

// Takes lines in file order and appends to the document, which must outlive it, as must the keep
// list. Sections of the same name are not merged: each kept header starts a new one.
class Loader {
  public:
    explicit Loader(IniDoc& doc, const std::vector<std::string>* keep = nullptr)
        : doc_(doc), keep_(keep) {}

    void Line(std::string_view line) {
        line = TrimLeft(line);
        if (line.empty() || line[0] == ';') return;
        if (line[0] == '[') {
            Header(line);
        } else {
            Item(line);
        }
    }

  private:
    // "[name]" with only blanks after the last "]"; anything else starting with "[" is
    // unusable and ignored.
    void Header(std::string_view line) {
        size_t close = FindLastChar(line, ']');
        // An unusable header changes nothing, so the items after it still go to the section
        // before. "[A] x" is such a line, while "[a]b]" names the section "a]b".
        if (close == std::string_view::npos || !Trim(line.substr(close + 1)).empty()) return;
        std::string_view name = TrimAndCut(line.substr(1, close - 1), kIniMaxNameLength);
        if (name.empty()) return;
        if (!Kept(name)) {
            inSection_ = false;  // its items are not kept
            return;
        }
        doc_.sections.push_back(IniSection{std::string(name), {}});
        current_ = doc_.sections.size() - 1;
        inSection_ = true;
    }

    bool Kept(std::string_view name) const {
        // No list keeps every section; an empty list keeps none.
        if (!keep_) return true;
        for (const std::string& kept : *keep_)
            if (NamesMatch(kept, name)) return true;
        return false;
    }

    void Item(std::string_view line) {
        size_t equals = FindChar(line, '=');
        if (equals == std::string_view::npos) return;
        std::string_view tag = TrimAndCut(line.substr(0, equals), kIniMaxNameLength);
        std::string_view value = Trim(line.substr(equals + 1));
        // Tested before the quotes come off, so a value written as "" is kept as an empty quoted
        // one, while nothing after "=" drops the item.
        if (tag.empty() || value.empty() || !inSection_) return;
        // The length test keeps a single quote character from counting as both the opening and the
        // closing one.
        bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
        if (quoted) value = value.substr(1, value.size() - 2);
        doc_.sections[current_].items.push_back(
            IniItem{std::string(tag), std::string(value), quoted});
    }

    IniDoc& doc_;
    const std::vector<std::string>* keep_;
    // An index, since push_back may move the sections and would leave a pointer dangling.
    size_t current_ = 0;
    bool inSection_ = false;
};

struct ContinuationTag {
    bool is = false;
    bool first = false;     // numbered 1
    size_t baseLength = 0;  // bytes before " Line"
};

ContinuationTag ClassifyTag(std::string_view tag) {
    ContinuationTag result;
    // The first " Line" decides, and only digits may follow it: "Data Line0012" has base length 4
    // and is not first, "Data Line2b" is an ordinary tag.
    size_t mark = tag.find(kContinuationMark);
    if (mark == std::string_view::npos) return result;
    std::string_view digits = tag.substr(mark + kContinuationMark.size());
    if (digits.empty()) return result;
    for (char c : digits) {
        if (c < '0' || c > '9') return result;
    }
    size_t firstNonZero = digits.find_first_not_of('0');
    result.is = true;
    // Leading zeros are ignored, so 1, 01 and 0001 all start a run; 0000 is a continuation but
    // never a first.
    result.first = firstNonZero != std::string_view::npos && digits.substr(firstNonZero) == "1";
    result.baseLength = mark;
    return result;
}

// A run starts at a tag numbered 1 and takes in the following continuation tags numbered
// otherwise; their values are joined into the first item, which keeps the base tag.
void JoinContinuations(IniSection& section) {
    std::vector<IniItem> joined;
    joined.reserve(section.items.size());
    auto& items = section.items;
    for (size_t i = 0; i < items.size();) {
        ContinuationTag tag = ClassifyTag(items[i].tag);
        IniItem head = std::move(items[i++]);
        if (tag.is && tag.first) {
            head.tag = std::string(TrimRight(std::string_view(head.tag).substr(0, tag.baseLength)));
            while (i < items.size()) {
                ContinuationTag next = ClassifyTag(items[i].tag);
                // Neither the order of the numbers nor the base tags are compared; values join in
                // file order. "T Line0001" = ab and "T Line0002" = cd become T = abcd. A
                // continuation with no first one before it stays an item under its full tag.
                if (!next.is || next.first) break;
                head.value += items[i++].value;
            }
        }
        joined.push_back(std::move(head));
    }
    items = std::move(joined);
}

void FinishLoad(IniDoc& doc) {
    for (IniSection& section : doc.sections) JoinContinuations(section);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

}  // namespace lt::ini

using lt::ini::LineSplitter;
using lt::ini::Loader;

namespace {

// Runs a load; on failure the sections it added are taken out again, so a failed load
// leaves the document as it was.
template <typename Body>
int GuardedLoad(IniDoc* doc, Body&& body) {
    if (!doc) return kIniNoDocument;
    // Loading only appends, so cutting back to this count removes exactly what this load added.
    size_t before = doc->sections.size();
    int result = 0;
    try {
        result = body();
        if (result == 0) lt::ini::FinishLoad(*doc);
    } catch (const std::bad_alloc&) {
        result = kIniOutOfMemory;
    }
    if (result < 0) doc->sections.resize(before);
    return result;
}

}  // namespace

int IniDocLoadBytes(IniDoc* doc, std::string_view bytes) {
    return GuardedLoad(doc, [&] {
        Loader loader(*doc);
        LineSplitter splitter;
        auto onLine = [&](std::string_view line) { loader.Line(line); };
        splitter.Feed(bytes, onLine);
        splitter.Finish(onLine);
        return 0;
    });
}

namespace {

int LoadFile(IniDoc* doc, const std::string& path, const std::vector<std::string>* keep) {
    return GuardedLoad(doc, [&] {
        // Opening a FIFO would wait for a writer, and a device may never end.
        std::error_code error;
        // status follows symbolic links, so a link to a regular file is accepted.
        const auto status = std::filesystem::status(path, error);
        if (error) return kIniOpenFailed;
        if (!std::filesystem::is_regular_file(status)) return kIniNotAFile;
        std::unique_ptr<std::FILE, lt::ini::FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file) return kIniOpenFailed;
        long long total = 0;
        Loader loader(*doc, keep);
        LineSplitter splitter;
        auto onLine = [&](std::string_view line) { loader.Line(line); };
        char block[16384];
        size_t count;
        while ((count = std::fread(block, 1, sizeof block, file.get())) > 0) {
            // Counted while reading instead of asked beforehand, so a file that grows meanwhile
            // still meets the limit. GuardedLoad then removes the sections already read.
            total += static_cast<long long>(count);
            if (total > kIniMaxFileSize) return kIniNotAFile;
            // The splitter carries its state over, so a line or a CR LF pair divided between two
            // blocks is still treated as one.
            splitter.Feed(std::string_view(block, count), onLine);
        }
        // fread returns 0 at the end and on an error alike. This comes before Finish so that a
        // line broken off by an error is not taken as the last one.
        if (std::ferror(file.get())) return kIniReadFailed;
        splitter.Finish(onLine);
        return 0;
    });
}

}  // namespace

int IniDocLoad(IniDoc* doc, const std::string& path) {
    return LoadFile(doc, path, nullptr);
}

int IniDocLoad(IniDoc* doc, const std::string& path, const std::vector<std::string>& keep) {
    return LoadFile(doc, path, &keep);
}
