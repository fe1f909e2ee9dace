// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/colorvalue.h"

#include <QObject>
#include <QStringList>

class QWidget;

// The colour dialog as a component: it remembers the colour last chosen and its sixteen custom
// colours as the lines "ColorA=..." to "ColorP=..." (hex 0x00BBGGRR, FFFFFFFF for an unset slot).
class TColorDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(QStringList CustomColors READ customColors WRITE setCustomColors)

public:
    static constexpr int SlotCount = 16;

    TColorDialog(const QString &name, QObject *owner);

    TColor color() const { return m_color; }
    void setColor(TColor color) { m_color = color; }
    QStringList customColors() const { return m_customColors; }
    void setCustomColors(const QStringList &lines) { m_customColors = lines; }

    // Modal; true when the user confirmed. Opens with the remembered colour selected.
    bool Execute(QWidget *parent);

    // The slot values the lines give (an unset slot: -1); exposed for the settings' sake.
    static QList<qint64> slotsFromLines(const QStringList &lines);
    static QStringList linesFromSlots(const QList<qint64> &values);

private:
    TColor m_color = zvcolor::clBlack;
    QStringList m_customColors;
};
