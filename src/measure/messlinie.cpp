// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/messlinie.h"

#include "platform/canvas.h"
#include "platform/screen.h"
#include "ruler/scale.h"
#include "ruler/zvxyrul.h"

#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace zvmeasure {

namespace {
// Shows a live reading on a ruler: a hairline at the pointer, an optional marker, found edges and
// a label with the value. TMesslinie polls the pointer, builds an OverlayPicture in pictureAt()
// and hands it to TReadoutOverlay, a child widget of the ruler that repaints only what changed.
// Polling slows down while the pointer rests and returns to the short interval when something
// moves. Outside setActive(true) no timer or event filter is at work. The free functions do the
// drawing on a TCanvas and need nothing but their arguments.
constexpr TColor HairlineColor = 0x000000FF; // red: apart from the scale's black and blue
constexpr TColor MarkerColor = 0x00008000;   // dark green
constexpr TColor EdgeColor = 0x00CC00CC;     // purple: the found edges
constexpr TColor LabelBackground = 0x00FFFFFF;
constexpr TColor LabelText = 0x00000000;

// The line crosses the ruler at right angles to its axis: at 120 on a horizontal ruler of 400 by
// 60 it is one pixel wide and 60 high.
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
        // With a height of 3 the rows reach 2, 1 and 0 pixels to each side, so they are 5, 3 and 1
        // wide. The second value of the inner loop mirrors the row at the opposite edge.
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
    // lightness() runs from 0 to 255, so 128 splits it in the middle: black on light backgrounds,
    // white on dark ones.
    return background.lightness() >= 128 ? TColor(0x00000000) : TColor(0x00FFFFFF);
}

void showHintBesideRuler(const TzvXYRul &ruler, QPoint pointer, const QString &text, int msecs)
{
    const QFontMetrics metrics(QToolTip::font());
    // An estimate of the hint's size, with an allowance for its frame. It matters only above or
    // left of the ruler, where the hint must end 4 pixels before the window instead of starting
    // there.
    const QSize tip(metrics.horizontalAdvance(text) + 12, metrics.height() + 8);
    const QRect outer = ruler.window()->frameGeometry();
    // Qt puts a hint 2 right of and 16 below the point it is given.
    const QPoint shift(2, 16);
    QPoint at;
    // The hint goes below a horizontal ruler and to the right of a vertical one, unless the ruler
    // is aligned to that very side; then it takes the opposite one.
    if (ruler.hRuler()) {
        const bool below = ruler.positionH() != TPositionH::alhBottom;
        at = QPoint(pointer.x(), below ? outer.bottom() + 4 : outer.top() - 4 - tip.height());
    } else {
        const bool right = ruler.positionV() != TPositionV::alvRight;
        at = QPoint(right ? outer.right() + 4 : outer.left() - 4 - tip.width(), pointer.y());
    }
    // Subtracting the shift cancels Qt's own offset: for a hint at x 500, 498 is passed on.
    // showText() wants a widget that isn't const, hence the cast.
    QToolTip::showText(at - shift, text, const_cast<TzvXYRul *>(&ruler), QRect(), msecs);
}

QRect markerArea(bool hRuler, int at, QSize size, const MarkerLook &look)
{
    // Must cover the outline as well as the filled flags. The outline has flag + 1 rows, so with a
    // flag of 4 its widest row reaches 4 pixels to each side, 9 in all, just as computed here.
    const int reach = std::max(0, look.flag);
    return hRuler ? QRect(at - reach, 0, 2 * reach + 1, size.height())
                  : QRect(0, at - reach, size.width(), 2 * reach + 1);
}

