// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace zvx11 {

#if QT_CONFIG(xcb)
namespace {
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

xcb_connection_t *connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// A property of a window; none where the atom or the property does not exist.
PropertyReply property(xcb_connection_t *c, xcb_window_t window, const char *name, xcb_atom_t type,
                       quint32 length)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(std::strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return nullptr;
    return PropertyReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom->atom, type, 0, length), nullptr));
}
} // namespace

bool windowManagerRunning()
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const PropertyReply wm = property(c, root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW, 1);
    return wm && xcb_get_property_value_length(wm.get()) >= 4;
}

std::optional<QMargins> frameExtents(WId window)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return std::nullopt;
    const PropertyReply extents =
        property(c, xcb_window_t(window), "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL, 4);
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) < 16)
        return std::nullopt;
    const auto *v = static_cast<const quint32 *>(xcb_get_property_value(extents.get()));
    // Left, right, top, bottom; a frame is a few pixels, anything else is no frame.
    for (int i = 0; i < 4; ++i) {
        if (v[i] > 10000)
            return std::nullopt;
    }
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void setTransientFor(WId window, WId parent)
{
    xcb_connection_t *c = connection();
    if (!c || !window)
        return;
    if (parent) {
        const auto p = xcb_window_t(parent);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window),
                            XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &p);
    } else {
        xcb_delete_property(c, xcb_window_t(window), XCB_ATOM_WM_TRANSIENT_FOR);
    }
    xcb_flush(c);
}
#else
bool windowManagerRunning()
{
    return false;
}

std::optional<QMargins> frameExtents(WId)
{
    return std::nullopt;
}

void setTransientFor(WId, WId)
{}
#endif

} // namespace zvx11
