// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/outergeometry.h"

#include "platform/windowframe.h"

#include <QEvent>
#include <utility>

namespace {
// How long to wait for a window manager to put its frame on or off: 40 x 25 ms.
constexpr int MarginCheckInterval = 25;
constexpr int MaxMarginChecks = 40;
// How often a place is asked again after a window manager moved the window to answer a new
// length: once more for a double answer, and never an endless fight with one that insists or
// with the user who moves the window by its frame just then.
constexpr int MaxPlaceRequests = 2;
} // namespace

OuterGeometry::OuterGeometry(QWidget &window, std::function<void()> fit)
    : OuterGeometry(std::make_unique<QtWindowSystem>(window), std::move(fit))
{}

OuterGeometry::OuterGeometry(std::unique_ptr<WindowSystem> windowSystem, std::function<void()> fit)
    : m_window(std::move(windowSystem)), m_fit(std::move(fit))
{}

OuterGeometry::~OuterGeometry() = default;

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
    return m_window->client().marginsAdded(margins());
}

QMargins OuterGeometry::margins() const
{
    // Qt learns a frame put on or taken off in place late, or not at all: the window manager's
    // own report wins where it gives one.
    return m_reportedFrame ? *m_reportedFrame : m_window->toolkitFrame();
}

QRect OuterGeometry::normalRect() const
{
    const Qt::WindowStates states = m_window->states();
    const bool minimized = states.testFlag(Qt::WindowMinimized);
    const QRect normal = m_window->normalClient();
    if (!(minimized || states.testFlag(Qt::WindowMaximized)) || normal.isEmpty())
        return rect();
    // Without a window manager a maximised window stays where and as large as it is: that is
    // its normal place, wherever it was moved since.
    if (!minimized) {
        const std::optional<QSize> available = m_window->availableSize();
        if (available && (width() < available->width() || height() < available->height()))
            return rect();
    }
    return normal.marginsAdded(margins());
}

void OuterGeometry::refreshFrame()
{
    if (!m_windowManager) {
        if (!m_window->exists())
            return;
        m_windowManager = m_window->windowManagerRunning();
    }
    if (*m_windowManager)
        m_reportedFrame = m_window->reportedFrame();
}

void OuterGeometry::setLeft(int left)
{
    moveTo(QPoint(left, top()));
}

void OuterGeometry::setTop(int top)
{
    moveTo(QPoint(left(), top));
}

void OuterGeometry::setWidth(int width)
{
    const int client = zvwindow::clientSize(QSize(width, 1), margins()).width();
    const QSize now = m_window->client().size();
    if (client != now.width()) {
        requestLength(QSize(client, now.height()));
        m_fit();
    }
}

void OuterGeometry::setHeight(int height)
{
    const int client = zvwindow::clientSize(QSize(1, height), margins()).height();
    const QSize now = m_window->client().size();
    if (client != now.height()) {
        requestLength(QSize(now.width(), client));
        m_fit();
    }
}

void OuterGeometry::requestLength(QSize client)
{
    const QPoint place = m_window->client().topLeft();
    if (m_window->visible())
        m_keptPlace = KeptPlace{place, m_window->nowMs()};
    request(QRect(place, client));
}

void OuterGeometry::moveTo(QPoint corner)
{
    m_pendingOuter.reset();
    m_clientAnchor.reset();
    m_keptPlace.reset();
    // Also where Qt believes the window is there already: it may have been told so by a late
    // answer while the window manager is still to answer a request for elsewhere.
    request(m_window->client().translated(corner - rect().topLeft()));
}

void OuterGeometry::setRect(const QRect &outer)
{
    m_pendingOuter.reset();
    m_clientAnchor.reset();
    m_keptPlace.reset();
    apply(outer);
}