void drawOverlay(TCanvas &canvas, const OverlayPicture &picture, QSize size, const TFont &font,
                 const MarkerLook &look)
{
    // Later steps cover earlier ones: edges lie lowest, then the marker, the hairline and the
    // label on top.
    if (!picture.edges.empty())
        canvas.setBrushColor(EdgeColor);
    for (const int edge : picture.edges)
        canvas.fillRect(lineAcross(picture.hRuler, edge, size));
    if (picture.marker) {
        if (look.flag > 0) {
            // The outline: the same flags one row taller, under the filled ones.
            canvas.setBrushColor(look.outline);
            // One more row makes each outline row a pixel wider on both sides than the filled row
            // over it, and adds the tip.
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
    // The box is already filled, so the text is written without a background of its own.
    canvas.setBrushClear();
    TFont textFont = font;
    textFont.setColor(LabelText);
    canvas.setFont(textFont);
    // The padding runs along the reading direction: downwards for turned text, to the right
    // otherwise.
    if (picture.label.turned)
        canvas.textOutDown(box.x(), box.y() + LabelPadding, picture.text);
    else
        canvas.textOut(box.x() + LabelPadding, box.y(), picture.text);
}

} // namespace zvmeasure

using namespace zvmeasure;

TReadoutOverlay::TReadoutOverlay(TzvXYRul *ruler) : QWidget(ruler), m_ruler(ruler)
{
    setObjectName(QStringLiteral("MesslinieOverlay"));
    // The overlay covers the whole ruler, so mouse events have to pass through to it, and without
    // a system background the scale shows from underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(ruler->rect());
}

TFont TReadoutOverlay::labelFont() const
{
    return m_ruler->rulerFont();
}

// Has to name every place drawOverlay() paints. Anything added there but not here would leave old
// pixels behind, since setPicture() repaints just this region.
QRegion TReadoutOverlay::area(const OverlayPicture &p) const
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

void TReadoutOverlay::setPicture(const OverlayPicture &picture)
{
    if (picture == m_picture)
        return;
    // Taken before m_picture is replaced: the old area needs erasing and the new one drawing.
    const QRegion dirty = area(m_picture) + area(picture);
    if (picture.accessibleText != m_picture.accessibleText) {
        // The widget's own description is saved only on the way from no spoken text to some;
        // saving it later would store a reading in its place. It comes back once the spoken text
        // is empty again.
        if (m_picture.accessibleText.isEmpty())
            m_plainDescription = accessibleDescription();
        setAccessibleDescription(picture.accessibleText.isEmpty() ? m_plainDescription
                                                                  : picture.accessibleText);
    }
    m_picture = picture;
    update(dirty);
}

void TReadoutOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPainterCanvas canvas(painter, rect(), palette());
    drawOverlay(canvas, m_picture, size(), labelFont(), markerLook());
}

MarkerLook TReadoutOverlay::markerLook() const
{
    // Both area() and paintEvent() ask here, so the region repainted and the flags drawn use the
    // same scaled size.
    MarkerLook look;
    look.outline = outlineFor(zvcolor::toQColor(m_ruler->color(), palette()));
    look.flag = zvscreen::scaledLength(look.flag, m_ruler->logicalPixelsPerInch());
    return look;
}

TMesslinie::TMesslinie(TzvXYRul *ruler, QObject *parent)
    : QObject(parent), m_ruler(ruler), m_overlay(new TReadoutOverlay(ruler)),
      m_pointer([] { return QCursor::pos(); })
{
    // The overlay belongs to the ruler as its child widget and stays hidden until setActive(true).
    m_overlay->hide();
    m_poll.setInterval(MovingInterval);
    connect(&m_poll, &QTimer::timeout, this, &TMesslinie::poll);
    // A new unit or offset reads differently under a resting pointer: at once, not at the next
    // look.
    connect(m_ruler, &TzvXYRul::scaleChanged, this, &TMesslinie::update);
}

void TMesslinie::setActive(bool active)
{
    if (active == m_active)
        return;
    // Set before update() is called below, which does nothing while the flag is off.
    m_active = active;
    // Off, nothing watches the pointer: no timer, no tracking, no filter.
    m_ruler->setMouseTracking(active);
    if (active) {
        m_ruler->installEventFilter(this);
        // The window is watched too, because moving it shifts the ruler under a resting pointer.
        m_ruler->window()->installEventFilter(this);
        // No filter was listening while inactive, so the ruler may have been resized since.
        m_overlay->setGeometry(m_ruler->rect());
        m_overlay->raise();
        m_overlay->show();
        m_lastLocal.reset();
        update();
    } else {
        m_ruler->removeEventFilter(this);
        m_ruler->window()->removeEventFilter(this);
        m_poll.stop();
        // The marker doesn't outlast switching off. The empty picture also restores the overlay's
        // plain description, and the empty reading tells listeners that there is none now.
        m_marker.reset();
        m_overlay->setPicture({});
        m_overlay->hide();
        Q_EMIT readingChanged(QString());
    }
}

