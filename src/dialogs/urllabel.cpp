// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/urllabel.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>

namespace {
constexpr int CaptionPixelSize = 11;
constexpr Qt::GlobalColor NormalColor = Qt::blue;
constexpr Qt::GlobalColor HoverColor = Qt::red;
} // namespace

UrlLabel::UrlLabel(const QString &caption, const QString &target, Handlers handlers,
                   QWidget *parent)
    : QLabel(caption, parent), m_target(target), m_handlers(std::move(handlers))
{
    // A caller may replace one handler and keep the other. From here on both can be called,
    // whereas calling an empty std::function would throw.
    const Handlers defaults = defaultHandlers();
    if (!m_handlers.open)
        m_handlers.open = defaults.open;
    if (!m_handlers.beep)
        m_handlers.beep = defaults.beep;

    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(CaptionPixelSize);
    f.setUnderline(true);
    setFont(f);
    setTextColor(NormalColor);
    setCursor(Qt::PointingHandCursor);
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent() could not
    // notice a label that appears under a resting pointer.
    setMouseTracking(true);
    // A caption that contains markup is shown literally.
    setTextFormat(Qt::PlainText);
    setToolTip(target);
}

QColor UrlLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

bool UrlLabel::isOpenable(const QString &target)
{
    if (target.size() > MaxTargetLength)
        return false;
    // Strict parsing rejects a malformed address instead of repairing it. QUrl keeps schemes in
    // lower case, so HTTPS in capitals matches too.
    const QUrl url(target, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

UrlLabel::Handlers UrlLabel::defaultHandlers()
{
    return {[](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [] { QApplication::beep(); }};
}

void UrlLabel::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void UrlLabel::setHighlighted(bool on)
{
    // Every mouse move ends up here, so an unchanged state must cost nothing.
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    if (on) {
        // Read before the caption turns red, and only at the first highlight; later ones go back
        // to the same colour.
        if (!m_normalColor)
            m_normalColor = textColor();
        setTextColor(HoverColor);
    } else {
        setTextColor(m_normalColor.value_or(NormalColor));
    }
}

void UrlLabel::enterEvent(QEnterEvent *event)
{
    setHighlighted(true);
    QLabel::enterEvent(event);
}

void UrlLabel::leaveEvent(QEvent *event)
{
    setHighlighted(false);
    QLabel::leaveEvent(event);
}

bool UrlLabel::event(QEvent *event)
{
    // Reaches every control of a window that is no longer the active one.
    if (event->type() == QEvent::WindowDeactivate)
        setHighlighted(false);
    // The base class still has to see the event, since it hands enter, leave and mouse events to
    // their handlers.
    return QLabel::event(event);
}

void UrlLabel::hideEvent(QHideEvent *event)
{
    setHighlighted(false);
    QLabel::hideEvent(event);
}

void UrlLabel::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held the label keeps the pointer and hears of no leave until release;
    // a move still tells where the pointer is. A move also catches a label shown under it.
    setHighlighted(rect().contains(event->position().toPoint()));
    QLabel::mouseMoveEvent(event);
}

void UrlLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

void UrlLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before m_pressed is cleared below. A press that is dragged off the label and
    // released outside opens nothing.
    const bool click = event->button() == Qt::LeftButton && m_pressed &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click)
        openTarget();
}

void UrlLabel::openTarget()
{
    // A label without a target stays silent rather than beeping.
    if (m_target.isEmpty())
        return;
    // An address that fails the check never reaches the handler; that case and a handler returning
    // false both end in the beep. The address is parsed as strictly as in isOpenable(), so what
    // was checked is what opens.
    if (!isOpenable(m_target) || !m_handlers.open(QUrl(m_target, QUrl::StrictMode)))
        m_handlers.beep();
}
