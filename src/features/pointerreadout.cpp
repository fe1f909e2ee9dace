// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pointerreadout.h"

#include "features/freezesession.h"
#include "overlay/frozenpicturewindow.h"
#include "ruler/scale.h"
#include "ruler/zvxyrul.h"

#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>

using namespace zvmeasure;

PointerReadout::PointerReadout(TzvXYRul *ruler, QObject *parent)
    : QObject(parent), m_ruler(ruler), m_overlay(new ReadoutOverlay(ruler)),
      m_pointer([] { return QCursor::pos(); })
{
    m_overlay->hide();
    m_poll.setInterval(MovingInterval);
    connect(&m_poll, &QTimer::timeout, this, &PointerReadout::poll);
    // A new unit or offset reads differently under a resting pointer: at once, not at the next
    // look.
    connect(m_ruler, &TzvXYRul::scaleChanged, this, &PointerReadout::update);
    connect(m_ruler, &TzvXYRul::mouseMoved, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint, QPoint global) {
                pointerAt(global);
            });
    // The press still anchors a drag of the window.
    connect(m_ruler, &TzvXYRul::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                if (button == Qt::LeftButton && modifiers == Qt::ShiftModifier)
                    toggleMarkerAt(m_ruler->mapToGlobal(pos));
            });
}

PointerReadout::PointerReadout(TzvXYRul *ruler, FreezeSession &freeze, QObject *parent)
    : PointerReadout(ruler, parent)
{
    connect(&freeze, &FreezeSession::takingPicture, this, &PointerReadout::setPaused);
    connect(&freeze, &FreezeSession::frozenChanged, this, [this, &freeze](bool frozen) {
        // Over the picture the pointer moves over a window of the program's own: each move is
        // told, no need to wait for the next look.
        if (frozen)
            connect(freeze.picture(), &FrozenPictureWindow::pointerMoved, this,
                    [this](QPoint global) { pointerAt(global); });
        update();
    });
}

void PointerReadout::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Off, nothing watches the pointer: no timer, no tracking, no filter.
    m_ruler->setMouseTracking(active);
    if (active) {
        m_ruler->installEventFilter(this);
        m_ruler->window()->installEventFilter(this);
        m_overlay->setGeometry(m_ruler->rect());
        m_overlay->raise();
        m_overlay->show();
        m_lastLocal.reset();
        update();
    } else {
        m_ruler->removeEventFilter(this);
        m_ruler->window()->removeEventFilter(this);
        m_poll.stop();
        m_marker.reset();
        m_overlay->setPicture({});
        m_overlay->hide();
        Q_EMIT readingChanged(QString());
    }
}

OverlayPicture PointerReadout::pictureAt(QPoint rulerLocal) const
{
    const zvscale::Scale scale = m_ruler->scale();
    const int at = projectOntoAxis(scale.hRuler, rulerLocal);
    OverlayPicture p;
    p.hRuler = scale.hRuler;
    p.hairline = at;
    p.marker = m_marker;
    p.text = (m_marker ? distance(scale, *m_marker, at) : readAt(scale, at)).text();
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
        if (!m_rulerLayout || m_rulerLayout->scale != scale || m_rulerLayout->font != font) {
            zvscale::FontTextMetrics rulerMetrics(font);
            m_rulerLayout = RulerLayout{scale, font, zvscale::layoutScale(scale, rulerMetrics)};
        }
        in.layout = &m_rulerLayout->layout;
    }
    p.label = placeLabel(in);
    return p;
}

QString PointerReadout::text() const
{
    const QPoint local = m_ruler->mapFromGlobal(m_pointer());
    return pictureAt(local).text;
}

void PointerReadout::copyToClipboard() const
{
    if (m_active)
        QGuiApplication::clipboard()->setText(text());
}

void PointerReadout::toggleMarker(QPoint rulerLocal)
{
    if (!m_active)
        return;
    if (m_marker)
        m_marker.reset();
    else
        m_marker = projectOntoAxis(m_ruler->hRuler(), rulerLocal);
    m_lastLocal.reset();
    update();
}

void PointerReadout::toggleMarkerAt(QPoint global)
{
    QPoint local = m_ruler->mapFromGlobal(global);
    if (!m_marker && m_nearestEdge) {
        if (const std::optional<int> edge = m_nearestEdge(global))
            (m_ruler->hRuler() ? local.rx() : local.ry()) = *edge;
    }
    toggleMarker(local);
}

void PointerReadout::clearMarker()
{
    if (!m_marker)
        return;
    m_marker.reset();
    m_lastLocal.reset();
    update();
}

void PointerReadout::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused)
        m_poll.stop();
    else
        update();
}

void PointerReadout::update()
{
    if (!m_active || m_paused)
        return;
    // Something moved: look again soon.
    m_poll.setInterval(MovingInterval);
    m_poll.start();
    poll();
}

void PointerReadout::pointerAt(QPoint global)
{
    if (!m_active || m_paused)
        return;
    // Told by an event of a window of the program's own: the display need not be asked where
    // the pointer is, and the next event comes with the next move, so the timer only watches
    // for the pointer leaving.
    m_poll.setInterval(RestingInterval);
    m_poll.start();
    lookAt(m_ruler->mapFromGlobal(global));
}

void PointerReadout::poll()
{
    const QPoint local = m_ruler->mapFromGlobal(m_pointer());
    if (m_lastLocal && *m_lastLocal == local) {
        // Resting: wait twice as long each time, up to the longest wait.
        const int next = std::min(m_poll.interval() * 2, RestingInterval);
        if (next != m_poll.interval())
            m_poll.setInterval(next);
    } else if (m_poll.interval() != MovingInterval) {
        m_poll.setInterval(MovingInterval);
    }
    lookAt(local);
}

void PointerReadout::lookAt(QPoint local)
{
    m_lastLocal = local;
    // The scale may have changed under a resting pointer (unit, offset, orientation).
    const QString before = m_overlay->picture().text;
    m_overlay->setPicture(pictureAt(local));
    if (m_overlay->picture().text != before)
        Q_EMIT readingChanged(m_overlay->picture().text);
}

bool PointerReadout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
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
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
