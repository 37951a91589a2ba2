// The parameter set: start values, layout selection, payload packing and display lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "link/link_state.h"
#include "params/parameter_set.h"

namespace {

// Exercises the parameter set through the globals it shares with the link. modelCode picks the
// layout for packing, unpacking and the limit lines, while sensorClass picks it for LayoutByClass
// and for parameter files. PackParameterBlock writes a block into replyWords and
// UnpackParameterBlock reads one from there, so a test can pack and then unpack without copying
// anything. Because these globals outlive a test, SetUp resets them before each one.
class ParameterSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetParameterDefaults();
        // Model codes up to 20000 select the Standard layout, so 37 makes it the active one until
        // a test changes the code.
        modelCode = 37;
        sensorClass = 1;
        positionRange = 4096;
        videoFullScale = 255;
        std::fill(std::begin(replyWords), std::end(replyWords), 0);
    }

    // Copies the words out, so that a whole block can be compared at once and later packing does
    // not alter the result.
    static std::vector<uint16_t> Payload() {
        return std::vector<uint16_t>(replyWords, replyWords + kBlockWordCount);
    }
    // The copy goes by the length of the vector, so callers pass a full block of 15 words to leave
    // nothing of an earlier payload in it.
    static void SetReply(const std::vector<uint16_t>& words) {
        std::copy(words.begin(), words.end(), replyWords);
    }
    // Taking the line as a reference to an array keeps its length in the type; as a pointer it
    // would have no end for std::end to find.
    static bool LineIs(const uint16_t (&line)[kDisplayLineLength], uint16_t value) {
        return std::all_of(std::begin(line), std::end(line),
                           [&](uint16_t v) { return v == value; });
    }
};

