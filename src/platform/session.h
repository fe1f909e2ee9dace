// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

namespace zvsession {
// Whether the desktop is a Wayland session, although the program itself may run on X11 through
// XWayland: the session type, a Wayland display, or XWayland's names for the monitors say so.
bool isWayland(const QByteArray &sessionType, const QByteArray &waylandDisplay,
               const QStringList &screenNames);
// The same for this process: its environment and the screens Qt sees.
bool waylandSession();
} // namespace zvsession
