#include "params/send_get.h"

#include "link/com232.h"
#include "link/exchange.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/held_blocks.h"
#include "params/panel_mapping.h"
#include "params/parameter_file.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "params/sensor_baud.h"
#include "platform/default_folders.h"
#include "platform/runtime.h"

std::string parameterFilePath;

namespace {

constexpr double kBlockPause = 0.1;
constexpr const char* kDefaultFileName = "T-VEK-PARA.ini";
constexpr const char* kFileFilter = "*.ini";

struct TargetRadio {
    int control;
    uint16_t target;
};

const TargetRadio kTargetRadios[] = {
    {MAIN_RBTRam, kTargetRam},
    {MAIN_RBTEeprom, kTargetEeprom},
    {MAIN_RBTFile, kTargetFile},
};

// One button is always on: switching one off falls back to RAM.
int OnTargetRadio(int panel, int control, int event, uint16_t target) {
    if (event != EVENT_COMMIT && event != EVENT_VAL_CHANGED) return 0;
    int on = 0;
    GetCtrlVal(panel, control, &on);
    SelectTransferTarget(on ? target : static_cast<uint16_t>(kTargetRam));
    return 0;
}

// False when no file was chosen. The dialogs list parameter files only, never the
// settings file, and open in the default data folder (the program's directory when it
// can be written).
bool ChooseParameterFile(const char* title, int buttonMode) {
    std::string path;
    if (FileSelectPopup(DefaultDataDir(), kDefaultFileName, kFileFilter, title, buttonMode,
                        {kSettingsFileNameReserved}, &path) <= 0)
        return false;
    parameterFilePath = path;
    return true;
}

void SendToFile() {
    // Without an identified sensor the layout of the blocks is not known, and a file
    // without them is no parameter file.
    ParameterLayout layout;
    if (!FileLayoutByClass(&layout)) {
        SetStatus("Parameter not saved to file! - no sensor identified");
        return;
    }
    // A cancelled dialog is no failure: nothing to report.
    if (!ChooseParameterFile("T-VEK-LT-Series Parameter File", VAL_SAVE_BUTTON)) return;
    SetStatus("Transmit...");
    if (IsReservedParameterPath(parameterFilePath)) {
        MessagePopup("ATTENTION!", std::string(kSettingsFileNameReserved) +
                                       " is the program's settings file.\n"
                                       "Please choose another name for the parameter file.");
        SetStatus("Parameter not saved to file!");
        return;
    }
    long size = 0;
    if (GetFileInfo(parameterFilePath, &size) == 1 &&
        !ConfirmPopup("ATTENTION!", "Parameter-File already exists - overwrite ?")) {
        SetStatus("Parameter not saved to file!");
        return;
    }
    // A file that could not be written stays as it was; say so, and why, rather than
    // claim success.
    if (const int result = SaveParameterFile(parameterFilePath); result != 0) {
        SetStatus("Parameter saving to file failed!");
        MessagePopup("ATTENTION!", parameterFilePath + "\n" + ParameterFileProblem(result));
        return;
    }
    SetStatus("Parameter saved to file!");
}

bool GetBlocks(uint16_t target) {
    const bool first = RequestParameterFrame(target, 0);
    Delay(kBlockPause);
    const bool second = RequestParameterFrame(target, 1);
    Delay(kBlockPause);
    return first && second;
}

void GetFromFile() {
    if (!ChooseParameterFile("T-VEK-LT-Series-Parameter-File", VAL_LOAD_BUTTON)) return;
    if (const int result = LoadParameterFile(parameterFilePath); result < 0) {
        SetStatus("Parameter not read from file!");
        MessagePopup("ATTENTION!", parameterFilePath + "\n" + ParameterFileProblem(result));
        return;
    }
    SetStatus("Parameter read from file!");
    GetBlocks(kTargetFile);
}

}  // namespace

void SelectTransferTarget(uint16_t target) {
    transferTarget = target;
    for (const TargetRadio& r : kTargetRadios)
        SetCtrlVal(panelMain, r.control, r.target == target ? 1 : 0);
    ApplyLinkControlsDimming();
}

bool GetParameterBlocks(uint16_t target) {
    return GetBlocks(target);
}

bool SendParameterBlocks(uint16_t target) {
    // The panel shows the blocks of the layout packing uses (by model code); reading it
    // into the other layout would send the shown values nowhere.
    ReadControlsOf(LayoutByModel());
    // A parameter file's baud word is the rate of the sensor it was saved from.
    const BaudWordChoice baud = ChooseBaudWordToSend();
    SetStatus("Transmit...");
    const bool first = TransmitParameterFrame(target, 0);
    Delay(kBlockPause);
    const bool second = TransmitParameterFrame(target, 1);  // also after a time-out of PARA0
    CheckRamAgainstEeprom();
    // A RUN loop this exchange interrupted sends its next request at once.
    LetRunGoOn();
    if (first && second && baud != BaudWordChoice::Same) SetStatus(BaudWordChoiceText(baud));
    return first && second;
}

int CC_RBTRam(int panel, int control, int event) {
    return OnTargetRadio(panel, control, event, kTargetRam);
}

int CC_RBTEeprom(int panel, int control, int event) {
    return OnTargetRadio(panel, control, event, kTargetEeprom);
}

int CC_RBTFile(int panel, int control, int event) {
    return OnTargetRadio(panel, control, event, kTargetFile);
}

int CC_BTNSend(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event != EVENT_COMMIT) return 0;
    if (transferTarget == kTargetFile) {
        ReadControlsOf(LayoutByModel());
        SendToFile();
        return 0;
    }
    SendParameterBlocks(static_cast<uint16_t>(transferTarget));
    return 0;
}

int CC_BTNGet(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event != EVENT_COMMIT) return 0;
    if (transferTarget == kTargetFile)
        GetFromFile();
    else
        GetBlocks(static_cast<uint16_t>(transferTarget));
    CheckRamAgainstEeprom();
    return 0;
}
