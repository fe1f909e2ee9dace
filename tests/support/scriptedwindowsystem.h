// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/windowsystem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <QList>
#include <utility>

namespace zvtest {

// The one monitor of the scripted window system.
inline const QRect Screen(0, 0, 1920, 1080);

// How the scripted window manager behaves.
enum WmFlag : quint8 {
    NoWm = 0,
    Runs = 1,      // answers every request late, and may move and size the window itself
    Announces = 2, // says it runs and reports its frame (_NET_FRAME_EXTENTS)
    AnswersTwice = 4,
    // As openbox: a window that grows past the screen's right or bottom edge while its other
    // edge stays is moved back onto the screen.
    KeepsGrowthOnScreen = 8,
    // Every answer puts the whole window on the screen, moves too.
    KeepsWhollyOnScreen = 16,
};

// The window system as Qt and a window manager show it to one window, on a time line of its own:
// Qt believes the place it asked for last or was told last, and skips a request for what it
// believes already; the window manager applies each request some time later, perhaps changed,
// and reports what it did.
class ScriptedWindowSystem : public WindowSystem
{
public:
    struct Request
    {
        qint64 atMs;
        QRect client;
    };
    // The window's move and resize events: spontaneous when they carry a report.
    using Events = std::function<void(bool spontaneous, bool moved, bool resized)>;

    ScriptedWindowSystem(int wm, QRect client, bool shown, Events events)
        : m_wm(wm), m_believed(client), m_onScreen(client), m_shown(shown), m_placeAsked(shown),
          m_events(std::move(events))
    {
        if (m_wm & Announces)
            m_extents = QMargins(); // a frameless window has a frame of nothing
    }

    QRect client() const override { return m_believed; }
    void requestClient(const QRect &client) override
    {
        m_placeAsked = true;
        if (client == m_believed)
            return;
        const QRect before = std::exchange(m_believed, client);
        m_requests.append({m_now, client});
        if (!m_shown)
            return;
        later(latency(), [this, client] { answer(client); });
        m_events(false, before.topLeft() != client.topLeft(), before.size() != client.size());
    }
    void requestSize(QSize size) override
    {
        if (size == m_believed.size())
            return;
        m_believed.setSize(size);
        m_requests.append({m_now, m_believed});
        if (!m_shown)
            return;
        // Only the size goes out: the window manager keeps the place it chose.
        later(latency(), [this, size] { answer(QRect(m_onScreen.topLeft(), size)); });
        m_events(false, false, true);
    }
    bool placeAsked() const override { return m_placeAsked; }
    QRect normalClient() const override { return m_normal; }
    QMargins toolkitFrame() const override { return m_toolkitFrame; }
    bool exists() const override { return true; }
    bool windowManagerRunning() const override { return m_wm & Announces; }
    std::optional<QMargins> reportedFrame() const override { return m_extents; }
    bool visible() const override { return m_shown; }
    Qt::WindowStates states() const override { return m_states; }
    std::optional<QSize> availableSize() const override { return Screen.size(); }
    Qt::WindowFlags flags() const override { return m_flags; }
    void setFlags(Qt::WindowFlags flags) override { m_flags = flags; }
    qint64 nowMs() const override { return m_now; }
    void startTicks(int intervalMs, std::function<void()> tick) override
    {
        m_tickInterval = intervalMs;
        m_nextTick = m_now + intervalMs;
        m_tick = std::move(tick);
    }
    void stopTicks() override { m_tick = nullptr; }

    // Runs what is due up to `endMs`, in the order of time.
    void runUntil(qint64 endMs)
    {
        for (;;) {
            const bool event = !m_due.empty() && m_due.begin()->first <= endMs;
            const bool tick = m_tick && m_nextTick <= endMs;
            if (!event && !tick)
                break;
            if (tick && (!event || m_nextTick < m_due.begin()->first)) {
                m_now = m_nextTick;
                m_nextTick += m_tickInterval;
                const std::function<void()> run = m_tick; // it may stop itself
                run();
                continue;
            }
            const auto first = m_due.begin();
            m_now = first->first;
            const std::function<void()> run = std::move(first->second);
            m_due.erase(first);
            run();
        }
        m_now = endMs;
    }
    void at(qint64 atMs, std::function<void()> run) { m_due.emplace(atMs, std::move(run)); }

