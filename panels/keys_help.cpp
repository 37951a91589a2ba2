/*
 * Holds the F1 list of keys as one string and shows it in a message popup titled Keys. The text
 * only describes the keys, so a change to how a key is handled needs an edit here too.
 */
#include "panels/keys_help.h"

#include "platform/runtime.h"

// The header's extern declaration, included above, gives this constant external linkage; a const
// at namespace scope would otherwise be visible in this file only.
const char* const kKeysHelpText =
    "KEYS:\n"
    "F1: this list of keys.\n"
    "H: HOLD on / off. The graphs stand still to be read while\n"
    "RUN, VIDEO or DATA go on; released, they show the newest data.\n"
    "\n"
    "On a graph (C and T: the graph under the pointer;\n"
    "Escape: the graph last clicked or zoomed):\n"
    "C: two measuring cursors on / off; drag a cursor to move it.\n"
    "The readout shows x and y at each cursor and dx, dy between them.\n"
    "T: the cursors read the next trace.\n"
    "Mouse wheel: zoom the axis under the pointer (in the plot: x).\n"
    "Ctrl + mouse wheel: zoom both axes.\n"
    "Drag: move the view.  Shift + drag: zoom to the box.\n"
    "Escape or double click: back to the automatic ranges.\n"
    "Ctrl+S: save the graph as PNG picture or its data as CSV.\n"
    "\n"
    "Ctrl+Shift+S: save the whole window as PNG picture.\n"
    "Ctrl+O: OPEN RECORDING... of the RECORDER or STATISTICS panel shown.\n"
    "Ctrl+D: COMPARE the parameters of the panels, RAM, EEPROM and files.\n"
    "Right click on a control: its help; Escape closes it.\n"
    "Tab / Shift+Tab: next / previous control.\n"
    "CONNECT popup: Enter tries to connect, Escape discards.";

int ShowKeysHelp() {
    MessagePopup("Keys", kKeysHelpText);
    return 1;
}
