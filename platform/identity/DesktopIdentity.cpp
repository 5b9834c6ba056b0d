#include "platform/identity/DesktopIdentity.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace desktopIdentity {

namespace {

// Qt writes its own WM_CLASS as it makes a window's surface, before the window is mapped: the class is
// replaced then, so the window manager reads only this one.
class WindowClassGiver : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated) {
            if (auto* window = qobject_cast<QWindow*>(watched); window && !window->parent()) {
                giveClass(window);
            }
        }
        return false;
    }

private:
    static void giveClass(QWindow* window) {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection) {
            return;
        }
        // Instance and class, each ended by a zero byte (ICCCM 4.1.2.5).
        const QByteArray name(windowClass);
        const QByteArray value = name + '\0' + name + '\0';
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()),
                            XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(value.size()), value.constData());
    }
};

} // namespace

void identifyEveryWindow() {
    QGuiApplication::setDesktopFileName(QLatin1String(windowClass));
    qGuiApp->installEventFilter(new WindowClassGiver(qGuiApp));
}

} // namespace desktopIdentity
