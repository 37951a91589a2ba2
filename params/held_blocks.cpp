/*
 * Remembers the four blocks of RAM and EEPROM as optionals, an empty one meaning not known, and
 * derives the main panel's note from them. NoteHeldBlock and ForgetHeldBlocks change them and call
 * heldBlocksChanged; a target counts as known only with both its blocks. CheckRamAgainstEeprom
 * fetches a missing EEPROM copy, then updates the note and the COMPARE view.
 */
#include "params/held_blocks.h"

#include <optional>
#include <string>

#include "link/link_state.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "params/compare_session.h"
#include "params/compare_sources.h"
#include "params/parameter_compare.h"
#include "platform/runtime.h"

void (*heldBlocksChanged)() = nullptr;

namespace {

// [0] RAM, [1] EEPROM; per block, in payload form.
std::optional<ParameterBlock> held[2][2];
bool watched = false;
std::string noteText;

int Slot(uint16_t target) {
    return target == kTargetEeprom ? 1 : 0;
}

bool Known(uint16_t target) {
    return held[Slot(target)][0] && held[Slot(target)][1];
}

void Changed() {
    if (heldBlocksChanged) heldBlocksChanged();
}

// A count of 0 or -1 (not known) leaves the text empty, which hides the note.
void ShowNote() {
    const int differences = RamEepromDifferences();
    noteText.clear();
    if (differences > 0)
        noteText = "RAM differs from EEPROM: " + std::to_string(differences) +
                   (differences == 1 ? " value" : " values") + ". SEND to EEPROM keeps them.";
    SetCtrlAttribute(panelMain, MAIN_RamEepromNote, ATTR_LABEL_TEXT, noteText);
    SetCtrlAttribute(panelMain, MAIN_RamEepromNote, ATTR_VISIBLE, noteText.empty() ? 0 : 1);
}

}  // namespace

void NoteHeldBlock(uint16_t target, uint16_t block, const ParameterBlock* payload) {
    // Also keeps the indexes into held in range; frames for other targets or blocks are ignored.
    if ((target != kTargetRam && target != kTargetEeprom) || block > 1) return;
    std::optional<ParameterBlock>& slot = held[Slot(target)][block];
    if (payload)
        slot = *payload;
    else
        slot.reset();
    Changed();
}

void ForgetHeldBlocks() {
    for (auto& target : held)
        for (auto& block : target) block.reset();
    // After the resets the count is -1, so ShowNote hides the note.
    if (watched) ShowNote();  // not about this sensor any more
    Changed();
}

bool HeldBlocks(uint16_t target, LayoutBlocks* blocks) {
    if (!Known(target)) return false;
    // Both dereferences rely on the Known test above.
    blocks->para0 = *held[Slot(target)][0];
    blocks->para1 = Para1OfPayload(*held[Slot(target)][1]);
    return true;
}

int RamEepromDifferences() {
    LayoutBlocks ram, eeprom;
    if (!HeldBlocks(kTargetRam, &ram) || !HeldBlocks(kTargetEeprom, &eeprom)) return -1;
    return CountDifferingRows(
        CompareParameterValues(LayoutByModel(), {ValuesOfBlocks(ram), ValuesOfBlocks(eeprom)}));
}

const char* RamEepromNoteText() {
    return noteText.c_str();
}

void WatchRamAgainstEeprom(bool on) {
    watched = on;
}

bool RamAgainstEepromWatched() {
    return watched;
}

void CheckRamAgainstEeprom() {
    if (!watched) return;
    // Without RAM there is nothing to compare, so EEPROM is not read. If the read fails, EEPROM
    // stays unknown and the note stays hidden.
    if (Known(kTargetRam) && !Known(kTargetEeprom)) {
        LayoutBlocks eeprom;
        // Quietly: the status line keeps what the operation that asked said.
        ReadSensorBlocks(kTargetEeprom, &eeprom, true);  // noted block by block
    }
    ShowNote();
    RefreshCompareView();
}

int CC_BTNRamEepromNote(int /*panel*/, int /*control*/, int event) {
    if (event != EVENT_COMMIT) return 0;
    OpenCompareView({CompareSource::Ram, CompareSource::Eeprom}, true);
    return 0;
}