    // The window manager puts the client there on its own.
    void wmReports(const QRect &client)
    {
        m_onScreen = client;
        report(true);
    }
    void setWmFrame(std::optional<QMargins> frame)
    {
        if (m_wm & Announces)
            m_extents = frame;
        report(true, true);
    }
    void setToolkitFrame(QMargins frame)
    {
        m_toolkitFrame = frame;
        report(true, true);
    }
    // Qt delivers the move and resize made while hidden, then maps the window; a window
    // manager places a window that asked for no place itself, in the middle of the screen.
    void show()
    {
        m_events(false, true, true);
        m_shown = true;
        QRect placed = m_believed;
        if ((m_wm & Runs) && !m_placeAsked)
            placed.moveCenter(Screen.center());
        later(latency(), [this, placed] {
            m_onScreen = placed;
            report(true);
        });
    }
    void maximise()
    {
        m_normal = m_believed;
        m_states |= Qt::WindowMaximized;
        if (m_wm & Runs)
            later(latency(), [this] { wmReports(Screen); });
    }

    QRect onScreen() const { return m_onScreen; }
    const QList<Request> &requests() const { return m_requests; }

private:
    int latency() const { return m_wm & Runs ? 20 : 1; }
    void later(qint64 delayMs, std::function<void()> run) { at(m_now + delayMs, std::move(run)); }

    void answer(const QRect &asked)
    {
        QRect placed = asked;
        if (m_wm & KeepsGrowthOnScreen) {
            const bool growsRight = asked.left() == m_onScreen.left() &&
                                    asked.right() > m_onScreen.right() &&
                                    asked.right() > Screen.right();
            const bool growsDown = asked.top() == m_onScreen.top() &&
                                   asked.bottom() > m_onScreen.bottom() &&
                                   asked.bottom() > Screen.bottom();
            if (growsRight)
                placed.moveLeft(std::max(0, Screen.width() - asked.width()));
            if (growsDown)
                placed.moveTop(std::max(0, Screen.height() - asked.height()));
        }
        if (m_wm & KeepsWhollyOnScreen) {
            placed.moveLeft(std::clamp(placed.left(), 0, Screen.width() - placed.width()));
            placed.moveTop(std::clamp(placed.top(), 0, Screen.height() - placed.height()));
        }
        m_onScreen = placed;
        report(true);
        if (m_wm & AnswersTwice)
            later(1, [this, placed] {
                m_onScreen = placed;
                report(true);
            });
    }

    // Qt takes the window manager's report for the window's geometry, then tells the window.
    void report(bool spontaneous, bool moveAnyway = false)
    {
        const QRect before = std::exchange(m_believed, m_onScreen);
        const bool moved = moveAnyway || before.topLeft() != m_onScreen.topLeft();
        const bool resized = before.size() != m_onScreen.size();
        if (moved || resized)
            m_events(spontaneous, moved, resized);
    }

    int m_wm;
    QRect m_believed;
    QRect m_onScreen;
    QRect m_normal;
    bool m_shown;
    bool m_placeAsked;
    Events m_events;
    std::optional<QMargins> m_extents;
    QMargins m_toolkitFrame;
    Qt::WindowStates m_states;
    Qt::WindowFlags m_flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    qint64 m_now = 0;
    std::multimap<qint64, std::function<void()>> m_due;
    std::function<void()> m_tick;
    int m_tickInterval = 0;
    qint64 m_nextTick = 0;
    QList<Request> m_requests;
};

} // namespace zvtest
