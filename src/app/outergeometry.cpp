// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/outergeometry.h"

#include "platform/windowframe.h"

#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace {
// How long to wait for a window manager to put its frame on or off: 40 x 25 ms.
constexpr int MarginCheckInterval = 25;
constexpr int MaxMarginChecks = 40;
} // namespace

OuterGeometry::OuterGeometry(QWidget &window, std::function<void()> fit)
    : m_window(window), m_fit(std::move(fit))
{
    m_clock.start();
    m_marginWatch.setInterval(MarginCheckInterval);
    connect(&m_marginWatch, &QTimer::timeout, this, &OuterGeometry::checkMargins);
}

int OuterGeometry::left() const
{
    return m_window.frameGeometry().x();
}

int OuterGeometry::top() const
{
    return m_window.frameGeometry().y();
}

int OuterGeometry::width() const
{
    return m_window.frameGeometry().width();
}

int OuterGeometry::height() const
{
    return m_window.frameGeometry().height();
}

QRect OuterGeometry::rect() const
{
    return m_window.frameGeometry();
}

QMargins OuterGeometry::margins() const
{
    return zvwindow::frameMargins(m_window);
}

void OuterGeometry::setLeft(int left)
{
    if (left != this->left())
        m_window.move(left, top());
}

void OuterGeometry::setTop(int top)
{
    if (top != this->top())
        m_window.move(left(), top);
}

void OuterGeometry::setWidth(int width)
{
    const int client = zvwindow::clientSize(QSize(width, 1), margins()).width();
    if (client != m_window.width()) {
        m_window.resize(client, m_window.height());
        m_fit();
    }
}

void OuterGeometry::setHeight(int height)
{
    const int client = zvwindow::clientSize(QSize(1, height), margins()).height();
    if (client != m_window.height()) {
        m_window.resize(m_window.width(), client);
        m_fit();
    }
}

void OuterGeometry::moveTo(QPoint corner)
{
    m_pendingOuter.reset();
    if (corner != rect().topLeft())
        m_window.move(corner);
}

bool OuterGeometry::stayOnTop() const
{
    return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void OuterGeometry::setFramed(bool framed, const QRect &outer)
{
    m_framed = framed;
    applyFlags();
    keep(outer);
}

void OuterGeometry::setStayOnTop(bool stayOnTop)
{
    const QRect outer = rect();
    m_stayOnTopWanted = stayOnTop;
    applyFlags();
    keep(outer);
}

void OuterGeometry::applyFlags()
{
    Qt::WindowFlags flags =
        m_framed
            ? (Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
            : (Qt::Window | Qt::FramelessWindowHint);
    if (m_stayOnTopWanted)
        flags |= Qt::WindowStaysOnTopHint;
    if (QWindow *handle = m_window.windowHandle()) {
        // In place: re-creating the native window would make it jump under a window manager.
        m_window.overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        m_window.setWindowFlags(flags);
    }
}

void OuterGeometry::keep(const QRect &outer)
{
    // A window manager frames (or unframes) the window some time later; until then the margins
    // read as before, so the outer rectangle is applied again once they change.
    m_pendingOuter = outer;
    m_marginsBeforeChange = margins();
    m_marginChecks = 0;
    apply(outer);
    // Reframing moves nothing on the screen, so no event tells when it is done: look.
    m_marginWatch.start();
}

void OuterGeometry::checkMargins()
{
    if (!m_pendingOuter || ++m_marginChecks > MaxMarginChecks) {
        m_marginWatch.stop();
        m_pendingOuter.reset();
        return;
    }
    if (margins() != m_marginsBeforeChange) {
        m_marginWatch.stop();
        apply(*std::exchange(m_pendingOuter, std::nullopt));
    }
}

void OuterGeometry::apply(const QRect &outer)
{
    m_window.resize(zvwindow::clientSize(outer.size(), margins()));
    m_fit();
    m_window.move(outer.topLeft());
}

bool OuterGeometry::keepsSystemSize() const
{
    if (!(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const QScreen *s = m_window.screen();
    if (!m_window.isVisible() || !s)
        return true;
    const QSize available = s->availableGeometry().size();
    return width() >= available.width() && height() >= available.height();
}

bool OuterGeometry::takeResize(const QResizeEvent &event)
{
    // Qt sizes the widget from the window's latest known geometry, which is not always the
    // event's size: the widget's size is the one to look at.
    if (!event.spontaneous()) {
        if (m_window.isVisible())
            m_sizeRequests.requested(m_window.size(), m_clock.elapsed());
        return true;
    }
    if (const std::optional<QSize> latest =
            m_sizeRequests.staleReport(m_window.size(), m_clock.elapsed())) {
        // A length of 27 taken from such a report would stay for good.
        m_window.resize(*latest);
        return false;
    }
    return true;
}

bool OuterGeometry::marginsChanged()
{
    const QMargins m = margins();
    if (m == m_knownMargins)
        return false;
    m_knownMargins = m;
    return true;
}
