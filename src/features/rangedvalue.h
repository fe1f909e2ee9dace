// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ranges.h"

#include <QObject>

// One whole number that several features read and the user turns, kept within its range: the
// one holder of the value, whose readers follow changed() rather than keeping copies of their
// own.
class RangedValue : public QObject
{
    Q_OBJECT

public:
    explicit RangedValue(zvsettings::Range range, QObject *parent = nullptr)
        : QObject(parent), m_range(range), m_value(range.fallback)
    {}

    int value() const { return m_value; }
    zvsettings::Range range() const { return m_range; }
    // Clamped to the range; changed() only where the value really changed.
    void setValue(int value)
    {
        value = m_range.clamp(value);
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed(value);
    }

Q_SIGNALS:
    void changed(int value);

private:
    zvsettings::Range m_range;
    int m_value;
};
