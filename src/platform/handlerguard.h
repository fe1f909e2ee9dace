// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/errors.h"

#include <exception>
#include <utility>

// Wraps an event handler for a signal connection so that what it throws is reported there, in
// the application's error box. Qt's Gui and Widgets libraries are built without exception
// support: an exception unwinding through them to QApplication::notify skips their clean-ups
// (each failed click leaked its copied mouse event and a guard), so it must not leave the slot.
template <typename Handler> auto reportingErrors(Handler handler)
{
    return [handler = std::move(handler)]() { runReporting(handler); };
}
