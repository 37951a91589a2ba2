/*
 * Turns a model code into the model box text, sensor class, indicator decimals and controls to
 * dim. Constant row tables hold the models, and TableOf pairs each table with the settings its
 * rows share. MakeEntry merges one row with those settings into an entry that owns its strings and
 * lists. FindCatalogueEntry does this for the first row that matches, CatalogueEntries for the
 * whole table. A code is unique only within its line (37 is both a Standard and an HS model), so
 * callers must name the right line.
 */
#include "link/catalogue.h"

#include <span>

#include "panels/T-VEK-LT-RevazA314.h"

namespace {

// MakeEntry tests only the first of a row's three decimals for this value, so a row must use it
// for all three or for none.
constexpr int kUnchanged = -1;

// One row of a line's table: a plain model and, where it exists, its second code (the
// "-RA" peak version of a standard or HS model; an alias of a CL model).
struct ModelRow {
    uint16_t code;
    uint16_t secondCode;  // 0: none
    const char* name;
    const char* line2;
    const char* line3;
    std::array<int, 3> decimals;  // kUnchanged: leave the indicators as they are
    const char* line1 = nullptr;  // nullptr: the line's common text
};

// What the rows of one line have in common. `rows` only points at a table, which must therefore
// outlive this object; the tables below have static storage.
struct LineTable {
    const char* line1;
    bool framed;          // name shown as "-------- name --------"
    int16_t plainClass;   // class of the first code
    // Standard and HS use 1 for the plain code and 2 for the second, the class IsPeakModel takes
    // as peak. CL uses 3 for both, as its second code is only an alias.
    int16_t secondClass;  // class of the second code
    bool secondIsRa;      // the second code's name gets "-RA"
    std::vector<ControlRef> dimmed;
    std::span<const ModelRow> rows;
};

const char* const kStandardPitch = "1024-pixel; 7.8µm pixel-pitch";
// Differs from kStandardPitch only in the second blank after the semicolon; rows pick it through
// `line1`.
const char* const kStandardPitchWide = "1024-pixel;  7.8µm pixel-pitch";
const char* const kClPitch = "512-pixel;  12.5µm pixel-pitch";

// Each second code here is the plain code plus 10000, as in 37 and 10037. The last row has none
// and yields a single entry.
const ModelRow kStandardRows[] = {
    {37,
     10037,
     "T-VEK-LT-37",
     "4096-subpixel;  resolution=1µm",
     "working-range = 37 +/- 2.0mm",
     {3, 2, 2},
     kStandardPitchWide},
    {55,
     10055,
     "T-VEK-LT-55",
     "4096-subpixel;  resolution=3µm",
     "working-range = 55mm +/- 5.0mm",
     {3, 2, 2},
     kStandardPitchWide},
    {80,
     10080,
     "T-VEK-LT-80",
     "4096-subpixel; resolution=5µm",
     "working-range = 80mm +/- 10mm",
     {3, 2, 2}},
    {110,
     10110,
     "T-VEK-LT-110",
     "4096-subpixel; resolution=10µm",
     "working-range = 110mm  +/- 20mm",
     {2, 1, 1}},
    {135,
     10135,
     "T-VEK-LT-135",
     "4096-subpixel; resolution=16µm",
     "working-range = 110mm ... 175mm",
     {2, 1, 1}},
    {160,
     10160,
     "T-VEK-LT-160",
     "4096-subpixel; resolution=25µm",
     "working-range = 125mm ... 215mm",
     {2, 1, 1}},
    {200,
     10200,
     "T-VEK-LT-200",
     "4096-subpixel; resolution=25µm",
     "working-range = 160mm ... 255mm",
     {2, 1, 1}},
    {275,
     10275,
     "T-VEK-LT-275",
     "4096-subpixel; resolution=55µm",
     "working-range = 200mm ... 425mm",
     {2, 1, 1}},
    {450,
     10450,
     "T-VEK-LT-450",
     "4096-subpixel; resolution=150µm",
     "working-range = 285mm ...715mm",
     {1, 1, 1}},
    {1000,
     0,
     "T-VEK-LT-1000",
     "2400-subpixel; resolution=400µm",
     "working-range = 448mm ...1385mm",
     {1, 1, 1}},
};

// Names in this table are complete: where a model has "-RA" it is written out, because the CL line
// adds no suffix. Codes 30085 and 30095 give the same text, class and decimals.
const ModelRow kClRows[] = {
    {20020,
     0,
     "T-VEK-LT-20-CL",
     "2048-subpixel;  resolution=+/-2µm",
     "working-range = 18mm ... 22mm",
     {3, 1, 1}},
    {20038,
     0,
     "T-VEK-LT-38-CL",
     "2048-subpixel;  resolution=+/-10µm",
     "working-range = 30mm ... 50mm",
     {2, 1, 1}},
    {20050,
     0,
     "T-VEK-LT-50-CL",
     "2048-subpixel;  resolution=+/-25µm",
     "working-range = 35mm ... 80mm",
     {2, 1, 1}},
    {20120,
     0,
     "T-VEK-LT-120-CL",
     "2048-subpixel;  resolution=+/-60µm",
     "working-range = 60mm ... 180mm",
     {2, 1, 1}},
    {20157,
     0,
     "T-VEK-LT-157-CL",
     "2048-subpixel;  resolution=+/-0.5mm",
     "working-range = 50mm ... 750mm",
     {1, 1, 1}},
    {20165,
     0,
     "T-VEK-LT-165-CL",
     "2048-subpixel;  resolution=+/-0.1mm",
     "working-range = 75mm ... 275mm",
     {1, 1, 1}},
    {20250,
     0,
     "T-VEK-LT-250-CL",
     "2048-subpixel;  resolution=+/-0.25mm",
     "working-range = 60mm ... 500mm",
     {1, 1, 1}},
    {30085,
     30095,
     "T-VEK-LT-85-RA-CL",
     "2048-subpixel;  resolution=+/-18µm",
     "working-range = 70mm ... 105mm",
     {2, 1, 1}},
    {30070,
     0,
     "T-VEK-LT-70-RA-CL",
     "2048-subpixel;  resolution=+/-25µm",
     "working-range = 55mm ... 100mm",
     {2, 1, 1}},
};

// These codes also occur in kStandardRows with other texts, so the two tables can't be searched as
// one.
const ModelRow kHsRows[] = {
    {37,
     10037,
     "T-VEK-LT-37-HS",
     "2048-subpixel;  resolution=2µm",
     "working-range = 55 +/- 2.0mm",
     {kUnchanged, kUnchanged, kUnchanged}},
    {55,
     10055,
     "T-VEK-LT-55-HS",
     "2048-subpixel;  resolution=5µm",
     "working-range = 55 +/- 5.0mm",
     {kUnchanged, kUnchanged, kUnchanged}},
    {80,
     10080,
     "T-VEK-LT-80-HS",
     "2048-subpixel;  resolution=9µm",
     "working-range = 80 +/- 9.0mm",
     {kUnchanged, kUnchanged, kUnchanged}},
    {110,
     10110,
     "T-VEK-LT-110-HS",
     "2048-subpixel;  resolution=20µm",
     "working-range = 95mm ...130mm",
     {2, 1, 1}},
    {135,
     10135,
     "T-VEK-LT-135-HS",
     "2048-subpixel;  resolution=26µm",
     "working-range = 112mm ...165mm",
     {2, 1, 1}},
    {275,
     10275,
     "T-VEK-LT-275-HS",
     "2048-subpixel;  resolution=100µm",
     "working-range = 210mm ...415mm",
     {2, 1, 1}},
};

// The tables are built once, on the first call that reaches them, and live until the program ends,
// so the returned reference stays valid.
const LineTable& TableOf(ModelLine line) {
    // The CL line has no hardware-mode ring, trigger threshold or CCD operating mode.
    static const LineTable kStandard{kStandardPitch, false, 1, 2, true, {}, kStandardRows};
    // The dimmed controls are stored with the address of their panel handle, not its value, so the
    // table may be built before the panels are loaded.
    static const LineTable kCl{kClPitch,
                               true,
                               3,
                               3,
                               false,
                               {{&panelPara1, PARA1_DROPhardware},
                                {&panelPara2, PARA2_NUMTriggThreshold},
                                {&panelCalib, CALIB_BINSWopmode}},
                               kClRows};
    static const LineTable kHs{kClPitch, true, 1, 2, true, {{&panelCalib, CALIB_BINSWopmode}},
                               kHsRows};
    switch (line) {
        case ModelLine::Cl:
            return kCl;
        case ModelLine::Hs:
            return kHs;
        case ModelLine::Standard:
            break;
    }
    return kStandard;
}

// `second` must be true only for a row with a second code. For the row of 80, it gives code 10080,
// class 2 and the name "T-VEK-LT-80-RA" in the Standard line, or "-------- T-VEK-LT-80-HS-RA
// --------" in the framed HS line.
CatalogueEntry MakeEntry(const LineTable& table, const ModelRow& row, bool second) {
    CatalogueEntry e;
    e.code = second ? row.secondCode : row.code;
    e.sensorClass = second ? table.secondClass : table.plainClass;
    std::string name = row.name;
    if (second && table.secondIsRa) name += "-RA";
    e.lines[0] = table.framed ? "-------- " + name + " --------" : name;
    e.lines[1] = row.line1 ? row.line1 : table.line1;
    e.lines[2] = row.line2;
    e.lines[3] = row.line3;
    // Otherwise `decimals` stays empty, which tells the user of the entry to leave the indicators
    // alone.
    if (row.decimals[0] != kUnchanged) e.decimals = row.decimals;
    e.dimmed = table.dimmed;
    return e;
}

}  // namespace

std::optional<CatalogueEntry> FindCatalogueEntry(ModelLine line, uint16_t code) {
    const LineTable& table = TableOf(line);
    for (const ModelRow& row : table.rows) {
        if (row.code == code) return MakeEntry(table, row, false);
        // Without the test for 0, a lookup of code 0 would match the first row that has no second
        // code.
        if (row.secondCode != 0 && row.secondCode == code) return MakeEntry(table, row, true);
    }
    return std::nullopt;
}

// A row gives one or two entries: the ten Standard rows, nine of them with a second code, give 19.
std::vector<CatalogueEntry> CatalogueEntries(ModelLine line) {
    const LineTable& table = TableOf(line);
    std::vector<CatalogueEntry> entries;
    for (const ModelRow& row : table.rows) {
        entries.push_back(MakeEntry(table, row, false));
        if (row.secondCode != 0) entries.push_back(MakeEntry(table, row, true));
    }
    return entries;
}

// Class 2 covers the "-RA" models of the Standard and HS lines. The CL peak models share class 3
// with the other CL models, so they have to be told apart by code.
bool IsPeakModel(int16_t sensorClass, uint16_t code) {
    return sensorClass == 2 || code == 30070 || code == 30085 || code == 30095;
}
