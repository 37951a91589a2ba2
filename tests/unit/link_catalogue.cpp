// The model catalogue on its own: which codes each line knows, the texts, classes and
// decimals they stand for and the controls a model has no use for.
#include <gtest/gtest.h>

#include <set>

#include "link/catalogue.h"
#include "panels/T-VEK-LT-RevazA314.h"

namespace {

// Looks up models by line and code and compares texts, sensor class, decimals and dimmed controls
// with fixed rows. A code has a meaning only within its line: 37 is known to Standard and Hs with
// different texts and is unknown to Cl. The listing from CatalogueEntries is checked against
// FindCatalogueEntry, so both must agree. The value here stands in for an entry without decimals,
// which lets such entries be compared like the others.
constexpr std::array<int, 3> kNoDecimals = {-1, -1, -1};

struct Lookup {
    ModelLine line;
    uint16_t code;
    const char* name;   // model box line 0
    const char* pitch;  // model box line 1
    int16_t sensorClass;
    std::array<int, 3> decimals;
    std::vector<ControlRef> dimmed;
};

TEST(Catalogue, EntriesByLineAndCode) {
    const char* const standardPitch = "1024-pixel;  7.8µm pixel-pitch";
    const char* const clPitch = "512-pixel;  12.5µm pixel-pitch";
    const ControlRef opMode{&panelCalib, CALIB_BINSWopmode};
    // In these rows adding 10000 to a code gives the -RA model with class 2, as from 37 to 10037,
    // while the Cl rows have class 3 even where the name contains RA.
    const Lookup cases[] = {
        {ModelLine::Standard, 37, "T-VEK-LT-37", standardPitch, 1, {3, 2, 2}, {}},
        {ModelLine::Standard, 10037, "T-VEK-LT-37-RA", standardPitch, 2, {3, 2, 2}, {}},
        {ModelLine::Hs, 37, "-------- T-VEK-LT-37-HS --------", clPitch, 1, kNoDecimals, {opMode}},
        {ModelLine::Hs,
         10275,
         "-------- T-VEK-LT-275-HS-RA --------",
         clPitch,
         2,
         {2, 1, 1},
         {opMode}},
        {ModelLine::Cl,
         20020,
         "-------- T-VEK-LT-20-CL --------",
         clPitch,
         3,
         {3, 1, 1},
         {{&panelPara1, PARA1_DROPhardware}, {&panelPara2, PARA2_NUMTriggThreshold}, opMode}},
        // The second code of a CL model is an alias: same name, no "-RA".
        {ModelLine::Cl,
         30095,
         "-------- T-VEK-LT-85-RA-CL --------",
         clPitch,
         3,
         {2, 1, 1},
         {{&panelPara1, PARA1_DROPhardware}, {&panelPara2, PARA2_NUMTriggThreshold}, opMode}},
    };
    for (const Lookup& c : cases) {
        const auto entry = FindCatalogueEntry(c.line, c.code);
        // Stops the test before an empty result is dereferenced.
        ASSERT_TRUE(entry) << c.code;
        EXPECT_EQ(entry->code, c.code);
        EXPECT_EQ(entry->lines[0], c.name);
        EXPECT_EQ(entry->lines[1], c.pitch) << c.code;
        EXPECT_EQ(entry->sensorClass, c.sensorClass) << c.code;
        EXPECT_EQ(entry->decimals.value_or(kNoDecimals), c.decimals) << c.code;
        // Equal sizes are required first, because the loop indexes both lists.
        ASSERT_EQ(entry->dimmed.size(), c.dimmed.size()) << c.code;
        for (size_t i = 0; i < c.dimmed.size(); ++i) {
            // Panels are compared by the address of their variable, so it does not matter what the
            // variable holds.
            EXPECT_EQ(entry->dimmed[i].panel, c.dimmed[i].panel) << c.code;
            EXPECT_EQ(entry->dimmed[i].control, c.dimmed[i].control) << c.code;
        }
    }
}

TEST(Catalogue, UnknownCodesAndOtherLines) {
    EXPECT_FALSE(FindCatalogueEntry(ModelLine::Standard, 0));
    EXPECT_FALSE(FindCatalogueEntry(ModelLine::Standard, 20020)) << "a CL code";
    EXPECT_FALSE(FindCatalogueEntry(ModelLine::Cl, 37)) << "a standard code";
    // 1000 is asked for twice to show that the line decides: absent from Hs, present in Standard.
    EXPECT_FALSE(FindCatalogueEntry(ModelLine::Hs, 1000)) << "standard only";
    EXPECT_TRUE(FindCatalogueEntry(ModelLine::Standard, 1000));
}

// Every listed entry is found again by its code, and no code stands twice in a line.
TEST(Catalogue, ListedEntriesAreFoundByTheirCodes) {
    for (ModelLine line : {ModelLine::Standard, ModelLine::Cl, ModelLine::Hs}) {
        // One set for each line, because lines may share a code, such as 37.
        std::set<uint16_t> codes;
        const std::vector<CatalogueEntry> entries = CatalogueEntries(line);
        // An empty list would let the loop pass without checking anything.
        ASSERT_FALSE(entries.empty());
        for (const CatalogueEntry& e : entries) {
            EXPECT_TRUE(codes.insert(e.code).second) << "code " << e.code << " twice";
            const auto found = FindCatalogueEntry(line, e.code);
            ASSERT_TRUE(found) << e.code;
            EXPECT_EQ(found->lines, e.lines);
            EXPECT_EQ(found->sensorClass, e.sensorClass);
        }
    }
}

TEST(Catalogue, PeakModels) {
    // Code 30085 counts as a peak model with class 1 as well as class 3, so class 3 is not
    // required, and 20020 shows that it is not enough.
    const std::tuple<int16_t, uint16_t, bool> cases[] = {
        {2, 10037, true}, {1, 37, false},    {3, 30070, true}, {3, 30085, true},
        {3, 30095, true}, {3, 20020, false}, {1, 30085, true}, {0, 0, false},
    };
    for (const auto& [sensorClass, code, peak] : cases)
        EXPECT_EQ(IsPeakModel(sensorClass, code), peak) << sensorClass << "/" << code;
}

}  // namespace
