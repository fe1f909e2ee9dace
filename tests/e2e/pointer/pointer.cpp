// SPDX-License-Identifier: GPL-3.0-or-later
// Moves the pointer and presses keys of a headless mutter through its remote-desktop interface
// on the session bus, as a person at the compositor would: xdotool reaches only XWayland's own
// pointer, which does not go over native Wayland windows. One command a line on standard input,
// each answered with "ok" or "error ..." on standard output:
//   move X Y            the pointer to (X, Y) of the desktop
//   key KEYSYM...       presses the keys in order and lets them go in reverse (X keysyms, hex)
//   down, up            presses or lets go the left button
#include <cstdio>
#include <iostream>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <string>

namespace {
const QString Service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
// The left button, as evdev numbers it.
constexpr int LeftButton = 0x110;
// Narrower than any monitor; enough of them to cross a desktop 9000 pixels wide.
constexpr int HomeStep = 1000;
constexpr int HomeSteps = 9;

bool ok(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::printf("error %s\n", qPrintable(reply.errorMessage()));
        std::fflush(stdout);
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusInterface desktop(Service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                           QStringLiteral("org.gnome.Mutter.RemoteDesktop"), bus);
    const QDBusReply<QDBusObjectPath> created = desktop.call(QStringLiteral("CreateSession"));
    if (!created.isValid()) {
        std::printf("error %s\n", qPrintable(created.error().message()));
        return 1;
    }
    QDBusInterface session(Service, created.value().path(),
                           QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session"), bus);
    if (!ok(session.call(QStringLiteral("Start"))))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        bool done = true;
        if (words.value(0) == QLatin1String("move") && words.size() == 3) {
            // Relative motion is all there is without a screen cast. A motion that would leave
            // the desktop stops at the edge of the monitor it started on, so the pointer goes
            // home in steps narrower than a monitor: left onto the leftmost monitor, then into
            // its top-left corner. From there a motion reaches the point it ends on, on another
            // monitor too (measured under gnome-shell 43: not the top rows of the right one).
            for (int i = 0; i < HomeSteps && done; ++i)
                done = ok(session.call(QStringLiteral("NotifyPointerMotionRelative"),
                                       -double(HomeStep), 0.0));
            done = done &&
                   ok(session.call(QStringLiteral("NotifyPointerMotionRelative"), -100000.0,
                                   -100000.0)) &&
                   ok(session.call(QStringLiteral("NotifyPointerMotionRelative"),
                                   words[1].toDouble(), words[2].toDouble()));
        } else if (words.value(0) == QLatin1String("key") && words.size() > 1) {
            QList<uint> keys;
            for (const QString &w : words.mid(1))
                keys.append(w.toUInt(nullptr, 16));
            for (const uint k : keys)
                done = done && ok(session.call(QStringLiteral("NotifyKeyboardKeysym"), k, true));
            for (auto k = keys.rbegin(); k != keys.rend(); ++k)
                done = done && ok(session.call(QStringLiteral("NotifyKeyboardKeysym"), *k, false));
        } else if ((words.value(0) == QLatin1String("down") ||
                    words.value(0) == QLatin1String("up")) &&
                   words.size() == 1) {
            done = ok(session.call(QStringLiteral("NotifyPointerButton"), LeftButton,
                                   words[0] == QLatin1String("down")));
        } else {
            std::printf("error unknown command\n");
            done = false;
        }
        if (done)
            std::printf("ok\n");
        std::fflush(stdout);
    }
    session.call(QStringLiteral("Stop"));
    return 0;
}
