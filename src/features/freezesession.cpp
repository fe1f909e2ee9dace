// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/freezesession.h"

#include "capture/portalscreenshot.h"
#include "capture/screenpixels.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/waitnote.h"
#include "platform/errors.h"
#include "platform/memory.h"
#include "platform/x11.h"

#include <cmath>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {
// Hidden windows leave the screen once the display server has carried out the request and what
// lay under them has been drawn again: a frame of the monitor later (a compositor draws the
// screen anew a frame later; without one, the windows beneath redraw what they are shown).
int frameMs(const QRect &monitor)
{
    const QScreen *screen = QGuiApplication::screenAt(monitor.center());
    const double rate = screen && screen->refreshRate() >= 10 ? screen->refreshRate() : 60.0;
    return int(std::ceil(1000.0 / rate)) + 1;
}

QRect monitorAt(QPoint point, const QWidget &fallback)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = fallback.screen();
    return screen ? screen->geometry() : QRect();
}
} // namespace

FreezeSession::FreezeSession(QWidget &window, ScreenPixels &pixels,
                             ScreenAccess::PictureTaker takePicture, std::function<QPoint()> origin,
                             std::function<void(QWidget &)> addKeys, QObject *parent)
    : QObject(parent), m_window(window), m_pixels(pixels), m_takePicture(std::move(takePicture)),
      m_origin(std::move(origin)), m_addKeys(std::move(addKeys))
{}

FreezeSession::~FreezeSession() = default;

void FreezeSession::toggle()
{
    switch (m_state) {
    case State::On:
        unfreeze();
        return;
    case State::Taking:
        return;
    case State::Off:
        break;
    }
    const QRect monitor = monitorAt(m_origin(), m_window);
    if (monitor.isEmpty())
        return;
    m_state = State::Taking;
    m_retaking = false;
    const quint64 request = ++m_request;
    // The picture shows what lies under the program's own windows.
    Q_EMIT takingPicture(true);
    setOwnWindowsHidden(true);
    takeWhenGone(request, monitor);
}

void FreezeSession::takeWhenGone(quint64 request, const QRect &monitor)
{
    zvx11::sync();
    QTimer::singleShot(frameMs(monitor), this, [this, request, monitor] {
        if (request == m_request && m_state == State::Taking)
            take(monitor);
    });
}

bool FreezeSession::escape()
{
    if (!frozen())
        return false;
    unfreeze();
    return true;
}

const WaitNote *FreezeSession::waitNote() const
{
    return m_note && m_note->isVisible() ? m_note.get() : nullptr;
}

void FreezeSession::take(const QRect &monitor)
{
    const quint64 request = m_request;
    if (!m_takePicture) {
        taken(request, monitor, QImage(), QString());
        return;
    }
    QPointer<FreezeSession> alive(this);
    m_takePicture(
        monitor, this,
        [alive, request, monitor](const QImage &picture, const QString &error) {
            if (alive)
                alive->taken(request, monitor, picture, error);
        },
        [alive, request, monitor] {
            if (alive)
                alive->waiting(request, monitor);
        });
}

void FreezeSession::waiting(quint64 request, const QRect &monitor)
{
    // Told once per freeze: a second picture is not to wait on a note of its own.
    if (request != m_request || m_state != State::Taking || m_retaking)
        return;
    if (!m_note)
        m_note = std::make_unique<WaitNote>();
    m_note->showBeside(m_window.frameGeometry(), monitor);
}

void FreezeSession::taken(quint64 request, const QRect &monitor, const QImage &picture,
                          const QString &error)
{
    if (request != m_request || m_state != State::Taking)
        return;
    const bool noteShown = waitNote() != nullptr;
    hideNote();
    if (noteShown && !picture.isNull() && !m_retaking) {
        // Allowed now, and kept so by the desktop: the next picture comes at once.
        m_retaking = true;
        takeWhenGone(++m_request, monitor);
        return;
    }
    if (picture.isNull()) {
        m_state = State::Off;
        setOwnWindowsHidden(false);
        Q_EMIT takingPicture(false);
        reportError(error.isEmpty()
                        ? PortalScreenshot::message(PortalScreenshot::Failure::BadPicture)
                        : error);
        return;
    }
    freeze(picture, monitor);
}

