// The runtime the logic runs on: one include for all of it.
#pragma once

#include "platform/combobox.h"
#include "platform/files.h"
#include "platform/graph.h"
#include "platform/popups.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "platform/timing.h"
#include "platform/ui.h"

// Initialises the runtime (application object, resource directory, signal handling).
// Returns 0 on failure. Called by the program entry before anything else.
int InitCVIRTE(int argc, char** argv);
