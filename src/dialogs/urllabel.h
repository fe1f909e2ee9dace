// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <QColor>
#include <QLabel>
#include <QUrl>

// A web address shown as a blue underlined caption that opens in the browser when clicked.
// While the pointer is over it the caption is red. Entering and leaving are events, so a resting
// pointer costs nothing; a window that loses the pointer to a grab or another window may see no
// leave, so deactivation and hiding count as leaving too.
class UrlLabel : public QLabel
{
    Q_OBJECT

public:
    // Opening a page and beeping are handed in, so that tests neither start a browser nor
    // depend on a sound.
    struct Handlers
    {
        std::function<bool(const QUrl &)> open;
        std::function<void()> beep;
    };

    // Longer targets are refused rather than opened cut short.
    static constexpr int MaxTargetLength = 1023;

    UrlLabel(const QString &caption, const QString &target, Handlers handlers = {},
             QWidget *parent = nullptr);

    QString target() const { return m_target; }
    QColor textColor() const;
    bool isHighlighted() const { return m_highlighted; }

    // Only secure web addresses of a sane length are ever handed to the browser.
    static bool isOpenable(const QString &target);
    static Handlers defaultHandlers();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setTextColor(const QColor &color);
    void setHighlighted(bool on);
    void openTarget();

    QString m_target;
    Handlers m_handlers;
    bool m_highlighted = false;
    std::optional<QColor> m_normalColor;
    bool m_pressed = false;
};
