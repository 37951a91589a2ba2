/*
 * Counts mode starts against ends; a surplus end leaves zero.
 */
#include "display/mode_running.h"

namespace {

int modesRunning = 0;

}  // namespace

void ModeBegins() {
    ++modesRunning;
}

void ModeEnds() {
    if (modesRunning > 0) --modesRunning;
}

bool ModeRunning() {
    return modesRunning > 0;
}
