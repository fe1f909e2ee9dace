// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/randr.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#endif

namespace zvrandr {

#if QT_CONFIG(xcb)
namespace {
// xcb allocates replies with malloc and leaves them to the caller, so they are released with
// free(), not delete.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// One zero side makes the whole size empty: 520 by 0 gives QSizeF(). Inside the callers' optional
// this still counts as found, unlike nullopt.
QSizeF reported(quint32 width, quint32 height)
{
    return width > 0 && height > 0 ? QSizeF(width, height) : QSizeF();
}

// Qt names a screen after its RandR monitor where the server has monitors (RandR 1.5).
std::optional<QSizeF> monitorSize(xcb_connection_t *c, xcb_window_t root, const QString &name)
{
    // The 1 asks for active monitors only. Request and reply stand in one expression, so this
    // waits for the server; a failed request gives a null reply.
    const Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!monitors)
        return std::nullopt;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem;
         xcb_randr_monitor_info_next(&it)) {
        // The monitor's name arrives as an atom, so its text costs another round trip for each
        // monitor looked at.
        const Reply<xcb_get_atom_name_reply_t> atom(
            xcb_get_atom_name_reply(c, xcb_get_atom_name(c, it.data->name), nullptr));
        if (!atom)
            continue;
        // The text is not null-terminated; its length has to come from the reply.
        const QString atomName = QString::fromLatin1(xcb_get_atom_name_name(atom.get()),
                                                     xcb_get_atom_name_name_length(atom.get()));
        if (atomName.simplified() == name)
            return reported(it.data->width_in_millimeters, it.data->height_in_millimeters);
    }
    return std::nullopt;
}

// Without monitors Qt names a screen after its output (RandR 1.2).
std::optional<QSizeF> outputSize(xcb_connection_t *c, xcb_window_t root, const QString &name)
{
    // The "current" request returns what the server already knows, without the slow probing of the
    // hardware for changes.
    const Reply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, root), nullptr));
    if (!resources)
        return std::nullopt;
    const xcb_randr_output_t *outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        const Reply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr));
        if (!info)
            continue;
        const QString outputName = QString::fromUtf8(
            reinterpret_cast<const char *>(xcb_randr_get_output_info_name(info.get())),
            xcb_randr_get_output_info_name_length(info.get()));
        if (outputName.simplified() == name)
            return reported(info->mm_width, info->mm_height);
    }
    return std::nullopt;
}
} // namespace

// Goes through the X screens' roots and stops at the first monitor or output of that name.
QSizeF reportedSize(const QString &name)
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The interface is null when Qt does not run on X11. The connection is Qt's own and must not
    // be closed here.
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c))
        return {};
    // xcb caches this answer and owns it, hence no Reply around it. Sending a request of an
    // extension the server lacks would break the connection Qt uses.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(c, &xcb_randr_id);
    if (!extension || !extension->present)
        return {};
    // Tells the server which version this client speaks, which RandR expects before other
    // requests.
    const Reply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        c, xcb_randr_query_version(c, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION), nullptr));
    if (!version)
        return {};
    // 1.4 has no monitors; 1.5 and 2.0 do.
    const bool hasMonitors =
        version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5);
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem;
         xcb_screen_next(&roots)) {
        const xcb_window_t root = roots.data->root;
        if (hasMonitors) {
            // Tests whether the name was found, not whether the size is usable: a monitor
            // reporting 0 mm ends the search with an empty size, and the outputs are not asked.
            if (const std::optional<QSizeF> size = monitorSize(c, root, name))
                return *size;
        }
        if (const std::optional<QSizeF> size = outputSize(c, root, name))
            return *size;
    }
    return {};
}
#else
QSizeF reportedSize(const QString &)
{
    return {};
}
#endif

} // namespace zvrandr
