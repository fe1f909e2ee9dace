// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/colorvalue.h"

#include <QGuiApplication>
#include <QPalette>

namespace zvcolor {

namespace {
QColor systemColor(int index, const QPalette &p)
{
    switch (index) {
    case 1: // desktop
    case 2: // active caption
        return p.color(QPalette::Highlight);
    case 5: // window
        return p.color(QPalette::Base);
    case 6:  // window frame
    case 7:  // menu text
    case 8:  // window text
    case 18: // button text
        return p.color(QPalette::Text);
    case 9:  // caption text
    case 14: // highlight text
        return p.color(QPalette::HighlightedText);
    case 13: // highlight
        return p.color(QPalette::Highlight);
    case 15: // button face
    case 4:  // menu
        return p.color(QPalette::Button);
    case 16: // button shadow
        return p.color(QPalette::Dark);
    case 17: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 21: // 3D dark shadow
        return p.color(QPalette::Shadow);
    case 22: // 3D light
        return p.color(QPalette::Midlight);
    case 23: // info text
        return p.color(QPalette::ToolTipText);
    case 24: // info background
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}
} // namespace

QColor toQColor(TColor c)
{
    return toQColor(c, QGuiApplication::palette());
}

QColor toQColor(TColor c, const QPalette &palette)
{
    if (isSystemColor(c))
        return systemColor(c & 0xFF, palette);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor fromQColor(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace zvcolor
