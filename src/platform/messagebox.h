// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QPoint>

namespace zvmessage {

// Qt lays a message box out in pixels of 96 ppi: its text wraps at a width of 500 pixels and its
// icon is 32 pixels high at any resolution, so at 192 ppi a doubled font wraps twice as often
// beside an icon half as large. This gives the box the proportions it has at 96 ppi, scaled by the
// resolution / 96, its text no wider than half the monitor's width. Unchanged at 96.
void fitToResolution(QMessageBox &box, int logicalPixelsPerInch, int monitorWidth);

} // namespace zvmessage

// A message box in the middle of the monitor that holds a point (the ruler's origin), sized for
// that monitor's resolution: a message opens where the ruler stands, not over a parent or on the
// primary monitor.
class PlacedMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    PlacedMessageBox(Icon icon, const QString &title, const QString &text, StandardButtons buttons,
                     QWidget *parent, QPoint anchor);

protected:
    // Qt gives the box its size here: it is placed once that is known, before it is on screen.
    void showEvent(QShowEvent *event) override;

private:
    QPoint m_anchor;
};
