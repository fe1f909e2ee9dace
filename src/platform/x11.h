// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <QMargins>
#include <qwindowdefs.h>

class QObject;

// What the X server tells beyond Qt's own view of it. Every answer is "no" on any other
// platform (offscreen tests, Wayland itself).
namespace zvx11 {

// A window manager that follows the desktop's conventions runs: it frames, places and stacks
// windows, and answers their requests late.
bool windowManagerRunning();

// The frame a window manager put around a top-level window, as it reports it
// (_NET_FRAME_EXTENTS); none where it reports nothing.
std::optional<QMargins> frameExtents(WId window);

// Asks the window manager to keep a window above another one, as it keeps a dialog above its
// main window (WM_TRANSIENT_FOR); no parent ends it. Works on a window already shown.
void setTransientFor(WId window, WId parent);

// Waits until the X server has carried out every request the program sent so far (the windows
// it hid are off the screen then).
void sync();

// Runs `run` once, when the X server next gives the keyboard focus to a window of the program:
// the window manager has made the program active then. Nothing runs once `owner` is gone.
void onNextFocusIn(QObject *owner, std::function<void()> run);

} // namespace zvx11
