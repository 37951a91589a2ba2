#include "app/settings.h"

#include <filesystem>
#include <system_error>

#include "app/settings_connection.h"
#include "ini/inifile.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/panel_mapping.h"
#include "params/parameter_sections.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kApplicationSection = "APPLICATION";
constexpr const char* kHardwareSection = "HARDWAREINFO";
constexpr const char* kHardwareTypeKey = "Hardware-Type";

// The sensor class as the file records it: 1, 2 or 3, else 0.
int32_t HardwareTypeOf(int32_t cls) {
    return cls >= 1 && cls <= 3 ? cls : 0;
}

// The hardware type of the file loaded at start-up. Until a sensor is identified in this
// run the file keeps it, with the sections it selected: a run without a sensor must not
// turn a CL sensor's saved parameters into a standard sensor's defaults.
int32_t loadedHardwareType = 0;

int32_t HardwareTypeToSave() {
    if (sensorClass != 0) return HardwareTypeOf(sensorClass);
    // A model the catalogue does not list has no class: the type names the layout its
    // blocks were read in, so that the next start reads them back.
    ParameterLayout layout;
    if (FileLayoutByClass(&layout)) return layout == ParameterLayout::Cl ? kClSensorClass : 0;
    return HardwareTypeOf(loadedHardwareType);
}

void PutApplicationSection(IniDoc* doc) {
    int zoom = VAL_NO_ZOOM;
    int left = 0;
    int top = 0;
    GetPanelAttribute(panelMain, ATTR_WINDOW_ZOOM, &zoom);
    GetPanelAttribute(panelMain, ATTR_PANEL_LEFT, &left);
    GetPanelAttribute(panelMain, ATTR_PANEL_TOP, &top);
    IniDocPutInt(doc, kApplicationSection, "Panel max", zoom == VAL_MAXIMIZE ? 1 : 0);
    IniDocPutInt(doc, kApplicationSection, "Panel pos. x", left);
    IniDocPutInt(doc, kApplicationSection, "Panel pos. y", top);
}

// The layout whose sections a load reads for a hardware type; false for none. A file
// without the key (the program always writes it) is read as a standard sensor's, which
// is what a program that never identified a sensor writes.
bool LayoutOfHardwareType(uint16_t type, ParameterLayout* layout) {
    if (type == kClSensorClass) {
        *layout = ParameterLayout::Cl;
        return true;
    }
    *layout = ParameterLayout::Standard;
    return type <= 2;
}

}  // namespace

std::string SettingsFilePath(const std::string& programDir) {
    const std::string dir = IsDirectoryWritable(programDir) ? programDir : UserConfigDir();
    return MakePathname(dir, kSettingsFileName);
}

std::string SettingsLoadPath(const std::string& programDir) {
    const std::string beside = MakePathname(programDir, kSettingsFileName);
    const std::string user = UserConfigDir();
    if (user.empty()) return beside;
    const std::string saved = MakePathname(user, kSettingsFileName);
    std::error_code besideError, savedError;
    const auto besideTime = fs::last_write_time(beside, besideError);
    const auto savedTime = fs::last_write_time(saved, savedError);
    if (savedError) return beside;
    if (besideError) return saved;
    return savedTime > besideTime ? saved : beside;
}

int SaveAppSettings(const std::string& path) {
    IniDocPtr doc(IniDocCreate());
    if (!doc) return kIniOutOfMemory;
    PutConnectionSection(doc.get());
    PutApplicationSection(doc.get());
    const int32_t type = HardwareTypeToSave();
    IniDocPutInt(doc.get(), kHardwareSection, kHardwareTypeKey, type);
    PutParameterSections(doc.get(),
                         type == kClSensorClass ? ParameterLayout::Cl : ParameterLayout::Standard);
    // A failed save leaves the earlier file as it was.
    const int result = IniDocSave(doc.get(), path);
    if (result == 0) HideFile(path);
    return result;
}

bool SaveAppSettingsBeforeClosing(const std::string& path) {
    for (;;) {
        const int result = SaveAppSettings(path);
        if (result == 0) return true;
        // The disk may be freed or the file's rights mended while the question is open.
        if (!ConfirmPopup("Settings not saved",
                          "The settings of this session could not be saved:\n" + path + "\n" +
                              IniErrorText(result) +
                              "\n\nTry again? (No closes the program without saving them.)"))
            return false;
    }
}

void LoadAppSettings(const std::string& path) {
    long size = 0;
    IniDocPtr doc(IniDocCreate());
    const int loaded =
        GetFileInfo(path, &size) < 0 || !doc ? kIniOpenFailed : IniDocLoad(doc.get(), path);
    if (loaded != 0) {
        UseConnectionDefaults();
        if (loaded == kIniNotAFile)
            MessagePopup("Settings", path +
                                         "\nis not a settings file (no regular file, or larger "
                                         "than 16 MB).\nThe program starts with its defaults.");
        return;
    }
    GetConnectionSection(doc.get());
    int32_t type = 0;
    IniDocGetInt(doc.get(), kHardwareSection, kHardwareTypeKey, &type);
    loadedHardwareType = HardwareTypeOf(static_cast<uint16_t>(type));
    // Only the type's sections are read; sensorClass waits for the identification.
    ParameterLayout layout;
    if (LayoutOfHardwareType(static_cast<uint16_t>(type), &layout))
        GetParameterSections(doc.get(), layout);
    ShowBlocksOf(layout);
}
