// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QTimer>

class QWidget;

// What the outer geometry of one top-level window needs of the window system: the client
// rectangle as the toolkit believes it and requests for a new one, the frame as the toolkit and
// as a window manager report it, and a clock. Under a window manager the answers to requests
// come late; the window's move and resize events carry them. Tests script one.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;

    // The client rectangle the toolkit believes the window has: what it asked for last, or what
    // the window system reported since.
    virtual QRect client() const = 0;
    // Asks for a client rectangle; the place is the program's from then on. Nothing goes out
    // when the toolkit believes the window has it already.
    virtual void requestClient(const QRect &client) = 0;
    // Asks for a client size and leaves the place to the window system.
    virtual void requestSize(QSize size) = 0;
    // The program has asked for a place at least once.
    virtual bool placeAsked() const = 0;
    // The client rectangle the window returns to from the maximised or minimised state.
    virtual QRect normalClient() const = 0;

    // The frame as the toolkit knows it; it learns a frame changed in place late, or never.
    virtual QMargins toolkitFrame() const = 0;
    // The native window exists: from then on the window manager can be asked about it.
    virtual bool exists() const = 0;
    virtual bool windowManagerRunning() const = 0;
    // The frame the window manager reports around the window it shows; none where it reports
    // nothing.
    virtual std::optional<QMargins> reportedFrame() const = 0;

    virtual bool visible() const = 0;
    virtual Qt::WindowStates states() const = 0;
    // The free part of the window's screen, none without a screen.
    virtual std::optional<QSize> availableSize() const = 0;
    virtual Qt::WindowFlags flags() const = 0;
    // In place where the window exists already: re-creating it would make it jump.
    virtual void setFlags(Qt::WindowFlags flags) = 0;

    // Milliseconds since some fixed moment.
    virtual qint64 nowMs() const = 0;
    // Runs `tick` every `intervalMs` until stopped; starting again restarts it.
    virtual void startTicks(int intervalMs, std::function<void()> tick) = 0;
    virtual void stopTicks() = 0;
};

// The window system through Qt, for a top-level widget.
class QtWindowSystem : public WindowSystem
{
public:
    explicit QtWindowSystem(QWidget &window);

    QRect client() const override;
    void requestClient(const QRect &client) override;
    void requestSize(QSize size) override;
    bool placeAsked() const override;
    QRect normalClient() const override;
    QMargins toolkitFrame() const override;
    bool exists() const override;
    bool windowManagerRunning() const override;
    std::optional<QMargins> reportedFrame() const override;
    bool visible() const override;
    Qt::WindowStates states() const override;
    std::optional<QSize> availableSize() const override;
    Qt::WindowFlags flags() const override;
    void setFlags(Qt::WindowFlags flags) override;
    qint64 nowMs() const override;
    void startTicks(int intervalMs, std::function<void()> tick) override;
    void stopTicks() override;

private:
    QWidget &m_window;
    QElapsedTimer m_clock;
    QTimer m_ticks;
    QMetaObject::Connection m_tickConnection;
};
