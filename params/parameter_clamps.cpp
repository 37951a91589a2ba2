// Clamps applied before the blocks are shown: values a sensor, a file or the settings
// may hold but the panel cannot show. Each rule replaces one word; they run in order.
#include <span>

#include "link/link_state.h"
#include "params/panel_mapping.h"

namespace {

// Above and Below are strict, so a word equal to the limit stays. Zero ignores the rule's limit.
enum class When { Above, Below, Zero };

// A limit or replacement of kRange stands for positionRange.
constexpr int kRange = -1;

// Names a word by block and index, the test that catches it and the word that takes its place. The
// replacement need not be the limit: a power of 1500 becomes 500, while 1000 stays.
struct ClampRule {
    int block;
    int word;
    When when;
    int limit;
    int value;
};

using namespace para0;
constexpr int kP1Baud = para1::kRs232Baudrate;
constexpr int kP1Mode = para1::kRs232Mode;

// Rules for the same word stand in sequence, each seeing the result of the one before: a video
// threshold of 2000 becomes 950 and then passes the Below rule, while 5 becomes 10.
constexpr ClampRule kStandardRules[] = {
    {0, kPower, When::Above, 1000, 500},
    {0, kVideoThreshold, When::Above, 950, 950},
    {0, kVideoThreshold, When::Below, 10, 10},
    {0, kAnalogOutMode, When::Above, 3, 0},
    {0, kPolarity, When::Above, 1, 1},
    {0, kEvalMode, When::Above, 3, 4},
    {0, kUpperTolerance, When::Above, kRange, kRange},
    {0, kUpperTolerance, When::Zero, 0, 1},
    {0, kLowerTolerance, When::Zero, 0, 1},
    {0, kTriggerMode, When::Above, 3, 0},
    {0, kEvalBegin, When::Above, kRange, 1},
    {0, kEvalEnd, When::Above, kRange, kRange},
    {0, kEvalEnd, When::Zero, 0, 256},
    {0, kHardwareMode, When::Above, 3, 3},
    {0, kAverage, When::Above, 256, 256},
    {0, kPowerMode, When::Above, 1, 1},
    {1, kP1Baud, When::Above, 4, 1},
    {1, kP1Mode, When::Above, 2, 0},
    {1, para1::kAnalogZoomMode, When::Above, 7, 0},
};

// Differs from the standard rules in more than word positions: trigger mode 3 falls back to 0, an
// evaluation end of 0 becomes 1 instead of 256, and an upper tolerance of 0 is left alone.
constexpr ClampRule kClRules[] = {
    {0, kPower, When::Above, 1000, 500},
    {0, kClVideoThreshold, When::Above, 950, 950},
    {0, kClVideoThreshold, When::Below, 10, 10},
    {0, kAnalogOutMode, When::Above, 3, 0},
    {0, kClAnalogZoomMode, When::Above, 7, 0},
    {0, kPolarity, When::Above, 1, 1},
    {0, kEvalMode, When::Above, 3, 4},
    {0, kAverage, When::Above, 256, 256},
    {0, kPowerMode, When::Above, 1, 1},
    {1, kP1Baud, When::Above, 4, 1},
    {1, kP1Mode, When::Above, 2, 0},
    {0, kUpperTolerance, When::Above, kRange, kRange},
    {0, kLowerTolerance, When::Zero, 0, 1},
    {0, kTriggerMode, When::Above, 2, 0},
    {0, kEvalBegin, When::Above, kRange, 1},
    {0, kEvalEnd, When::Above, kRange, kRange},
    {0, kEvalEnd, When::Zero, 0, 1},
};

// positionRange is a run-time value, which the constexpr tables cannot hold; the marker is
// resolved whenever a rule is applied, so a changed range takes effect at the next clamp.
int Resolve(int v) {
    return v == kRange ? positionRange : v;
}

uint16_t& WordOf(ParameterLayout layout, int block, int word) {
    return block == 0 ? Para0Of(layout)[word] : Para1Of(layout).word[word];
}

// The unsigned word is widened to int for the comparisons, so no word can look negative. A word
// that the rule does not catch is left as it is.
void Apply(const ClampRule& rule, uint16_t& word) {
    const int limit = Resolve(rule.limit);
    const bool hit = (rule.when == When::Above && word > limit) ||
                     (rule.when == When::Below && word < limit) ||
                     (rule.when == When::Zero && word == 0);
    if (hit) word = static_cast<uint16_t>(Resolve(rule.value));
}

}  // namespace

void ClampBlocks(ParameterLayout layout) {
    const std::span<const ClampRule> rules =
        layout == ParameterLayout::Cl ? std::span<const ClampRule>(kClRules) : kStandardRules;
    for (const ClampRule& rule : rules) Apply(rule, WordOf(layout, rule.block, rule.word));
}
