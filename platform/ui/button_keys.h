// A button's key: the panel file's `key` property ("H") presses the button from anywhere
// in its window, as a click does, unless a text field takes the key as typing.
#pragma once

class QWidget;

namespace lt::platform {

void AddButtonKey(QWidget* control);

}  // namespace lt::platform
