// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/session.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>

namespace zvsession {
bool isWayland(const QByteArray &sessionType, const QByteArray &waylandDisplay,
               const QStringList &screenNames)
{
    if (sessionType.trimmed().toLower() == "wayland" || !waylandDisplay.isEmpty())
        return true;
    // A program started without the session's environment (over ssh -X, from a service) still
    // sees the monitors by the names XWayland gives them.
    return std::any_of(screenNames.begin(), screenNames.end(), [](const QString &name) {
        return name.startsWith(QLatin1String("XWAYLAND"), Qt::CaseInsensitive);
    });
}

bool waylandSession()
{
    QStringList names;
    if (qGuiApp) {
        for (const QScreen *s : QGuiApplication::screens())
            names.append(s->name());
    }
    return isWayland(qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), names);
}
} // namespace zvsession