void OuterGeometry::request(const QRect &client)
{
    const QRect believed = m_window->client();
    if (!m_window->placeAsked() && client.topLeft() == believed.topLeft() &&
        client.size() != believed.size()) {
        // Nothing asked for a place yet: a window manager puts a new window where it sees fit.
        m_window->requestSize(client.size());
        return;
    }
    if (client == believed) {
        if (!m_window->placeAsked()) {
            // Nothing goes out, but the place is the program's from now on: a stored place may be
            // just where the window is before it is shown.
            m_window->requestClient(client);
            return;
        }
        // Qt takes a late answer for the window's geometry and then skips a request for what it
        // believes is there already; the window manager would leave the window at the place
        // asked for last. A step aside makes the request go out.
        const std::optional<QRect> latest = m_requests.latest(m_window->nowMs());
        if (!m_window->visible() || !latest || *latest == client)
            return;
        m_window->requestClient(client.translated(1, 0));
    }
    m_window->requestClient(client);
}

bool OuterGeometry::stayOnTop() const
{
    return m_window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

void OuterGeometry::setFramed(bool framed, const QRect &outer)
{
    const QPoint client = m_window->client().topLeft();
    refreshFrame();
    const std::optional<QMargins> frameBefore = m_reportedFrame;
    m_framed = framed;
    m_keptPlace.reset();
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
    m_window->setFlags(flags);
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
    m_window->startTicks(MarginCheckInterval, [this] { checkMargins(); });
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
        return m_window->stopTicks();
    if (m_clientAnchor) {
        refreshFrame();
        const std::optional<QMargins> extents = m_reportedFrame;
        if (extents != m_extentsBeforeChange) {
            // The frame the window manager reports: the client area stays on its pixels.
            m_window->stopTicks();
            const QRect outer = *std::exchange(m_pendingOuter, std::nullopt);
            const QMargins m = extents.value_or(QMargins());
            request(QRect(*std::exchange(m_clientAnchor, std::nullopt),
                          zvwindow::clientSize(outer.size(), m)));
            m_fit();
            return;
        }
        if (++m_marginChecks > MaxMarginChecks) {
            // It reports no frame: the outer rectangle all the same.
            m_window->stopTicks();
            m_clientAnchor.reset();
            apply(*std::exchange(m_pendingOuter, std::nullopt));
        }
        return;
    }
    if (++m_marginChecks > MaxMarginChecks) {
        m_window->stopTicks();
        m_pendingOuter.reset();
        return;
    }
    if (margins() != m_marginsBeforeChange) {
        m_window->stopTicks();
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
    if (!(m_window->states() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    const std::optional<QSize> available = m_window->availableSize();
    if (!m_window->visible() || !available)
        return true;
    return width() >= available->width() && height() >= available->height();
}

bool OuterGeometry::takeReport(const QEvent &event)
{
    return takeReport(event.spontaneous());
}

bool OuterGeometry::takeReport(bool spontaneous)
{
    // Qt gives the widget the window's latest known geometry, which is not always the event's:
    // the widget's own is the one to look at.
    const QRect client = m_window->client();
    const qint64 now = m_window->nowMs();
    if (!spontaneous) {
        if (m_window->visible())
            m_requests.requested(client, now);
        return true;
    }
    refreshFrame();
    if (const std::optional<QRect> latest = m_requests.staleReport(client, now)) {
        // A length of 27 or a place past the edge taken from such a report would stay for good.
        m_window->requestClient(*latest);
        return false;
    }
    return !placeKeptThrough(client);
}

bool OuterGeometry::placeKeptThrough(const QRect &reported)
{
    if (!m_keptPlace)
        return false;
    const qint64 now = m_window->nowMs();
    const std::optional<QRect> latest = m_requests.latest(now);
    KeptPlace &kept = *m_keptPlace;
    if (!latest || latest->topLeft() != kept.place ||
        now - kept.sinceMs > GeometryRequests::AnswerTimeMs) {
        m_keptPlace.reset();
        return false;
    }
    if (reported.topLeft() == kept.place)
        return false;
    // Only a size asked for at that place answers the new length; a size of the window
    // manager's own (a maximised window, say) is its to decide.
    if (kept.askedAgain >= MaxPlaceRequests ||
        !m_requests.asked(QRect(kept.place, reported.size()), now)) {
        m_keptPlace.reset();
        return false;
    }
    // A window manager may keep a window that grows past the monitor's edge on it by moving it
    // (openbox does): the zero end stays where it was all the same.
    ++kept.askedAgain;
    m_window->requestClient(*latest);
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
