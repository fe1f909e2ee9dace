// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/colorvalue.h"

#include <functional>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A flat up/down spin control that steps the number in a bound edit field. Held down, it repeats
// with a wait that shrinks by Acceleration * 10 ms after every step until it steps on every pass.
class FlatSpinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double Delta READ delta WRITE setDelta)
    Q_PROPERTY(int Acceleration READ acceleration WRITE setAcceleration)
    Q_PROPERTY(int DelayTime READ delayTime WRITE setDelayTime)

public:
    enum class Half : quint8 { None, Up, Down };
    Q_ENUM(Half)

    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;

    explicit FlatSpinner(QWidget *parent = nullptr);

    QLineEdit *focusedControl() const { return m_focusedControl; }
    void setFocusedControl(QLineEdit *field) { m_focusedControl = field; }

    double delta() const { return m_delta; }
    void setDelta(double value) { m_delta = value; }
    int acceleration() const { return m_acceleration; }
    void setAcceleration(int value) { m_acceleration = value; }
    int delayTime() const { return m_delayTime; }
    void setDelayTime(int value) { m_delayTime = value; }

    // Tests drive the repeat with their own clock, read the timer's interval and fire it by hand.
    void setClock(Clock clock);
    QTimer *repeatTimer() { return &m_repeatTimer; }

    // The half drawn pressed, None while the button is up or the pointer is over neither half.
    Half pressedHalf() const { return m_pressedHalf; }

    QSize sizeHint() const override;

    // One step of the field's number up or down by Delta; a text that is no number stays.
    static QString steppedText(const QString &text, double delta, const QLocale &locale);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Half halfAt(QPoint pos) const;
    QRect halfRect(Half half) const;
    void drawHalf(QPainter &painter, Half half) const;
    void stepField(Half half);
    void setPressedHalf(Half half);
    void repeatPass();
    qint64 waitAfterStep(int index) const;
    void scheduleNextPass();
    void stopRepeat();

    QPointer<QLineEdit> m_focusedControl;
    double m_delta = 1.0;
    int m_acceleration = 5;
    int m_delayTime = 500;

    Clock m_clock;
    QTimer m_repeatTimer;
    bool m_buttonDown = false;
    Half m_pointerHalf = Half::None;
    Half m_pressedHalf = Half::None;
    int m_lastStepIndex = 0;
    qint64 m_nextStepAt = 0;
};
