/*
 * Keeps the state of the COMPARE view in one static session and rebuilds the view's whole content
 * from it after an action. The view's hooks change the session, may read the sensor or a file, and
 * end in Show, which has Content fetch the chosen sources' values, compare them row by row and
 * build the cells. Content also records which layout row and source each shown row and column
 * stands for, and OnTake needs this to find the value clicked. RAM and EEPROM columns come from
 * the held blocks, so building the content sends nothing to the sensor.
 */
#include "params/compare_session.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "link/link_controls.h"
#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/compare_sources.h"
#include "params/held_blocks.h"
#include "params/panel_mapping.h"
#include "params/parameter_compare.h"
#include "params/parameter_file.h"
#include "platform/compare_view.h"
#include "platform/default_folders.h"
#include "platform/runtime.h"

namespace {

constexpr int kSourceCount = 5;
// In the order of CompareSource, whose values index this array and session.chosen.
constexpr const char* kSourceNames[kSourceCount] = {"Panels", "RAM", "EEPROM", "File",
                                                    "Second sensor"};
constexpr const char* kFileTitles[2] = {"T-VEK-LT-Series-Parameter-File",
                                        "Second sensor's parameter file"};

struct Session {
    std::array<bool, kSourceCount> chosen{};
    bool differencesOnly = false;
    // The two file sources: their paths and values as last read.
    std::array<std::string, 2> path;
    std::array<ParameterValues, 2> fileValues;
    std::string note;  // what the last action did, before the count of differences
    // The rows shown, by their row in the layout, for TAKE INTO PANELS.
    std::vector<int> shownRows;
    // The source of each column shown: with Panels and EEPROM chosen it is {0, 2}, so column 1 is
    // EEPROM.
    std::vector<int> shownSources;
};

Session session;

int Index(CompareSource source) {
    return static_cast<int>(source);
}
bool IsFile(int source) {
    return source == Index(CompareSource::File) || source == Index(CompareSource::SecondSensor);
}
// Only for the two file sources: any other source would also give slot 1.
int FileSlot(int source) {
    return source == Index(CompareSource::File) ? 0 : 1;
}

// The sensor is read where GET could read it.
bool SensorReadable() {
    // Starts as dimmed, so a query that sets nothing counts as not readable.
    int dimmed = 1;
    GetCtrlAttribute(panelMain, MAIN_BTNGet, ATTR_DIMMED, &dimmed);
    return !LinkControlsDimmed() && !dimmed;
}

uint16_t TargetOf(int source) {
    return source == Index(CompareSource::Ram) ? kTargetRam : kTargetEeprom;
}

// RAM or EEPROM as last sent or read.
bool SensorValues(int source, ParameterValues* values) {
    LayoutBlocks blocks;
    if (!HeldBlocks(TargetOf(source), &blocks)) return false;
    *values = ValuesOfBlocks(blocks);
    return true;
}

// Reads the chosen RAM and EEPROM columns from the sensor: those not known, or all
// (`again`). Not inside another read: the view's controls work while the frames go.
void ReadChosenSensorColumns(bool again) {
    static bool reading = false;
    if (reading || !SensorReadable()) return;
    reading = true;
    for (int s : {Index(CompareSource::Ram), Index(CompareSource::Eeprom)}) {
        LayoutBlocks blocks;
        // The blocks read here are dropped: SensorValues takes them from the held blocks, which
        // are noted block by block during the read.
        if (session.chosen[s] && (again || !HeldBlocks(TargetOf(s), &blocks)))
            ReadSensorBlocks(TargetOf(s), &blocks);
    }
    reading = false;
}

// False when no file was chosen or it could not be read (the user was told why).
bool ChooseFile(int source) {
    const int slot = FileSlot(source);
    std::string path;
    if (FileSelectPopup(DefaultDataDir(), "T-VEK-PARA.ini", "*.ini", kFileTitles[slot],
                        VAL_LOAD_BUTTON, {kSettingsFileNameReserved}, &path) <= 0)
        return false;
    // Read into a local first, so an unreadable file leaves the slot's earlier path and values in
    // place, as a cancelled dialog does.
    ParameterValues values;
    if (const int result = ReadParameterFileValues(path, &values); result < 0) {
        MessagePopup("ATTENTION!", path + "\n" + ParameterFileProblem(result));
        return false;
    }
    session.path[slot] = path;
    session.fileValues[slot] = values;
    return true;
}

std::string ColumnTitle(int source, bool read) {
    std::string title = kSourceNames[source];
    if (IsFile(source))
        title += ": " + std::filesystem::path(session.path[FileSlot(source)]).filename().string();
    if (!read) title += " (not read)";
    return title;
}

bool ValuesOf(int source, ParameterValues* values) {
    if (source == Index(CompareSource::Panels)) {
        *values = PanelValues();
        return true;
    }
    if (IsFile(source)) {
        *values = session.fileValues[FileSlot(source)];
        return true;
    }
    return SensorValues(source, values);
}

std::string CountText(int differing, int columns) {
    if (columns < 2) return "Choose two columns or more to compare.";
    if (differing == 0) return "No values differ.";
    return std::to_string(differing) + (differing == 1 ? " value differs." : " values differ.");
}

CompareViewContent Content() {
    CompareViewContent content;
    content.differencesOnly = session.differencesOnly;
    for (int s = 0; s < kSourceCount; ++s) {
        content.sources.push_back(kSourceNames[s]);
        content.chosen.push_back(session.chosen[s]);
    }
    session.shownSources.clear();
    std::vector<ParameterValues> sources;
    for (int s = 0; s < kSourceCount; ++s) {
        if (!session.chosen[s]) continue;
        ParameterValues values;
        const bool read = ValuesOf(s, &values);
        // A sensor column not read yet still gets its place, so that sources, titles and
        // shownSources keep the same indexes.
        sources.push_back(values);
        session.shownSources.push_back(s);
        content.columns.push_back(ColumnTitle(s, read));
    }
    const std::vector<CompareRow> rows = CompareParameterValues(LayoutByModel(), sources);
    session.shownRows.clear();
    for (size_t r = 0; r < rows.size(); ++r) {
        const CompareRow& row = rows[r];
        // Rows are skipped here but counted in full below. With differences in layout rows 1 and 4
        // only, shownRows becomes {1, 4}, and a click on shown row 1 takes layout row 4.
        if (session.differencesOnly && !row.differs) continue;
        CompareViewRow shown{.name = "[" + row.parameter.section + "] " + row.parameter.key,
                             .unit = row.parameter.unit,
                             .cells = {},
                             .differs = row.differs,
                             .takeable = {}};
        for (size_t c = 0; c < row.cells.size(); ++c) {
            shown.cells.push_back(row.cells[c].text);
            shown.takeable.push_back(row.parameter.onPanels && row.cells[c].value &&
                                     session.shownSources[c] != Index(CompareSource::Panels));
        }
        content.rows.push_back(shown);
        session.shownRows.push_back(static_cast<int>(r));
    }
    const std::string count = CountText(CountDifferingRows(rows), static_cast<int>(sources.size()));
    content.note = session.note.empty() ? count : session.note + " " + count;
    return content;
}

void Show() {
    SetCompareViewContent(Content());
}

void OnSourceToggled(int source, bool on) {
    if (source < 0 || source >= kSourceCount) return;
    session.note.clear();
    // A cancelled or refused file leaves the source not chosen, and Show then passes that state
    // back to the view.
    if (on && IsFile(source) && !ChooseFile(source)) on = false;
    session.chosen[source] = on;
    ReadChosenSensorColumns(false);
    Show();
}

void OnDifferencesOnly(bool on) {
    session.differencesOnly = on;
    Show();
}

void OnReadAgain() {
    session.note.clear();
    ReadChosenSensorColumns(true);
    // A file that no longer loads keeps its last values, as ReadParameterFileValues writes them
    // only on success.
    for (int s : {Index(CompareSource::File), Index(CompareSource::SecondSensor)}) {
        const int slot = FileSlot(s);
        if (session.chosen[s])
            ReadParameterFileValues(session.path[slot], &session.fileValues[slot]);
    }
    // The reads above may have changed what is held, so the note on the main panel is brought up
    // to date.
    CheckRamAgainstEeprom();
    Show();
}

void OnTake(int row, int column) {
    if (row < 0 || row >= static_cast<int>(session.shownRows.size()) || column < 0 ||
        column >= static_cast<int>(session.shownSources.size()))
        return;
    const int parameter = session.shownRows[row];
    const int source = session.shownSources[column];
    ParameterValues values;
    // ValuesOf is asked first: when it fails, values was not filled and must not be indexed.
    if (!ValuesOf(source, &values) || !values[parameter]) return;
    // Holds no value but the taken one, so BlocksWithValues changes that parameter and leaves the
    // other edits on the panels as they stand.
    ParameterValues one(kParameterRowCount);
    one[parameter] = values[parameter];
    const ParameterLayout layout = LayoutByModel();
    ShowOnPanels(layout, BlocksWithValues(one, PanelBlocksOf(layout)));
    session.note = ParameterRowsOf(layout)[parameter].key + " taken from " + kSourceNames[source] +
                   " into the panels; SEND sends it.";
    Show();
}

const CompareViewHooks kHooks = {
    .sourceToggled = OnSourceToggled,
    .differencesOnlyToggled = OnDifferencesOnly,
    .readAgain = OnReadAgain,
    .takeIntoPanels = OnTake,
};

}  // namespace

void OpenCompareView(std::initializer_list<CompareSource> sources, bool differencesOnly) {
    session.chosen = {};
    // A file source is chosen only if its path is known from an earlier choice; opening the view
    // asks for no file.
    for (CompareSource s : sources)
        if (!IsFile(Index(s)) || !session.path[FileSlot(Index(s))].empty())
            session.chosen[Index(s)] = true;
    session.differencesOnly = differencesOnly;
    session.note.clear();
    // Set before the reading below, so that each block noted shows up in the open view at once.
    heldBlocksChanged = RefreshCompareView;
    // Shown first with what is known: sensor columns may say "(not read)" until the frames have
    // come.
    ShowCompareView(panelMain, kHooks, Content());
    ReadChosenSensorColumns(false);
    Show();
}

void RefreshCompareView() {
    if (CompareViewShown()) Show();
}

int CC_BTNCompare(int panel, int control, int event) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event != EVENT_COMMIT) return 0;
    OpenCompareView({CompareSource::Panels, CompareSource::Ram, CompareSource::Eeprom}, false);
    return 0;
}
