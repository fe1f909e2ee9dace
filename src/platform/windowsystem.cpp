// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windowsystem.h"

#include "platform/windowframe.h"
#include "platform/x11.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <utility>

QtWindowSystem::QtWindowSystem(QWidget &window) : m_window(window)
{
    m_clock.start();
}

QRect QtWindowSystem::client() const
{
    return m_window.geometry();
}

void QtWindowSystem::requestClient(const QRect &client)
{
    m_window.setGeometry(client);
}

void QtWindowSystem::requestSize(QSize size)
{
    // Qt sends a place only for a window that was placed: a window manager keeps its own choice.
    m_window.resize(size);
}

bool QtWindowSystem::placeAsked() const
{
    return m_window.testAttribute(Qt::WA_Moved);
}

QRect QtWindowSystem::normalClient() const
{
    return m_window.normalGeometry();
}

QMargins QtWindowSystem::toolkitFrame() const
{
    return zvwindow::frameMargins(m_window);
}

bool QtWindowSystem::exists() const
{
    return m_window.testAttribute(Qt::WA_WState_Created);
}

bool QtWindowSystem::windowManagerRunning() const
{
    return zvx11::windowManagerRunning();
}

std::optional<QMargins> QtWindowSystem::reportedFrame() const
{
    // Qt may give the window a new X window when it shows it again (after a change of its
    // stay-on-top flag, say); QWidget::winId() keeps the old one, the QWindow has the new.
    const QWindow *handle = m_window.windowHandle();
    return zvx11::frameExtents(handle ? handle->winId() : m_window.winId());
}

bool QtWindowSystem::visible() const
{
    return m_window.isVisible();
}

Qt::WindowStates QtWindowSystem::states() const
{
    return m_window.windowState();
}

std::optional<QSize> QtWindowSystem::availableSize() const
{
    if (const QScreen *s = m_window.screen())
        return s->availableGeometry().size();
    return std::nullopt;
}

Qt::WindowFlags QtWindowSystem::flags() const
{
    return m_window.windowFlags();
}

void QtWindowSystem::setFlags(Qt::WindowFlags flags)
{
    if (QWindow *handle = m_window.windowHandle()) {
        m_window.overrideWindowFlags(flags); // keeps QWidget::windowFlags() in step
        handle->setFlags(flags);
    } else {
        m_window.setWindowFlags(flags);
    }
}

qint64 QtWindowSystem::nowMs() const
{
    return m_clock.elapsed();
}

void QtWindowSystem::startTicks(int intervalMs, std::function<void()> tick)
{
    QObject::disconnect(m_tickConnection);
    m_tickConnection = QObject::connect(&m_ticks, &QTimer::timeout, &m_ticks, std::move(tick));
    m_ticks.start(intervalMs);
}

void QtWindowSystem::stopTicks()
{
    m_ticks.stop();
}