void FreezeSession::hideNote()
{
    if (m_note)
        m_note->hide();
}

void FreezeSession::makePictureWindow()
{
    m_picture = std::make_unique<FrozenPictureWindow>();
    connect(m_picture.get(), &FrozenPictureWindow::closeRequested, this, &FreezeSession::unfreeze);
    if (m_addKeys)
        m_addKeys(*m_picture);
    // The monitor may go while its picture is shown. While Qt announces that, the monitor is
    // still listed: the picture's is looked for once the change is through.
    connect(qApp, &QGuiApplication::screenRemoved, m_picture.get(), [this] {
        QTimer::singleShot(0, this, [this] {
            if (frozen() &&
                monitorAt(m_picture->monitor().center(), m_window) != m_picture->monitor())
                unfreeze();
        });
    });
}

void FreezeSession::freeze(const QImage &picture, const QRect &monitor)
{
    if (!m_picture)
        makePictureWindow();
    m_state = State::On;
    m_pixels.setPicture(picture, monitor.topLeft());
    m_picture->showPicture(m_pixels.picture(), monitor);
    // A window that takes the focus comes up on top of the one that had it, also where that is
    // a full-screen window of another program.
    m_picture->activateWindow();
    // Shown after the picture, so the ruler comes up above it.
    setOwnWindowsHidden(false);
    Q_EMIT takingPicture(false);
    Q_EMIT frozenChanged(true);
    // The picture lies above other windows; the ruler lies in that layer too while it is shown
    // and asks to be kept above the picture as a dialog is kept above its window, also while the
    // picture has the focus.
    keepAbovePicture(true);
    m_window.activateWindow();
    // A compositor may map the picture below a full-screen window of another program that had
    // the focus meanwhile (mutter does, now and then). It restacks a window on request while a
    // window of the same program is active: once the ruler is, the picture goes on top again,
    // and the ruler above it.
    zvx11::onNextFocusIn(m_picture.get(), [this] {
        m_picture->raise();
        m_window.raise();
    });
}

void FreezeSession::unfreeze()
{
    if (m_state != State::On)
        return;
    m_state = State::Off;
    keepAbovePicture(false);
    // The picture's memory goes with its window, which may be handling the very event that
    // ends it: gone from the screen now, deleted once that is through.
    m_picture->hide();
    // Its memory goes back to the system once the last of the picture is gone with it.
    connect(m_picture.get(), &QObject::destroyed, this, [] { zvmemory::giveBackFreed(); });
    m_picture.release()->deleteLater();
    m_pixels.clearPicture();
    Q_EMIT frozenChanged(false);
}

void FreezeSession::keepAbovePicture(bool above)
{
    // The window system's own property on the windows as they are now: Qt drops it when it
    // re-creates a window. It does so when a window whose stay-on-top changed is shown again,
    // and QWidget::winId() then still names the old one: the QWindow's is current.
    // Off again, also on windows hidden meanwhile: none may stay the dialog of a window that is
    // gone.
    QWindow *picture = m_picture ? m_picture->windowHandle() : nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_picture.get() && (w->isVisible() || !above) && w->windowHandle() &&
            w->windowHandle()->handle() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
            zvx11::setTransientFor(w->windowHandle()->winId(),
                                   above && picture ? picture->winId() : 0);
    }
}

void FreezeSession::setOwnWindowsHidden(bool hidden)
{
    if (hidden) {
        m_hiddenForPicture.clear();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // An open menu closes by itself; shown again it would not work.
            if (w->isVisible() && w != m_picture.get() && w->windowType() != Qt::Popup) {
                m_hiddenForPicture.push_back({w, w->frameGeometry().topLeft()});
                w->hide();
            }
        }
        return;
    }
    for (const auto &[w, place] : m_hiddenForPicture) {
        if (!w)
            continue;
        // A window the window manager placed itself would be placed anew, over a monitor the
        // picture now fills: it asks to come back where it was.
        if (QWindow *handle = w->windowHandle())
            handle->setFramePosition(place);
        w->show();
    }
    m_hiddenForPicture.clear();
    m_window.raise();
}
