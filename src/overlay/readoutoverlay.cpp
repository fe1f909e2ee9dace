// SPDX-License-Identifier: GPL-3.0-or-later
#include "overlay/readoutoverlay.h"

#include "platform/canvas.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolTip>

namespace zvmeasure {

namespace {
// Draws a see-through layer over a ruler: found edges, a marker with flags, a hairline and a text
// label, taken from one OverlayPicture. setPicture stores a new picture and asks for a repaint of
// the pixels that the old and the new one take; paintEvent then draws the stored picture through
// drawOverlay. area and drawOverlay must agree on those pixels, so both use lineAcross and the
// look from markerLook. A free function places tool tips beside the ruler.
constexpr TColor HairlineColor = 0x000000FF; // red: apart from the scale's black and blue
constexpr TColor MarkerColor = 0x00008000;   // dark green
constexpr TColor EdgeColor = 0x00CC00CC;     // purple: the found edges
constexpr TColor LabelBackground = 0x00FFFFFF;
constexpr TColor LabelText = 0x00000000;

QRect lineAcross(bool hRuler, int at, QSize size)
{
    return hRuler ? QRect(at, 0, 1, size.height()) : QRect(0, at, size.width(), 1);
}

// A flag at each long edge pointing at the marker, as rows from the edge inward, each two
// pixels narrower than the one before, the last one pixel wide.
void drawFlags(TCanvas &canvas, bool hRuler, int at, QSize size, int height)
{
    const int cross = hRuler ? size.height() : size.width();
    for (int row = 0; row < height; ++row) {
        // With height 5, row 0 has half 4 and is 9 pixels wide; row 4 has half 0 and is the tip.
        const int half = height - 1 - row;
        for (const int across : {row, cross - 1 - row}) {
            canvas.fillRect(hRuler ? QRect(at - half, across, 2 * half + 1, 1)
                                   : QRect(across, at - half, 1, 2 * half + 1));
        }
    }
}
} // namespace

TColor outlineFor(const QColor &background)
{
    return background.lightness() >= 128 ? TColor(0x00000000) : TColor(0x00FFFFFF);
}

void showHintBesideRuler(const TzvXYRul &ruler, QPoint pointer, const QString &text, int msecs)
{
    const QFontMetrics metrics(QToolTip::font());
    // An estimate of the hint's size, needed only above or left of the ruler, where the hint must
    // end before the frame begins.
    const QSize tip(metrics.horizontalAdvance(text) + 12, metrics.height() + 8);
    const QRect outer = ruler.window()->frameGeometry();
    // Qt puts a hint 2 right of and 16 below the point it is given.
    const QPoint shift(2, 16);
    QPoint at;
    if (ruler.hRuler()) {
        const bool below = ruler.positionH() != TPositionH::alhBottom;
        at = QPoint(pointer.x(), below ? outer.bottom() + 4 : outer.top() - 4 - tip.height());
    } else {
        const bool right = ruler.positionV() != TPositionV::alvRight;
        at = QPoint(right ? outer.right() + 4 : outer.left() - 4 - tip.width(), pointer.y());
    }
    // Taking the shift off cancels Qt's offset, so the hint's corner lands on `at`. showText wants
    // a non-const widget, hence the cast.
    QToolTip::showText(at - shift, text, const_cast<TzvXYRul *>(&ruler), QRect(), msecs);
}

QRect markerArea(bool hRuler, int at, QSize size, const MarkerLook &look)
{
    // The outline's flags are one row taller than the filled ones, so they reach look.flag pixels
    // to each side: a flag of 5 makes the area 11 wide. At zero or below only the line's own pixel
    // is left.
    const int reach = std::max(0, look.flag);
    return hRuler ? QRect(at - reach, 0, 2 * reach + 1, size.height())
                  : QRect(0, at - reach, size.width(), 2 * reach + 1);
}

void drawOverlay(TCanvas &canvas, const OverlayPicture &picture, QSize size, const TFont &font,
                 const MarkerLook &look)
{
    // Later layers cover earlier ones: edges, marker, hairline, then the label.
    if (!picture.edges.empty())
        canvas.setBrushColor(EdgeColor);
    for (const int edge : picture.edges)
        canvas.fillRect(lineAcross(picture.hRuler, edge, size));
    if (picture.marker) {
        if (look.flag > 0) {
            // The outline: the same flags one row taller, under the filled ones.
            canvas.setBrushColor(look.outline);
            drawFlags(canvas, picture.hRuler, *picture.marker, size, look.flag + 1);
            canvas.setBrushColor(MarkerColor);
            drawFlags(canvas, picture.hRuler, *picture.marker, size, look.flag);
        }
        canvas.setBrushColor(MarkerColor);
        canvas.fillRect(lineAcross(picture.hRuler, *picture.marker, size));
    }
    if (picture.hairline) {
        canvas.setBrushColor(HairlineColor);
        canvas.fillRect(lineAcross(picture.hRuler, *picture.hairline, size));
    }
    if (picture.text.isEmpty())
        return;
    const QRect box = picture.label.box;
    canvas.setBrushColor(LabelBackground);
    canvas.fillRect(box);
    canvas.setBrushClear();
    TFont textFont = font;
    textFont.setColor(LabelText);
    canvas.setFont(textFont);
    // The padding runs along the reading direction: down for a turned label, to the right
    // otherwise.
    if (picture.label.turned)
        canvas.textOutDown(box.x(), box.y() + LabelPadding, picture.text);
    else
        canvas.textOut(box.x() + LabelPadding, box.y(), picture.text);
}

} // namespace zvmeasure

