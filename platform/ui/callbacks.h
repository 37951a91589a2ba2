// Delivery of user events to the logic's callbacks.
#pragma once

class QWidget;

namespace lt::platform {

// Calls the callback named by the control's `callback` property (nothing when it names
// no registered function).
void DeliverControlEvent(QWidget* control, int event);
// Calls the panel's own callback (control 0).
void DeliverPanelEvent(int panel, int event);
// Number of callbacks running (nested ones included).
int CallbackDepth();

// Maps the control's user input to event numbers and sends them to its callback.
void ConnectControlEvents(QWidget* control);
// The close button of a top-level panel goes to its callback instead of closing it.
void WatchPanelClose(QWidget* root);
// Closes the first top-level panel the way its close button does.
void CloseMainPanel();
// True once QuitUserInterface was called and the program is on its way out.
bool QuitAsked();
// True once a termination signal began the orderly end: nobody is there to answer a
// popup, whose text then goes to standard error.
bool EndingOnSignal();

}  // namespace lt::platform
