// Every control callback of the program, by the name the panels give it.
#include "app/layer_hooks.h"
#include "app/recording_open.h"
#include "app/report_button.h"
#include "app/startup.h"
#include "app/statistics_view.h"
#include "app/subpanels.h"
#include "connect/popup.h"
#include "display/gui.h"
#include "panels/help_texts.h"
#include "params/compare_session.h"
#include "params/held_blocks.h"
#include "params/linearisation.h"
#include "params/parameter_controls.h"
#include "params/send_get.h"
#include "params/teach.h"
#include "platform/ui.h"
#include "recorder/recorder.h"

namespace {

// One row of the table below. The name must match, character for character, the callback name
// stored in a panel, because that text is the sole link between the panel's control and the
// function. Both members are plain pointers to things with static lifetime, a string literal and a
// function, so a row owns nothing and copies of its pointers stay valid until the program ends.
struct NamedCallback {
    const char* name;
    CtrlCallbackPtr fn;
};

// In each row the name is spelled exactly like the function, so renaming a function means changing
// its row and the panels' entry together. The compiler checks the function's existence and
// signature but can't check the string. One row can serve several controls, since the handler
// receives the panel and control it was called for. The rows hold constants alone, so the table is
// ready before main begins and needs no set-up of its own.
const NamedCallback kCallbacks[] = {
    {"CC_PANEL", CC_PANEL},
    {"CC_BTNRun", CC_BTNRun},
    {"CC_BTNStop", CC_BTNStop},
    {"CC_TOGGButtonZoom", CC_TOGGButtonZoom},
    {"CC_TOGGButtonHold", CC_TOGGButtonHold},
    {"CC_DROProllSpan", CC_DROProllSpan},
    {"CC_GRAPHRaw", CC_GRAPHRaw},
    {"CC_BTNVideo", CC_BTNVideo},
    {"CC_SLIDEVideoThreshold", CC_SLIDEVideoThreshold},
    {"CC_GRAPHVideo", CC_GRAPHVideo},
    {"CC_BTNData", CC_BTNData},
    {"CC_NUMTriggThreshold", CC_NUMTriggThreshold},
    {"CC_GRAPHData", CC_GRAPHData},
    {"CC_RBTRam", CC_RBTRam},
    {"CC_RBTEeprom", CC_RBTEeprom},
    {"CC_RBTFile", CC_RBTFile},
    {"CC_BTNSend", CC_BTNSend},
    {"CC_BTNGet", CC_BTNGet},
    {"CC_BTNCompare", CC_BTNCompare},
    {"CC_BTNRamEepromNote", CC_BTNRamEepromNote},
    {"CC_BTNReport", CC_BTNReport},
    {"CC_DROPevalmode", CC_DROPevalmode},
    {"CC_DROPpolarity", CC_DROPpolarity},
    {"CC_DROPaverage", CC_DROPaverage},
    {"CC_DROPzoomMode", CC_DROPzoomMode},
    {"CC_SLIDEpower", CC_SLIDEpower},
    {"CC_BINSWopmode", CC_BINSWopmode},
    {"CC_DROPhardware", CC_DROPhardware},
    {"CC_DROPtrigmode", CC_DROPtrigmode},
    {"CC_DROPanaMode", CC_DROPanaMode},
    {"CC_DROPpowermode", CC_DROPpowermode},
    {"CC_NEDITToleranceUP", CC_NEDITToleranceUP},
    {"CC_NEDITToleranceLO", CC_NEDITToleranceLO},
    {"CC_NEDITTeach", CC_NEDITTeach},
    {"CC_NEDITEdgeLeft", CC_NEDITEdgeLeft},
    {"CC_NEDITEdgeRight", CC_NEDITEdgeRight},
    {"CC_ButtonTeach", CC_ButtonTeach},
    {"CC_ButtonReset", CC_ButtonReset},
    {"CC_PICBTNrecfile", CC_PICBTNrecfile},
    {"CC_CBTNStartRecord", CC_CBTNStartRecord},
    {"CC_PICBTNStopRecord", CC_PICBTNStopRecord},
    {"CC_DROPrs232mode", CC_DROPrs232mode},
    {"CC_NUMsample", CC_NUMsample},
    {"CC_NUMinctime", CC_NUMinctime},
    {"WriteXFLASH", WriteXFLASH},
    {"ReadXFLASH", ReadXFLASH},
    {"CC_TOGGBTNConnect", CC_TOGGBTNConnect},
    {"CC_DROPCommType", CC_DROPCommType},
    {"CC_NUMrs232comport", CC_NUMrs232comport},
    {"CC_DROPBaudRate", CC_DROPBaudRate},
    {"CC_EDITIpAdress", CC_EDITIpAdress},
    {"CC_CBTNTryToConnect", CC_CBTNTryToConnect},
    {"CC_CBTNAcceptComSetting", CC_CBTNAcceptComSetting},
    {"CC_CBTNDiscardComSetting", CC_CBTNDiscardComSetting},
    {"CC_CBTNChangeBaudRate", CC_CBTNChangeBaudRate},
    {"CC_CBTNSearch", CC_CBTNSearch},
    {"CC_TOGGBTN_Para1", CC_TOGGBTN_Para1},
    {"CC_TOGGBTN_Para2", CC_TOGGBTN_Para2},
    {"CC_TOGGBTN_Recorder", CC_TOGGBTN_Recorder},
    {"CC_TOGGBTN_Calib", CC_TOGGBTN_Calib},
    {"CC_TOGGBTN_Stats", CC_TOGGBTN_Stats},
    {"CC_DROPstatWindow", CC_DROPstatWindow},
    {"CC_NUMstatWindow", CC_NUMstatWindow},
    {"CC_BTNResetStatistics", CC_BTNResetStatistics},
    {"CC_BTNOpenRecording", CC_BTNOpenRecording},
    {"CC_HelpText1", CC_HelpText1},
    {"CC_HelpText2", CC_HelpText2},
    {"CC_HelpText3", CC_HelpText3},
};

}  // namespace

// Belongs in start-up, before the event loop can deliver a click.
void RegisterAllCallbacks() {
    // The loop takes its length from the array, so a new callback needs just a new row and its
    // header.
    for (const auto& c : kCallbacks) RegisterCallback(c.name, c.fn);
    // The callbacks reach into lower layers that call back through hooks, so the hooks are filled
    // here too and a caller can't register one without the other.
    InstallLayerHooks();
}
