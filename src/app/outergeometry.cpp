// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/outergeometry.h"

#include "platform/windowframe.h"
#include "platform/x11.h"

#include <QEvent>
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
    return rect().x();
}

int OuterGeometry::top() const
{
    return rect().y();
}

int OuterGeometry::width() const
{
    return rect().width();
}

int OuterGeometry::height() const
{
    return rect().height();
}

QRect OuterGeometry::rect() const
{
    return m_window.geometry().marginsAdded(margins());
}

QMargins OuterGeometry::margins() const
{
    // Qt learns a frame put on or taken off in place late, or not at all: the window manager's
    // own report wins where it gives one.
    return m_reportedFrame ? *m_reportedFrame : zvwindow::frameMargins(m_window);
}

void OuterGeometry::refreshFrame()
{
    if (!m_windowManager) {
        if (!m_window.testAttribute(Qt::WA_WState_Created))
            return;
        m_windowManager = zvx11::windowManagerRunning();
    }
    if (*m_windowManager) {
        // Qt may give the window a new X window when it shows it again (after a change of its
        // stay-on-top flag, say); QWidget::winId() keeps the old one, the QWindow has the new.
        const QWindow *handle = m_window.windowHandle();
        m_reportedFrame = zvx11::frameExtents(handle ? handle->winId() : m_window.winId());
    }
}

void OuterGeometry::setLeft(int left)
{
    if (left != this->left())
        moveTo(QPoint(left, top()));
}

void OuterGeometry::setTop(int top)
{
    if (top != this->top())
        moveTo(QPoint(left(), top));
}

void OuterGeometry::setWidth(int width)
{
    const int client = zvwindow::clientSize(QSize(width, 1), margins()).width();
    if (client != m_window.width()) {
        request(QRect(m_window.geometry().topLeft(), QSize(client, m_window.height())));
        m_fit();
    }
}

void OuterGeometry::setHeight(int height)
{
    const int client = zvwindow::clientSize(QSize(1, height), margins()).height();
    if (client != m_window.height()) {
        request(QRect(m_window.geometry().topLeft(), QSize(m_window.width(), client)));
        m_fit();
    }
}

void OuterGeometry::moveTo(QPoint corner)
{
    m_pendingOuter.reset();
    m_clientAnchor.reset();
    if (corner != rect().topLeft())
        request(m_window.geometry().translated(corner - rect().topLeft()));
}

void OuterGeometry::setRect(const QRect &outer)
{
    m_pendingOuter.reset();
    m_clientAnchor.reset();
    apply(outer);
}

void OuterGeometry::request(const QRect &client)
{
    const qint64 now = m_clock.elapsed();
    if (client == m_window.geometry()) {
        // Qt takes a late answer for the window's geometry and then skips a request for what it
        // believes is there already; the window manager would leave the window at the place
        // asked for last. A step aside makes the request go out.
        const std::optional<QRect> latest = m_requests.latest(now);
        if (!m_window.isVisible() || !latest || *latest == client)
            return;
        m_window.setGeometry(client.translated(1, 0));
    }
    m_window.setGeometry(client);
}

bool OuterGeometry::stayOnTop() const
{
    return m_window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void OuterGeometry::setFramed(bool framed, const QRect &outer)
{
    const QPoint client = m_window.geometry().topLeft();
    refreshFrame();
    const std::optional<QMargins> frameBefore = m_reportedFrame;
    m_framed = framed;
    applyFlags();
    if (m_windowManager.value_or(false))
        // Its frame is known only once it has framed (or unframed) the window, and Qt learns it
        // later still: the place and the thickness wait for the window manager's report.
        watchReportedFrame(outer, client, frameBefore);
    else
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
    watch(outer);
    apply(outer);
}

void OuterGeometry::watch(const QRect &outer)
{
    m_pendingOuter = outer;
    m_clientAnchor.reset();
    m_marginsBeforeChange = margins();
    m_marginChecks = 0;
    // Reframing moves nothing on the screen, so no event tells when it is done: look.
    m_marginWatch.start();
}

void OuterGeometry::watchReportedFrame(const QRect &outer, QPoint clientAnchor,
                                       std::optional<QMargins> frameBefore)
{
    watch(outer);
    m_clientAnchor = clientAnchor;
    m_extentsBeforeChange = frameBefore;
}

void OuterGeometry::checkMargins()
{
    if (!m_pendingOuter)
        return m_marginWatch.stop();
    if (m_clientAnchor) {
        refreshFrame();
        const std::optional<QMargins> extents = m_reportedFrame;
        if (extents != m_extentsBeforeChange) {
            // The frame the window manager reports: the client area stays on its pixels.
            m_marginWatch.stop();
            const QRect outer = *std::exchange(m_pendingOuter, std::nullopt);
            const QMargins m = extents.value_or(QMargins());
            request(QRect(*std::exchange(m_clientAnchor, std::nullopt),
                          zvwindow::clientSize(outer.size(), m)));
            m_fit();
            return;
        }
        if (++m_marginChecks > MaxMarginChecks) {
            // It reports no frame: the outer rectangle all the same.
            m_marginWatch.stop();
            m_clientAnchor.reset();
            apply(*std::exchange(m_pendingOuter, std::nullopt));
        }
        return;
    }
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
    const QMargins m = margins();
    request(
        QRect(outer.topLeft() + QPoint(m.left(), m.top()), zvwindow::clientSize(outer.size(), m)));
    m_fit();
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

bool OuterGeometry::takeReport(const QEvent &event)
{
    // Qt gives the widget the window's latest known geometry, which is not always the event's:
    // the widget's own is the one to look at.
    const QRect client = m_window.geometry();
    if (!event.spontaneous()) {
        if (m_window.isVisible())
            m_requests.requested(client, m_clock.elapsed());
        return true;
    }
    refreshFrame();
    if (const std::optional<QRect> latest = m_requests.staleReport(client, m_clock.elapsed())) {
        // A length of 27 or a place past the edge taken from such a report would stay for good.
        m_window.setGeometry(*latest);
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