using namespace zvmeasure;

ReadoutOverlay::ReadoutOverlay(TzvXYRul *ruler) : QWidget(ruler), m_ruler(ruler)
{
    setObjectName(QStringLiteral("MesslinieOverlay"));
    setAccessibleName(QStringLiteral("Messlinie"));
    setAccessibleDescription(QStringLiteral("Position des Mauszeigers auf dem Maßstab"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt paints no background here, so the ruler shows wherever the picture has nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(ruler->rect());
}

TFont ReadoutOverlay::labelFont() const
{
    return m_ruler->rulerFont();
}

QRegion ReadoutOverlay::area(const OverlayPicture &p) const
{
    QRegion r;
    if (p.hairline)
        r += lineAcross(p.hRuler, *p.hairline, size());
    if (p.marker)
        r += markerArea(p.hRuler, *p.marker, size(), markerLook());
    if (!p.text.isEmpty())
        r += p.label.box;
    for (const int edge : p.edges)
        r += lineAcross(p.hRuler, edge, size());
    return r;
}

void ReadoutOverlay::setPicture(const OverlayPicture &picture)
{
    if (picture == m_picture)
        return;
    // Worked out before m_picture is replaced: without the old area, the previous hairline and
    // label would stay on screen.
    const QRegion dirty = area(m_picture) + area(picture);
    if (picture.accessibleText != m_picture.accessibleText) {
        // The plain description is kept when a text first replaces it and comes back when the text
        // is empty again. Between two texts it is not read again, or the first text would be taken
        // for the plain one.
        if (m_picture.accessibleText.isEmpty())
            m_plainDescription = accessibleDescription();
        setAccessibleDescription(picture.accessibleText.isEmpty() ? m_plainDescription
                                                                  : picture.accessibleText);
    }
    m_picture = picture;
    update(dirty);
}

void ReadoutOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter, rect(), palette());
    drawOverlay(canvas, m_picture, size(), labelFont(), markerLook());
}

MarkerLook ReadoutOverlay::markerLook() const
{
    MarkerLook look;
    look.outline = outlineFor(zvcolor::toQColor(m_ruler->color(), palette()));
    // The look's default flag height is the length that gets scaled to the ruler's resolution.
    look.flag = zvscreen::scaledLength(look.flag, m_ruler->logicalPixelsPerInch());
    return look;
}
