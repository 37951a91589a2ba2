// Splits file bytes into lines, fed block by block.
//
// A line ends at CR, LF or NUL. When the first byte of the next line is another of the
// three than the one that ended the line before, it is skipped, so CR LF and LF CR end
// one line while CR CR or LF LF leave an empty line. Only the first kIniMaxLineLength
// bytes of a line are kept.
#pragma once

#include <string>
#include <string_view>

#include "ini/inifile.h"

namespace lt::ini {

class LineSplitter {
  public:
    template <typename OnLine>
    void Feed(std::string_view bytes, OnLine&& onLine) {
        for (char c : bytes) {
            bool terminator = c == '\r' || c == '\n' || c == '\0';
            if (hasEnded_) {
                hasEnded_ = false;
                if (terminator && c != endedBy_) continue;
            }
            if (terminator) {
                onLine(Line());
                line_.clear();
                inLine_ = false;
                hasEnded_ = true;
                endedBy_ = c;
                continue;
            }
            inLine_ = true;
            if (line_.size() < kIniMaxLineLength) line_ += c;
        }
    }

    // The last line, when it has no terminator.
    template <typename OnLine>
    void Finish(OnLine&& onLine) {
        if (inLine_) onLine(Line());
        line_.clear();
        inLine_ = false;
        hasEnded_ = false;
    }

  private:
    // The kept bytes, without a lead byte whose trail byte was dropped.
    std::string_view Line() const;

    std::string line_;
    bool inLine_ = false;
    bool hasEnded_ = false;
    char endedBy_ = 0;
};

}  // namespace lt::ini
