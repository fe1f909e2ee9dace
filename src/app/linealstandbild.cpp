// SPDX-License-Identifier: GPL-3.0-or-later
// The ruler window's frozen picture: taking it, showing it over its monitor, and measuring on it.
#include "app/lineal.h"

#include "measure/edgefinder.h"
#include "measure/freezepicture.h"
#include "measure/loupewindow.h"
#include "measure/messlinie.h"
#include "measure/portalscreenshot.h"
#include "measure/standbild.h"
#include "measure/x11pixelsource.h"
#include "platform/actions.h"
#include "platform/errors.h"
#include "platform/session.h"
#include "platform/x11.h"

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {
// Hidden windows leave the screen only when the display server has drawn what lay under them.
constexpr int SettleMs = 200;

QRect monitorAt(QPoint point, const QWidget &fallback)
{
    QScreen *screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = fallback.screen();
    return screen ? screen->geometry() : QRect();
}

// On a Wayland session only the desktop portal sees other programs' windows.
TFormLineal::PictureTaker defaultPictureTaker(QObject *owner)
{
    if (!zvsession::waylandSession()) {
        return [](const QRect &monitor, const TFormLineal::PictureDone &done) {
            QString why;
            const QImage picture = zvfreeze::grabThroughX(monitor, &why);
            done(picture, why);
        };
    }
    // One client for the program's run: a request it gave up is still heard, to remove its file.
    auto *portal = new PortalScreenshot(QDBusConnection::sessionBus(), owner);
    auto pending = std::make_shared<TFormLineal::PictureDone>();
    QObject::connect(portal, &PortalScreenshot::taken, owner, [pending](const QImage &picture) {
        if (const TFormLineal::PictureDone done = std::exchange(*pending, {}))
            done(picture, QString());
    });
    QObject::connect(portal, &PortalScreenshot::failed, owner,
                     [pending](PortalScreenshot::Failure, const QString &message) {
                         if (const TFormLineal::PictureDone done = std::exchange(*pending, {}))
                             done(QImage(), message);
                     });
    return [portal, pending](const QRect &monitor, const TFormLineal::PictureDone &done) {
        *pending = done;
        portal->take(zvscreen::virtualDesktop(), monitor);
    };
}
} // namespace

bool TFormLineal::frozen() const
{
    return m_freeze == Freeze::On;
}

void TFormLineal::EinfrierenClick()
{
    switch (m_freeze) {
    case Freeze::On:
        unfreeze();
        return;
    case Freeze::Taking:
        return;
    case Freeze::Off:
        break;
    }
    // The monitor that holds the scale's origin: the one the ruler measures with.
    const QRect monitor = monitorAt(zvXYRul1->mapToGlobal(QPoint(0, 0)), *this);
    if (monitor.isEmpty())
        return;
    m_freeze = Freeze::Taking;
    const quint64 request = ++m_freezeRequest;
    // The picture shows what lies under the program's own windows.
    setOwnWindowsHidden(true);
    QTimer::singleShot(SettleMs, this, [this, request, monitor] {
        if (request == m_freezeRequest)
            takePicture(monitor);
    });
}

void TFormLineal::takePicture(const QRect &monitor)
{
    if (!m_pictureTaker)
        m_pictureTaker = defaultPictureTaker(this);
    const quint64 request = m_freezeRequest;
    QPointer<TFormLineal> alive(this);
    m_pictureTaker(monitor, [alive, request, monitor](const QImage &picture, const QString &error) {
        if (alive)
            alive->pictureTaken(request, monitor, picture, error);
    });
}

void TFormLineal::pictureTaken(quint64 request, const QRect &monitor, const QImage &picture,
                               const QString &error)
{
    if (request != m_freezeRequest || m_freeze != Freeze::Taking)
        return;
    if (picture.isNull()) {
        m_freeze = Freeze::Off;
        setOwnWindowsHidden(false);
        reportError(error.isEmpty()
                        ? PortalScreenshot::message(PortalScreenshot::Failure::BadPicture)
                        : error);
        return;
    }
    freeze(picture, monitor);
}

