// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/requestedgeometry.h"
#include "platform/windowsystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <QMargins>
#include <QRect>

class QEvent;
class QWidget;

// The ruler window's outer place and size: what the user sees, frame included. Qt places the
// frame's corner but sizes the client, and a window manager frames, moves and sizes the window
// some time after it was asked to; this keeps the outer figures true through all of that. It
// also owns the window's flags (frame, stay on top), changed in place so the window never jumps.
class OuterGeometry
{
public:
    // `fit` lays the window's content out on its client area after the client size changed.
    OuterGeometry(QWidget &window, std::function<void()> fit);
    OuterGeometry(std::unique_ptr<WindowSystem> windowSystem, std::function<void()> fit);
    ~OuterGeometry();
    OuterGeometry(const OuterGeometry &) = delete;
    OuterGeometry &operator=(const OuterGeometry &) = delete;

    int left() const;
    int top() const;
    int width() const;
    int height() const;
    QRect rect() const;
    QMargins margins() const;
    // The outer rectangle the window returns to from the maximised or minimised state; the
    // window's own while it has neither.
    QRect normalRect() const;

    // A new length keeps the corner where it is, also where a window manager moves the window
    // to answer; until a place is asked for, the window system chooses it.
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    // Puts the outer corner there at once; a place still waiting for a frame change is dropped.
    void moveTo(QPoint corner);
    // Place and size in one request, so a window manager has one thing to answer.
    void setRect(const QRect &outer);

    bool framed() const { return m_framed; }
    bool stayOnTop() const;
    // Where a window manager reports its frame, the client area keeps its place, so the scale
    // stays on its pixels; elsewhere the window takes the outer rectangle. Either holds also
    // when the window manager frames or unframes the window only later.
    void setFramed(bool framed, const QRect &outer);
    void setStayOnTop(bool stayOnTop);

    // A maximised window keeps the size the window system gives it; without a window manager
    // nothing maximises it, and it stays a ruler.
    bool keepsSystemSize() const;

    // For the window's move and resize events: false when the window system reports a place or
    // size asked for before the latest one, or moved the window to answer a new length; the
    // latest is then asked for again, and such a report must not be worked on.
    bool takeReport(const QEvent &event);
    bool takeReport(bool spontaneous);
    // For the window's move event: true once when the frame's margins became known or changed.
    bool marginsChanged();

private:
    void applyFlags();
    void keep(const QRect &outer);
    // Waits for the window manager's new frame, then places the window.
    void watch(const QRect &outer);
    void watchReportedFrame(const QRect &outer, QPoint clientAnchor,
                            std::optional<QMargins> frameBefore);
    // Reads the frame the window manager reports, where one runs.
    void refreshFrame();
    void apply(const QRect &outer);
    // Asks for a client rectangle, also where Qt already believes the window has it.
    void request(const QRect &client);
    void requestLength(QSize client);
    // A report that answers a new length with the window elsewhere: the place is asked again.
    bool placeKeptThrough(const QRect &reported);
    void checkMargins();

    std::unique_ptr<WindowSystem> m_window;
    std::function<void()> m_fit;
    bool m_framed = false;
    bool m_stayOnTopWanted = true;
    QMargins m_knownMargins;
    std::optional<QRect> m_pendingOuter;
    // Where the client stays once the window manager reports its new frame, and the frame it
    // reported before.
    std::optional<QPoint> m_clientAnchor;
    std::optional<QMargins> m_extentsBeforeChange;
    std::optional<bool> m_windowManager; // asked once the window exists
    std::optional<QMargins> m_reportedFrame;
    QMargins m_marginsBeforeChange;
    int m_marginChecks = 0;
    GeometryRequests m_requests; // client rectangles
    // The client's place while a new length is being answered.
    struct KeptPlace
    {
        QPoint place;
        qint64 sinceMs = 0;
        int askedAgain = 0;
    };
    std::optional<KeptPlace> m_keptPlace;
};
