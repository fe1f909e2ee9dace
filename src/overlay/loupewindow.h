// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

// What the loupe shows, worked out before it is drawn.
struct LoupeView
{
    QImage pixels;  // the area around the centre pixel, as read
    int factor = 8; // each pixel becomes factor x factor
    QPoint centre;  // the pointer's pixel in `pixels`
    bool horizontal = true;
    std::vector<int> edges;    // the found edges: boundaries along the scan line, in `pixels`
    std::vector<QRect> hidden; // the program's own windows, in `pixels`: never shown as content
};

// A small window beside the pointer that shows the pixels around it magnified, nearest
// neighbour; it takes no input and no focus.
class LoupeWindow : public QWidget
{
    Q_OBJECT

public:
    LoupeWindow();

    void setView(LoupeView view);
    const LoupeView &view() const { return m_view; }
    // The reading shown under the magnified pixels, so that the live value is near the pointer.
    void setReading(const QString &reading);
    const QString &reading() const { return m_reading; }
    // The colour of a pixel the loupe does not show: the program's own, or off every monitor.
    static constexpr QRgb HiddenColour = 0xFF7F7F7F;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LoupeView m_view;
    QImage m_shown;
    QString m_reading;
};
