#include "platform/ui/display_requests.h"

#include <QGuiApplication>

#if defined(LT_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

void lt::platform::SendDisplayRequests() {
#if defined(LT_HAVE_XCB) && QT_CONFIG(xcb)
    // The offscreen platform has this interface too, without a connection.
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection()) xcb_flush(x11->connection());
#endif
}
