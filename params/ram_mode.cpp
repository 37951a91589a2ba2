/*
 * Remembers one PARA1 word as a copy, so later edits leave it unchanged.
 */
#include "params/ram_mode.h"

#include "params/parameter_set.h"

namespace {

int ramMode = -1;

}  // namespace

int RamRs232Mode() {
    return ramMode;
}

void NoteRamRs232Mode() {
    ramMode = Para1Of(LayoutByModel()).word[para1::kRs232Mode];
}
