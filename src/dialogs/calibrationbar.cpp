// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/calibrationbar.h"

#include "platform/screen.h"

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// Draws a measuring bar in an area of fixed size and lets the mouse and the arrow keys move its
// right end. User input goes through edit(), which clamps by way of setLength() and signals only
// if the length really changed. The owner calls setLength() and setScale(), which stay silent, so
// it can answer a signal with a new length without starting a loop. Painting reads the stored
// length and scale afresh each time.
struct BarKey
{
    int key;
    int step;
};
// Shift makes each step ten times as long.
constexpr BarKey BarKeys[] = {{Qt::Key_Right, 1}, {Qt::Key_Left, -1}};
constexpr int ShiftFactor = 10;

// Lengths at 96 pixels per inch.
constexpr int BarInset = 4;     // the bar's fill stands this far inside its area
constexpr int NumberOffset = 2; // a tick's number stands this far right of it
// How far each tick level reaches into the bar, in percent of its height.
constexpr int TickReach[] = {60, 45, 35, 25};
constexpr int NumberHeightPercent = 40;
} // namespace

CalibrationBar::CalibrationBar(int ppi, int width, QWidget *parent)
    : QWidget(parent), m_margin(zvscreen::scaledLength(Margin, ppi)),
      m_thickness(zvscreen::scaledLength(Thickness, ppi)),
      m_handleWidth(zvscreen::scaledLength(HandleWidth, ppi)),
      m_grabDistance(zvscreen::scaledLength(GrabDistance, ppi)),
      m_inset(zvscreen::scaledLength(BarInset, ppi))
{
    setObjectName(QStringLiteral("Balken"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The lower bound leaves room for MinLength between the two margins, so maxLength() does not
    // fall below it even for a very small requested width.
    setFixedSize(std::max(width, 2 * m_margin + MinLength), m_thickness);
}

void CalibrationBar::setLength(int length)
{
    length = std::clamp(length, MinLength, std::max(MinLength, maxLength()));
    if (length == m_length)
        return;
    m_length = length;
    update();
}

void CalibrationBar::setScale(zvcalib::Reference reference, int count)
{
    if (reference == m_reference && count == m_count)
        return;
    m_reference = reference;
    m_count = count;
    update();
}

void CalibrationBar::edit(int length)
{
    // The comparison comes after clamping: a drag beyond the longest length leaves the bar there
    // and sends no further signals.
    const int before = m_length;
    setLength(length);
    if (m_length != before)
        Q_EMIT lengthEdited(m_length);
}

void CalibrationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRect bar(m_margin, m_inset, m_length, m_thickness - 2 * m_inset);
    p.fillRect(bar, QColor(255, 255, 128));
    paintTicks(p, bar);
    // The start as a one-pixel line exactly where the bar starts; the end in the middle of
    // its handle, on the bar's last pixel.
    p.fillRect(QRect(m_margin, 0, 1, m_thickness), Qt::black);
    // With a margin of 12 and a length of 100, endX() is 112 and the last pixel 111; a handle 7
    // wide then covers 108 to 114, with 111 in its middle.
    const int end = endX() - 1;
    const QRect handle(end - m_handleWidth / 2, 0, m_handleWidth, m_thickness);
    p.fillRect(handle, palette().highlight());
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(handle.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(end, 0, 1, m_thickness), Qt::black);
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight(), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CalibrationBar::paintTicks(QPainter &p, QRect bar)
{
    const QList<zvcalib::BarTick> ticks = zvcalib::barTicks(m_reference, m_count, m_length);
    QFont numberFont = font();
    numberFont.setPixelSize(std::max(1, bar.height() * NumberHeightPercent / 100));
    p.setFont(numberFont);
    p.setPen(Qt::black);
    const QFontMetrics metrics(numberFont);
    const int numberOffset = std::max(1, m_inset * NumberOffset / BarInset);
    // A number needs room up to the next whole unit or the handle.
    int room = m_length - m_handleWidth;
    // From right to left, so that `room` already holds the position of the next whole unit when a
    // number is measured.
    for (qsizetype i = ticks.size() - 1; i >= 0; --i) {
        const zvcalib::BarTick &t = ticks[i];
        if (t.x <= 0 || t.x >= m_length)
            continue;
        // A bar 28 high gives whole units 28 * 60 / 100 = 16 pixels and the finest level 7. The
        // clamp keeps the level inside the table.
        const int reach = bar.height() * TickReach[std::clamp(t.level, 0, 3)] / 100;
        p.fillRect(QRect(bar.left() + t.x, bar.top(), 1, reach), Qt::black);
        if (t.level != 0)
            continue;
        const QString number = QString::number(t.number);
        if (t.x + numberOffset + metrics.horizontalAdvance(number) < room)
            p.drawText(bar.left() + t.x + numberOffset, bar.bottom() - metrics.descent(), number);
        room = t.x;
    }
}

void CalibrationBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    // At 96 pixels per inch with the end at 112, a press at 115 keeps an offset of 3 and the
    // length stays. A press at 62 is too far off: the offset is 0 and the end jumps to the
    // pointer.
    m_grab = std::abs(x - endX()) <= m_grabDistance ? x - endX() : 0;
    edit(x - *m_grab - m_margin);
}

void CalibrationBar::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_grab && event->buttons().testFlag(Qt::LeftButton))
        edit(x - *m_grab - m_margin);
    // Checked after the edit, so it compares with the end's new position. Mouse tracking brings
    // moves without a button here too.
    setCursor(m_grab || std::abs(x - endX()) <= m_grabDistance ? Qt::SizeHorCursor
                                                               : Qt::ArrowCursor);
}

void CalibrationBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_grab.reset();
}

void CalibrationBar::keyPressEvent(QKeyEvent *event)
{
    // Arrow keys may carry the keypad modifier, which must not count as a foreign one.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    for (const BarKey &k : BarKeys) {
        if (event->key() == k.key && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            edit(m_length + k.step * (mods == Qt::ShiftModifier ? ShiftFactor : 1));
            return;
        }
    }
    // Other keys go to the base class, which ignores them, so that the dialog still gets Escape
    // and Enter.
    QWidget::keyPressEvent(event);
}
