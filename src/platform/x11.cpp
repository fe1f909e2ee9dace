// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QObject>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace zvx11 {

#if QT_CONFIG(xcb)
namespace {
// Talks to the X server over the connection Qt already holds: it reads window manager properties,
// ties a window to a parent and waits for focus. Each entry point fetches the connection anew and,
// without a usable one, answers "no" or does nothing. Queries block until their reply arrives, and
// the reply is freed with its smart pointer. The stubs for builds without xcb behave the same way.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

// Null without a QGuiApplication, on a platform other than X11, or once the connection has failed.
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
    // The 1 means "only if it exists": asking for an unknown name yields no atom instead of
    // creating one.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, quint16(std::strlen(name)), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return nullptr;
    // The length counts 32-bit units, so 4 fetches up to 16 bytes. A property of another type
    // comes back with an empty value.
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
    // One window id takes 4 bytes; a shorter or empty value counts as no window manager.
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
        // The values are unsigned, so a -1 arrives as 4294967295 and is rejected here too.
        if (v[i] > 10000)
            return std::nullopt;
    }
    // QMargins takes left, top, right, bottom: a reported 4, 5, 24, 6 becomes QMargins(4, 24, 5,
    // 6).
    return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
}

void sync()
{
    // The server handles one client's requests in order, so the answer to this harmless query
    // shows that the earlier ones are done.
    if (xcb_connection_t *c = connection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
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
    // Nothing here waits for a reply, so without the flush the request could linger in the output
    // buffer.
    xcb_flush(c);
}

namespace {
// Fires once. As a child of its owner it is destroyed with it, and the destructor takes it out of
// the filter chain.
class FocusInWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    FocusInWatch(QObject *owner, std::function<void()> run) : QObject(owner), m_run(std::move(run))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FocusInWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        if (!m_run || type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The top bit only marks an event sent by another client; masked off, 0x89 and 0x09 both
        // read as focus-in.
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        const auto *focus = static_cast<const xcb_focus_in_event_t *>(message);
        // Focus that only follows the pointer, or a grab's, is not the program made active.
        if (focus->detail > XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL ||
            focus->mode == XCB_NOTIFY_MODE_GRAB || focus->mode == XCB_NOTIFY_MODE_UNGRAB)
            return false;
        // Emptied before the call: if `run` spins an event loop, a second focus event finds
        // nothing to run. No member is touched after `run`, which may destroy the owner and this
        // object with it.
        const std::function<void()> run = std::move(m_run);
        m_run = nullptr;
        deleteLater();
        run();
        return false;
    }

private:
    std::function<void()> m_run;
};
} // namespace

void onNextFocusIn(QObject *owner, std::function<void()> run)
{
    if (connection())
        new FocusInWatch(owner, std::move(run));
}
#else
void sync()
{}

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

void onNextFocusIn(QObject *, std::function<void()>)
{}
#endif

} // namespace zvx11
