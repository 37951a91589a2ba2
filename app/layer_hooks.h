// The hooks through which a lower layer asks a higher one (link/link_hooks.h, the help
// texts, the Connect popup): the program fills them in once, before any callback runs.
#pragma once

void InstallLayerHooks();
