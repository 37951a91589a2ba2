// The clamps that bring the parameter blocks into the ranges the panels show.
#include <gtest/gtest.h>

#include "link/link_state.h"
#include "params/panel_mapping.h"
#include "params/parameter_set.h"

namespace {

// A row puts value into the word picked by layout, block and word, runs ClampBlocks for that
// layout and expects clamped in the same place. Rows whose value equals clamped show that a word
// in range is kept.
struct ClampCase {
    ParameterLayout layout;
    int block;
    int word;
    uint16_t value;
    uint16_t clamped;
};

// The blocks and positionRange are globals, so SetUp puts them back before each test and no test
// depends on the one before.
class ParameterClamps : public ::testing::Test {
  protected:
    void SetUp() override {
        SetParameterDefaults();
        // The upper tolerance is capped at this range, so 2049 in the table comes back as 2048.
        // Changing it means reworking those rows.
        positionRange = 2048;
    }
    // Returns a reference into the live block, so one expression both plants the value and reads
    // the result. Any block number other than 0 selects Para1.
    static uint16_t& Word(ParameterLayout layout, int block, int word) {
        return block == 0 ? Para0Of(layout)[word] : Para1Of(layout).word[word];
    }
};

TEST_F(ParameterClamps, OutOfRangeWordsAreReplaced) {
    using enum ParameterLayout;
    // The replacement is not simply the nearest limit: power 1001 becomes 500, while video
    // threshold 951 becomes 950 and 9 becomes 10.
    const ClampCase cases[] = {
        {Standard, 0, para0::kPower, 1001, 500},
        {Standard, 0, para0::kPower, 1000, 1000},
        {Standard, 0, para0::kVideoThreshold, 951, 950},
        {Standard, 0, para0::kVideoThreshold, 9, 10},
        {Standard, 0, para0::kEvalMode, 4, 4},
        {Standard, 0, para0::kEvalMode, 9, 4},
        {Standard, 0, para0::kUpperTolerance, 2049, 2048},  // above positionRange
        {Standard, 0, para0::kUpperTolerance, 0, 1},
        {Standard, 0, para0::kEvalBegin, 2049, 1},
        {Standard, 0, para0::kEvalEnd, 0, 256},
        {Standard, 0, para0::kEvalEnd, 2048, 2048},
        {Standard, 1, para1::kRs232Baudrate, 5, 1},
        {Standard, 1, para1::kAnalogZoomMode, 8, 0},
        {Cl, 0, para0::kClVideoThreshold, 2000, 950},
        {Cl, 0, para0::kClAnalogZoomMode, 8, 0},
        {Cl, 0, para0::kAverage, 300, 256},
        {Cl, 1, para1::kRs232Mode, 3, 0},
    };
    for (const ClampCase& c : cases) {
        // Start each row from the defaults, so that a word left by the previous row cannot affect
        // this one.
        SetParameterDefaults();
        Word(c.layout, c.block, c.word) = c.value;
        ClampBlocks(c.layout);
        EXPECT_EQ(Word(c.layout, c.block, c.word), c.clamped)
            << "layout " << int(c.layout) << " block " << c.block << " word " << c.word << " value "
            << c.value;
    }
}

// The start values are all in range, and the other layout is never touched.
TEST_F(ParameterClamps, StartValuesStayAndOtherLayoutIsLeftAlone) {
    const ParameterSet before = parameterSet;
    ClampBlocks(ParameterLayout::Standard);
    ClampBlocks(ParameterLayout::Cl);
    EXPECT_EQ(parameterSet.std0, before.std0);
    EXPECT_EQ(parameterSet.cl0, before.cl0);
    EXPECT_EQ(parameterSet.std1.word, before.std1.word);
    EXPECT_EQ(parameterSet.cl1.word, before.cl1.word);

    // This odd Cl value has to survive a Standard clamp, which shows that the call stays within
    // the blocks of its own layout.
    Para0Of(ParameterLayout::Cl)[para0::kPower] = 5000;
    ClampBlocks(ParameterLayout::Standard);
    EXPECT_EQ(Para0Of(ParameterLayout::Cl)[para0::kPower], 5000);
}

}  // namespace