TEST_F(ParameterSetTest, StartValues) {
    EXPECT_EQ(parameterSet.std0,
              (ParameterBlock{500, 1, 1, 1, 1, 1024, 512, 100, 100, 2, 0, 0, 0, 1, 25}));
    // The two layouts differ at the tail: the video threshold of 25 is the last word in Standard
    // but the last but one in Cl, with Para15 behind it.
    EXPECT_EQ(parameterSet.cl0,
              (ParameterBlock{500, 1, 1, 1, 1, 1024, 512, 100, 100, 2, 0, 0, 0, 25, 0}));
    for (const Para1Block* p1 : {&parameterSet.std1, &parameterSet.cl1}) {
        EXPECT_EQ(p1->word, (std::array<uint16_t, 11>{256, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(p1->umSlope, 1024u);
        EXPECT_EQ(p1->umOffset, 32767);
    }
}

TEST_F(ParameterSetTest, LayoutSelection) {
    struct Case {
        uint16_t model;
        ParameterLayout layout;
    };
    // The border lies between 20000, still Standard, and 20001, the first Cl code.
    for (Case c : {Case{0, ParameterLayout::Standard}, Case{20000, ParameterLayout::Standard},
                   Case{20001, ParameterLayout::Cl}, Case{65535, ParameterLayout::Cl}}) {
        modelCode = c.model;
        EXPECT_EQ(LayoutByModel(), c.layout) << c.model;
    }
    struct ClassCase {
        int16_t sensor;
        ParameterLayout send;
        bool hasFileLayout;
    };
    // Class 3 alone means Cl. Classes outside 1 to 3 fall back to Standard for LayoutByClass but
    // have no file layout, so FileLayoutByClass returns false for them.
    for (ClassCase c :
         {ClassCase{0, ParameterLayout::Standard, false},
          ClassCase{1, ParameterLayout::Standard, true},
          ClassCase{2, ParameterLayout::Standard, true}, ClassCase{3, ParameterLayout::Cl, true},
          ClassCase{4, ParameterLayout::Standard, false},
          ClassCase{-1, ParameterLayout::Standard, false}}) {
        sensorClass = c.sensor;
        EXPECT_EQ(LayoutByClass(), c.send) << c.sensor;
        ParameterLayout file = ParameterLayout::Standard;
        EXPECT_EQ(FileLayoutByClass(&file), c.hasFileLayout) << c.sensor;
        // The layout handed back counts only when the call returned true, so it is not checked for
        // the other classes.
        if (c.hasFileLayout) {
            EXPECT_EQ(file, c.send) << c.sensor;
        }
    }
}

TEST_F(ParameterSetTest, PackPara1CarriesThe32BitValuesLowWordFirst) {
    struct Case {
        uint32_t slope;
        int32_t offset;
        uint16_t words[4];
    };
    // Each 32-bit value is split with its low half first: 0x12345678 travels as 0x5678, 0x1234.
    // The signed offset goes as its two's complement, so -2 becomes 0xFFFE, 0xFFFF.
    const Case cases[] = {
        {1024, 32767, {0x0400, 0x0000, 0x7FFF, 0x0000}},
        {0x12345678, -2, {0x5678, 0x1234, 0xFFFE, 0xFFFF}},
        {0xFFFFFFFF, INT32_MIN, {0xFFFF, 0xFFFF, 0x0000, 0x8000}},
    };
    for (const Case& c : cases) {
        parameterSet.std1.umSlope = c.slope;
        parameterSet.std1.umOffset = c.offset;
        PackParameterBlock(1);
        // Words 0 to 10 are the plain Para1 words; 11 and 12 carry the slope, 13 and 14 the
        // offset.
        EXPECT_EQ(std::vector<uint16_t>(replyWords + 11, replyWords + 15),
                  std::vector<uint16_t>(c.words, c.words + 4));
        // ... and back the same way.
        parameterSet.std1.umSlope = 0;
        parameterSet.std1.umOffset = 0;
        // replyWords still holds what was just packed, so this reads the same four words back.
        // Both values were zeroed first, so a call that did nothing would fail.
        UnpackParameterBlock(1);
        EXPECT_EQ(parameterSet.std1.umSlope, c.slope);
        EXPECT_EQ(parameterSet.std1.umOffset, c.offset);
    }
}

TEST_F(ParameterSetTest, PackUsesTheLayoutOfTheModel) {
    PackParameterBlock(0);
    EXPECT_EQ(Payload(),
              (std::vector<uint16_t>{500, 1, 1, 1, 1, 1024, 512, 100, 100, 2, 0, 0, 0, 1, 25}));
    // The Standard block has 0 at this position, so reading 77 from payload word 3 proves that the
    // Cl block was packed.
    parameterSet.cl1.word[para1::kClPara4] = 77;
    modelCode = 20001;
    sensorClass = 0;  // packing goes by model code alone
    PackParameterBlock(0);
    EXPECT_EQ(Payload()[para0::kClVideoThreshold], 25);
    EXPECT_EQ(Payload()[para0::kClPara15], 0);
    PackParameterBlock(1);
    EXPECT_EQ(Payload()[3], 77);
}

TEST_F(ParameterSetTest, UnpackWritesOnlyTheAddressedBlockAsItCame) {
    const Para1Block para1Before = parameterSet.std1;
    const ParameterSet before = parameterSet;
    // Several of these words are out of range for ClampBlocks, such as a power of 1500 and an
    // evaluation end of 0. Unpacking must store them unchanged; clamping is a separate step.
    const std::vector<uint16_t> received = {1500, 3,   9,  7,  4000, 0,      300, 65535,
                                            0,    999, 12, 13, 14,   0xFFFF, 42};
    SetReply(received);
    UnpackParameterBlock(0);
    EXPECT_EQ(std::vector<uint16_t>(parameterSet.std0.begin(), parameterSet.std0.end()), received);
    EXPECT_EQ(parameterSet.std1.word, para1Before.word);
    EXPECT_EQ(parameterSet.std1.umSlope, para1Before.umSlope);
    EXPECT_EQ(parameterSet.cl0, before.cl0);

    modelCode = 30000;
    // The last four words build the 32-bit values: 0x0800, 0 gives a slope of 2048, and 0xFFFF,
    // 0xFFFF gives an offset of -1.
    SetReply({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x0800, 0, 0xFFFF, 0xFFFF});
    UnpackParameterBlock(1);
    EXPECT_EQ(parameterSet.cl1.word, (std::array<uint16_t, 11>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(parameterSet.cl1.umSlope, 2048u);
    EXPECT_EQ(parameterSet.cl1.umOffset, -1);
    EXPECT_EQ(parameterSet.cl0, before.cl0);
    // The Standard block still holds the first payload, so unpacking under a Cl model code did not
    // reach it.
    EXPECT_EQ(std::vector<uint16_t>(parameterSet.std0.begin(), parameterSet.std0.end()), received);
}

TEST_F(ParameterSetTest, LimitValues) {
    struct Case {
        uint16_t teach, upper, lower, range, upperLimit, lowerLimit;
    };
    // The upper limit is teach plus tolerance, capped at the range: 4000 + 200 = 4200 becomes
    // 4096. The lower limit stops at 0, as for 50 - 100. In the wrapping rows, 30000 + 5000 is
    // -30536 as a signed 16-bit number, so the cap does not apply and 35000 comes back; 40000
    // counts as -25536, so its lower limit is 0.
    const Case cases[] = {
        {512, 100, 100, 4096, 612, 412},
        {50, 100, 100, 4096, 150, 0},
        {4000, 200, 100, 4096, 4096, 3900},
        {100, 0, 100, 1024, 100, 0},
        // Signed 16-bit sums: past 32767 the upper limit wraps below the range check,
        // and a teach value above 32767 counts as negative for the lower one.
        {30000, 5000, 100, 4096, 35000, 29900},
        {40000, 0, 100, 4096, 40000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpperLimitValue(c.teach, c.upper, c.range), c.upperLimit) << c.teach;
        EXPECT_EQ(LowerLimitValue(c.teach, c.lower), c.lowerLimit) << c.teach;
    }
}

TEST_F(ParameterSetTest, LinesFollowTheActiveLayout) {
    parameterSet.std0[para0::kTeachValue] = 4000;
    parameterSet.std0[para0::kUpperTolerance] = 200;
    parameterSet.std0[para0::kLowerTolerance] = 50;
    parameterSet.std1.word[para1::kTriggerThreshold] = 300;
    parameterSet.cl0[para0::kTeachValue] = 50;
    parameterSet.cl0[para0::kLowerTolerance] = 100;
    // From the Standard block: 4000 + 200 is capped at 4096, and 4000 - 50 gives 3950.
    FillLimitLines();
    EXPECT_TRUE(LineIs(upperLimitLine, 4096));
    EXPECT_TRUE(LineIs(lowerLimitLine, 3950));
    EXPECT_TRUE(LineIs(teachValueLine, 4000));
    EXPECT_TRUE(LineIs(triggerThresholdLine, 300));

    // Changing the model code alone does not redraw anything; the lines change when the next call
    // fills them.
    modelCode = 20001;
    PackParameterBlock(0);  // packing refreshes the limit lines too
    EXPECT_TRUE(LineIs(lowerLimitLine, 0));
    EXPECT_TRUE(LineIs(teachValueLine, 50));
    // 256 is the start value in the Cl block. The Standard block still holds 300, so the line was
    // taken from the newly active layout.
    EXPECT_TRUE(LineIs(triggerThresholdLine, 256));
}

TEST_F(ParameterSetTest, VideoThresholdLine) {
    // The thresholds differ, so the height of the line shows which layout it was drawn from.
    parameterSet.std0[para0::kVideoThreshold] = 33;
    parameterSet.cl0[para0::kClVideoThreshold] = 50;
    FillVideoThresholdLine(ParameterLayout::Standard);
    EXPECT_TRUE(LineIs(videoThresholdLine, 84));  // 255 * 33 / 100, integer division
    videoFullScale = 4095;
    // The layout is passed in, so Cl is used although the model code still stands for Standard.
    // 4095 * 50 / 100 is 2047.5, cut to 2047.
    FillDisplayLines(ParameterLayout::Cl);
    EXPECT_TRUE(LineIs(videoThresholdLine, 2047));
    EXPECT_TRUE(LineIs(teachValueLine, 512));
}

}  // namespace
