// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/flatspinner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int DefaultWidth = 16;
constexpr int DefaultHeight = 22;
// The arrow: rows of 1, 3, 5, 7 pixels.
constexpr int ArrowRows = 4;
// Each step already made shortens the next wait by Acceleration times this.
constexpr qint64 AccelerationUnitMs = 10;
// Enough digits for every whole number a 32-bit offset can hold, and no binary noise after 0.1.
constexpr int SignificantDigits = 15;
} // namespace

FlatSpinner::FlatSpinner(QWidget *parent) : QWidget(parent)
{
    // The bound field keeps the keyboard; the spinner is only for the mouse.
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultWidth, DefaultHeight);

    auto elapsed = std::make_shared<QElapsedTimer>();
    elapsed->start();
    m_clock = [elapsed] { return elapsed->elapsed(); };

    m_repeatTimer.setSingleShot(true);
    // A coarse timer may fire early, which would cost a pass and a restart for nothing.
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_repeatTimer, &QTimer::timeout, this, &FlatSpinner::repeatPass);
}

void FlatSpinner::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QSize FlatSpinner::sizeHint() const
{
    return {DefaultWidth, DefaultHeight};
}

QString FlatSpinner::steppedText(const QString &text, double delta, const QLocale &locale)
{
    QLocale strict = locale;
    strict.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return text;
    double result = value + delta;
    if (!std::isfinite(result))
        return text;
    if (result == 0.0)
        result = 0.0; // no "-0"
    QString out = QString::asprintf("%.*g", SignificantDigits, result);
    out.replace(u'.', locale.decimalPoint());
    return out;
}

QRect FlatSpinner::halfRect(Half half) const
{
    const int upperHeight = height() / 2;
    switch (half) {
    case Half::Up:
        return {0, 0, width(), upperHeight};
    case Half::Down:
        return {0, upperHeight, width(), height() - upperHeight};
    case Half::None:
        break;
    }
    return {};
}

FlatSpinner::Half FlatSpinner::halfAt(QPoint pos) const
{
    if (halfRect(Half::Up).contains(pos))
        return Half::Up;
    if (halfRect(Half::Down).contains(pos))
        return Half::Down;
    return Half::None;
}

void FlatSpinner::paintEvent(QPaintEvent *)
{
    // Drawn the same whether enabled or not: a disabled spinner only ignores the mouse.
    QPainter painter(this);
    drawHalf(painter, Half::Up);
    drawHalf(painter, Half::Down);
}

void FlatSpinner::drawHalf(QPainter &painter, Half half) const
{
    const QRect r = halfRect(half);
    if (r.width() < 2 || r.height() < 2)
        return;
    // The active colours even while disabled.
    QPalette pal = palette();
    pal.setCurrentColorGroup(QPalette::Active);
    const bool pressed = m_pressedHalf == half;
    const QColor face = zvcolor::toQColor(zvcolor::clBtnFace, pal);
    const QColor light = zvcolor::toQColor(zvcolor::clWhite, pal);
    const QColor dark = zvcolor::toQColor(zvcolor::clBtnShadow, pal);
    const QColor topLeft = pressed ? dark : light;
    const QColor bottomRight = pressed ? light : dark;

    painter.fillRect(r, face);
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);

    const QColor arrow = zvcolor::toQColor(zvcolor::clBlack, pal);
    const int centreX = r.left() + (r.width() - 1) / 2;
    const int firstRow = r.top() + (r.height() - ArrowRows) / 2;
    for (int i = 0; i < ArrowRows; ++i) {
        // The tip is the top row of the up arrow and the bottom row of the down arrow.
        const int halfWidth = half == Half::Up ? i : ArrowRows - 1 - i;
        painter.fillRect(centreX - halfWidth, firstRow + i, 2 * halfWidth + 1, 1, arrow);
    }
}

void FlatSpinner::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_focusedControl && m_focusedControl->isEnabled())
        m_focusedControl->setFocus(Qt::MouseFocusReason);

    m_buttonDown = true;
    m_pointerHalf = halfAt(event->position().toPoint());
    setPressedHalf(m_pointerHalf);
    if (m_pointerHalf == Half::None)
        return;
    stepField(m_pointerHalf);
    m_lastStepIndex = 0;
    m_nextStepAt = m_clock() + waitAfterStep(m_lastStepIndex);
    scheduleNextPass();
}

void FlatSpinner::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_buttonDown)
        return;
    m_pointerHalf = halfAt(event->position().toPoint());
    setPressedHalf(m_pointerHalf);
    // Back over a half after leaving both: the wait that ran out meanwhile counts.
    if (m_pointerHalf != Half::None && !m_repeatTimer.isActive())
        scheduleNextPass();
}

void FlatSpinner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        stopRepeat();
}

void FlatSpinner::hideEvent(QHideEvent *event)
{
    stopRepeat();
    QWidget::hideEvent(event);
}

void FlatSpinner::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeat();
    QWidget::changeEvent(event);
}

void FlatSpinner::repeatPass()
{
    if (!m_buttonDown || m_pointerHalf == Half::None)
        return;
    const qint64 now = m_clock();
    if (now >= m_nextStepAt) {
        stepField(m_pointerHalf);
        if (m_lastStepIndex < INT_MAX)
            ++m_lastStepIndex;
        m_nextStepAt = now + waitAfterStep(m_lastStepIndex);
    }
    scheduleNextPass();
}

qint64 FlatSpinner::waitAfterStep(int index) const
{
    // Once the wait reaches zero every pass steps.
    const qint64 wait = qint64(m_delayTime) - qint64(m_acceleration) * AccelerationUnitMs * index;
    return std::max<qint64>(wait, 0);
}

void FlatSpinner::scheduleNextPass()
{
    const qint64 remaining = m_nextStepAt - m_clock();
    m_repeatTimer.start(int(std::clamp<qint64>(remaining, 0, INT_MAX)));
}

void FlatSpinner::stopRepeat()
{
    m_buttonDown = false;
    m_pointerHalf = Half::None;
    m_repeatTimer.stop();
    setPressedHalf(Half::None);
}

void FlatSpinner::setPressedHalf(Half half)
{
    if (half == m_pressedHalf)
        return;
    m_pressedHalf = half;
    update();
}

void FlatSpinner::stepField(Half half)
{
    if (!m_focusedControl || half == Half::None)
        return;
    const double delta = half == Half::Up ? m_delta : -m_delta;
    const QString text = m_focusedControl->text();
    const QString stepped = steppedText(text, delta, QLocale());
    if (stepped != text)
        m_focusedControl->setText(stepped);
}
