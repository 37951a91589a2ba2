/*
 * Connects the link, sensor and Connect popup layers to functions above them by assigning function
 * pointers, so those layers need not include the higher ones.
 */
#include "app/layer_hooks.h"

#include "app/settings.h"
#include "app/statistics_view.h"
#include "connect/connection_state.h"
#include "connect/handshake.h"
#include "connect/popup.h"
#include "display/display_tables.h"
#include "link/identification.h"
#include "link/link_hooks.h"
#include "link/link_state.h"
#include "panels/help_texts.h"
#include "params/parameter_set.h"

void InstallLayerHooks() {
    linkHooks.packEchoPayload = [] { PackParameterBlock(0); };
    linkHooks.portBack = ReconnectLostPort;
    linkHooks.linkStateChanged = ShowConnectionState;
    linkHooks.videoAxisStep = FillVideoAxisTable;
    // This lambda and the next read their globals when called, so a later change of firmware
    // version or settings path is seen.
    sensorFirmwareVersion = []() -> unsigned { return sensorInfo.firmwareVersion; };
    saveAcceptedSettings = [] { SaveAppSettings(settingsPath); };
    openPopupAfterNoEcho = OpenConnectPopupAfterFailure;
    InstallStatisticsView();
}
