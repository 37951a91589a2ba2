// The banner of the main panel.
#include "app/logo.h"

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

int brandingVariant = 2;
int brandedPanel = -1;  // the main panel the banner was drawn on

constexpr int kBannerColour = 0x0080FF;
constexpr const char* kLogoFile = "logo_zu.bmp";

struct BrandLine {
    const std::string* text;
    int left;
    int top;
    int pointSize;
};

const std::string kMakerName = "T-VEK Sensor Systems";
const std::string kMakerPhone = "Tel. +00 (0)000 000 000";
const std::string kMakerWeb = "www.example.com";

}  // namespace

void SelectBranding(int variant) {
    brandingVariant = variant;
    ApplyBranding(brandingVariant);
}

int MakeBrandLabel(int background, int textColour, const std::string& text, int left, int top,
                   int pointSize) {
    const int id = NewTextMsgCtrl(panelMain, top, left, "");
    if (id < 0) return id;
    SetCtrlAttribute(panelMain, id, ATTR_TEXT_BGCOLOR, background);
    SetCtrlAttribute(panelMain, id, ATTR_TEXT_COLOR, textColour);
    SetCtrlAttribute(panelMain, id, ATTR_TEXT_POINT_SIZE, pointSize);
    // The banner labels carry the build text as their hint.
    SetCtrlAttribute(panelMain, id, ATTR_TOOLTIP_TEXT, buildText);
    SetCtrlVal(panelMain, id, text);
    return id;
}

void ApplyBranding(int variant) {
    if (variant != 2 || panelMain <= 0 || brandedPanel == panelMain) return;
    brandedPanel = panelMain;
    SetCtrlAttribute(panelMain, MAIN_Banner, ATTR_FRAME_COLOR, kBannerColour);

    // A bare name: the logo lives beside the program, wherever it was started from.
    SetCtrlAttribute(panelMain, MAIN_LogoPicture, ATTR_LEFT, 300);
    SetCtrlAttribute(panelMain, MAIN_LogoPicture, ATTR_TOP, 10);
    DisplayImageFile(panelMain, MAIN_LogoPicture, kLogoFile);

    const BrandLine lines[] = {
        {&kMakerName, 15, 10, 11},   {&kMakerPhone, 15, 25, 11},  {&kMakerWeb, 15, 40, 11},
        {&programName, 300, 35, 18}, {&versionText, 450, 40, 11},
    };
    for (const auto& line : lines)
        MakeBrandLabel(kBannerColour, VAL_WHITE, *line.text, line.left, line.top, line.pointSize);
}