OverlayPicture TMesslinie::pictureAt(QPoint rulerLocal) const
{
    const zvscale::Scale scale = m_ruler->scale();
    const int at = projectOntoAxis(scale.hRuler, rulerLocal);
    OverlayPicture p;
    p.hRuler = scale.hRuler;
    p.hairline = at;
    p.marker = m_marker;
    // With a marker set, the reading is the distance from it to the pointer; without one, the
    // position on the scale.
    p.text = (m_marker ? distance(scale, *m_marker, at) : readAt(scale, at)).text();
    // An edge source that finds something replaces the text, so this has to come before the label
    // is measured below.
    if (m_edgeSource) {
        if (std::optional<EdgeReadout> found =
                m_edgeSource(m_ruler->mapToGlobal(rulerLocal), scale, m_marker)) {
            p.edges = std::move(found->edges);
            p.text = found->text;
            p.accessibleText = found->accessibleText;
        }
    }

    const QFontMetrics metrics(m_overlay->labelFont().toQFont());
    LabelInput in;
    in.scale = scale;
    in.cellHeight = metrics.height();
    in.textSize = QSize(metrics.horizontalAdvance(p.text), metrics.height());
    in.hairline = at;
    // Only a vertical label looks where the numbers stand.
    if (!scale.hRuler) {
        const TFont &font = m_ruler->rulerFont();
        // Laying out the scale is repeated only when the scale or the font differs from the stored
        // one, not at each poll.
        if (!m_rulerLayout || m_rulerLayout->scale != scale || m_rulerLayout->font != font) {
            zvscale::FontTextMetrics rulerMetrics(font);
            m_rulerLayout = RulerLayout{scale, font, zvscale::layoutScale(scale, rulerMetrics)};
        }
        in.layout = &m_rulerLayout->layout;
    }
    p.label = placeLabel(in);
    return p;
}

QString TMesslinie::text() const
{
    // Reads the pointer afresh instead of taking the overlay's text, which may be as old as the
    // last poll.
    const QPoint local = m_ruler->mapFromGlobal(m_pointer());
    return pictureAt(local).text;
}

void TMesslinie::copyToClipboard() const
{
    if (m_active)
        QGuiApplication::clipboard()->setText(text());
}

void TMesslinie::toggleMarker(QPoint rulerLocal)
{
    if (!m_active)
        return;
    if (m_marker)
        m_marker.reset();
    else
        m_marker = projectOntoAxis(m_ruler->hRuler(), rulerLocal);
    // Forgetting the last position makes the next poll count as a movement; otherwise it would
    // double the interval that update() has just set to the short one.
    m_lastLocal.reset();
    update();
}

void TMesslinie::clearMarker()
{
    if (!m_marker)
        return;
    m_marker.reset();
    m_lastLocal.reset();
    update();
}

void TMesslinie::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    // The last picture stays on the overlay while paused. Changes made meanwhile, such as a new
    // marker, show once update() runs on resuming.
    m_paused = paused;
    if (paused)
        m_poll.stop();
    else
        update();
}

void TMesslinie::update()
{
    if (!m_active || m_paused)
        return;
    // Something moved: look again soon.
    m_poll.setInterval(MovingInterval);
    m_poll.start();
    poll();
}

void TMesslinie::poll()
{
    const QPoint local = m_ruler->mapFromGlobal(m_pointer());
    if (m_lastLocal && *m_lastLocal == local) {
        // Resting: wait twice as long each time, up to the longest wait.
        const int next = std::min(m_poll.interval() * 2, RestingInterval);
        // At the longest wait nothing is set, because setInterval() would restart a running timer.
        if (next != m_poll.interval())
            m_poll.setInterval(next);
    } else {
        m_lastLocal = local;
        if (m_poll.interval() != MovingInterval)
            m_poll.setInterval(MovingInterval);
    }
    // The scale may have changed under a resting pointer (unit, offset, orientation).
    const QString before = m_overlay->picture().text;
    m_overlay->setPicture(pictureAt(local));
    if (m_overlay->picture().text != before)
        Q_EMIT readingChanged(m_overlay->picture().text);
}

bool TMesslinie::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The overlay must have its new size before update() places the label and paints.
        if (watched == m_ruler)
            m_overlay->setGeometry(m_ruler->rect());
        update();
        break;
    case QEvent::Move:
        update();
        break;
    case QEvent::ToolTip:
        // Where Qt puts it, the ruler's hint would cover the read-out's label.
        if (watched == m_ruler && !m_ruler->toolTip().isEmpty()) {
            showHintBesideRuler(*m_ruler, static_cast<QHelpEvent *>(event)->globalPos(),
                                m_ruler->toolTip());
            // Consumes the event, so the ruler doesn't show the same hint a second time in the
            // usual place.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
