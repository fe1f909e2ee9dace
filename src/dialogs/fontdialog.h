// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/fontvalue.h"

#include <QObject>

class QWidget;

// The font dialog as a component: Qt's font chooser (face, style, size, strike-out, underline)
// plus a colour choice for the text, which Qt's own dialog lacks.
class TFontDialog : public QObject
{
    Q_OBJECT

public:
    TFontDialog(const QString &name, int pixelsPerInch, QObject *owner);

    TFont font() const { return m_font; }
    void setFont(const TFont &font) { m_font = font; }

    // Modal; true when the user confirmed, with font() holding the choice.
    bool Execute(QWidget *parent);

    // The sixteen colours offered for the text, with their German names.
    struct NamedColor
    {
        const char *name;
        TColor color;
    };
    static const NamedColor *textColors(int *count);

private:
    TFont m_font;
};