void TFormLineal::freeze(const QImage &picture, const QRect &monitor)
{
    if (!m_standbild) {
        m_standbild = std::make_unique<TStandbild>();
        connect(m_standbild.get(), &TStandbild::pointerMoved, m_messlinie, &TMesslinie::update);
        connect(m_standbild.get(), &TStandbild::pressed, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global) {
                    // As on the ruler: Shift+click sets the marker, the right button the menu.
                    if (button == Qt::LeftButton && modifiers == Qt::ShiftModifier)
                        m_messlinie->toggleMarker(markerPlace(zvXYRul1->mapFromGlobal(global)));
                    else if (button == Qt::RightButton)
                        PopupMenu1->popup(global);
                });
        connect(m_standbild.get(), &TStandbild::wheelTurned, this,
                [this](QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint global) {
                    // The tolerance and the loupe's factor turn as over the ruler.
                    const QPointF local = zvXYRul1->mapFromGlobal(QPointF(global));
                    QWheelEvent wheel(local, QPointF(global), QPoint(), angleDelta, Qt::NoButton,
                                      modifiers, Qt::NoScrollPhase, false);
                    QCoreApplication::sendEvent(zvXYRul1, &wheel);
                });
        // The keys without a menu entry work over the picture as over the ruler; the commands'
        // keys work in every window of the program.
        for (const KeyRow &row : keyTable()) {
            auto *shortcut = new QShortcut(QKeySequence(row.key), m_standbild.get());
            shortcut->setContext(Qt::WindowShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this, run = row.run] { runReporting([this, run] { run(*this); }); });
        }
        // The monitor may go while its picture is shown.
        connect(qApp, &QGuiApplication::screenRemoved, m_standbild.get(), [this] {
            if (frozen() &&
                monitorAt(m_standbild->monitor().center(), *this) != m_standbild->monitor())
                unfreeze();
        });
    }
    m_freeze = Freeze::On;
    m_standbild->showPicture(picture, monitor);
    // A window that takes the focus comes up on top of the one that had it, also where that is
    // a full-screen window of another program.
    m_standbild->activateWindow();
    action(Command::Einfrieren)->setChecked(true);
    pixelSourceChanged();
    // Shown after the picture, so the ruler comes up above it. The picture lies above other
    // windows; the ruler lies in that layer too while it is shown, whatever "Vordergrund" says,
    // and asks to be kept above the picture as a dialog is kept above its window, also while
    // the picture has the focus.
    setOwnWindowsHidden(false);
    m_outer.setStayOnTop(true);
    keepAbovePicture(true);
    activateWindow();
    // A compositor may map the picture below a full-screen window of another program that had
    // the focus meanwhile (mutter does, now and then). It restacks a window on request while a
    // window of the same program is active: once the ruler is, the picture goes on top again,
    // and the ruler above it.
    zvx11::onNextFocusIn(m_standbild.get(), [this] {
        m_standbild->raise();
        raise();
    });
    m_messlinie->update();
}

void TFormLineal::unfreeze()
{
    if (m_freeze != Freeze::On)
        return;
    m_freeze = Freeze::Off;
    keepAbovePicture(false);
    action(Command::Einfrieren)->setChecked(false);
    m_outer.setStayOnTop(action(Command::Vordergrund)->checked());
    // The picture's memory goes with its window.
    m_standbild.reset();
    updatePixelCommands();
    if (!m_pixelsUnreadable.isEmpty()) {
        // Where the live screen cannot be read (a Wayland session) neither is offered: they come
        // on again with the next picture.
        m_pixelSettings.kantenWanted = item(Command::Kanten)->checked();
        m_pixelSettings.lupeWanted = item(Command::Lupe)->checked();
        stopPixelTools();
    }
    pixelSourceChanged();
    m_messlinie->update();
}

void TFormLineal::keepAbovePicture(bool above)
{
    // The window system's own property on the windows as they are now: Qt drops it when it
    // re-creates a window. It does so when a window whose stay-on-top changed is shown again,
    // and QWidget::winId() then still names the old one: the QWindow's is current.
    QWindow *picture = m_standbild ? m_standbild->windowHandle() : nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != m_standbild.get() && w->isVisible() && w->windowHandle() &&
            w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            zvx11::setTransientFor(w->windowHandle()->winId(),
                                   above && picture ? picture->winId() : 0);
    }
}

void TFormLineal::escapePressed()
{
    if (m_messlinie->marker())
        m_messlinie->clearMarker();
    else if (frozen())
        unfreeze();
}

void TFormLineal::pixelSourceChanged()
{
    const bool wasUnreadable = !m_pixelsUnreadable.isEmpty();
    updatePixelCommands();
    if (m_kanten)
        m_kanten->resetSource();
    // Where only a picture can be read, what was on last time comes on again with it.
    if (wasUnreadable && frozen())
        applyStoredPixelTools();
}

std::unique_ptr<PixelSource> TFormLineal::makePixelSource()
{
    if (frozen() && m_standbild)
        return std::make_unique<ImagePixelSource>(m_standbild->picture(),
                                                  m_standbild->monitor().topLeft());
    if (m_pixelSourceFactory)
        return m_pixelSourceFactory();
    // Through XWayland the screen reads black: never read it there.
    if (zvsession::waylandSession())
        return nullptr;
    return X11PixelSource::create();
}

void TFormLineal::setOwnWindowsHidden(bool hidden)
{
    if (hidden) {
        m_hiddenForPicture.clear();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // An open menu closes by itself; shown again it would not work.
            if (w->isVisible() && w != m_standbild.get() && w->windowType() != Qt::Popup) {
                m_hiddenForPicture.emplace_back(w);
                w->hide();
            }
        }
        return;
    }
    for (const QPointer<QWidget> &w : m_hiddenForPicture) {
        if (w)
            w->show();
    }
    m_hiddenForPicture.clear();
    raise();
}
