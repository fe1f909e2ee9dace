// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWheelEvent>

// The wheel's whole notches, turned by a window's wheel events: a touchpad's small steps add up
// to one.
class WheelNotches
{
public:
    int take(const QWheelEvent &event)
    {
        m_rest += event.angleDelta().y();
        const int notches = m_rest / QWheelEvent::DefaultDeltasPerStep;
        m_rest -= notches * QWheelEvent::DefaultDeltasPerStep;
        return notches;
    }

private:
    int m_rest = 0;
};
