// A window's panel that scrolls when its screen is smaller than the panel's layout needs
// (a large scale factor on a small screen): the controls, as laid out, sit in a scroll
// area that fills the window. Nothing scrolls while the window is large enough, and
// places in the panel stay those of its layout.
#pragma once

class QWidget;

namespace lt::platform {

// Moves the content of a window panel `root` laid out by a box layout into a scroll area
// that fills it: the layout's items, the free children over them. Other panels keep their
// content where it is.
void PutPanelInScrollArea(QWidget* root);
// Where the panel's controls and the panels shown on it live, and the origin of the
// places in the panel: the scroll area's content, or the root itself.
QWidget* PanelContent(const QWidget* root);

}  // namespace lt::platform
