// Building panels from Designer files and making them panels of the runtime.
#pragma once

#include <QString>

class QIODevice;
class QWidget;

namespace lt::platform {

// Builds the widget tree of a Designer file, as a child of `parent` when one is given;
// nullptr (with *error) when it cannot.
QWidget* BuildPanelWidget(QIODevice* uiFile, QString* error, QWidget* parent = nullptr);
// Registers a built tree as a panel of resource `resourceId`: ids resolved, rings given
// their item values, graphs configured, user input connected to the callbacks.
int InstallPanel(QWidget* root, int parentPanel, int resourceId);

}  // namespace lt::platform
