// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/screenaccess.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class FrozenPictureWindow;
class QWidget;
class ScreenPixels;
class WaitNote;

// "Bildschirm einfrieren": the life of one frozen picture. It takes the picture of the monitor
// that holds the ruler's origin while the program's own windows are off the screen, shows it over
// that whole monitor in a window of its own and keeps the program's windows above it, until it is
// ended or its monitor goes. While it is shown the picture is what the screen's pixels read. The
// features that measure on it take their input from its window. Nothing of it is stored.
//
// While the desktop may be asking the user whether the program may take the picture, a note
// beside the ruler says so, and no message box covers the desktop's question. A picture that
// comes after the note was shown may hold the note: it is taken once more without it.
class FreezeSession : public QObject
{
    Q_OBJECT

public:
    // `window` is the ruler's; `pixels` read the picture while it is shown; `origin` gives the
    // point of the desktop whose monitor is frozen; `addKeys` gives the picture the ruler's keys,
    // so they work while it has the focus.
    FreezeSession(QWidget &window, ScreenPixels &pixels, ScreenAccess::PictureTaker takePicture,
                  std::function<QPoint()> origin, std::function<void(QWidget &)> addKeys,
                  QObject *parent = nullptr);
    ~FreezeSession() override;

    bool frozen() const { return m_state == State::On; }
    // A picture is being taken: nothing more is asked for once this is over.
    bool taking() const { return m_state == State::Taking; }
    // The picture's window while frozen; none otherwise.
    FrozenPictureWindow *picture() const { return m_picture.get(); }

    // The note shown while the desktop may be asking the user; none otherwise.
    const WaitNote *waitNote() const;

    // Freezes, or ends the frozen picture; while a picture is being taken it does nothing.
    void toggle();
    // Ends the frozen picture; false where there was none.
    bool escape();

Q_SIGNALS:
    // From the moment the program's windows leave the screen for the picture until they are
    // back: nothing of the program may show meanwhile.
    void takingPicture(bool taking);
    // Sent once the picture is shown and the program's windows are back, and once it is gone.
    void frozenChanged(bool frozen);

private:
    enum class State : quint8 { Off, Taking, On };

    void take(const QRect &monitor);
    // Takes the picture once the program's windows hidden for it are off the screen.
    void takeWhenGone(quint64 request, const QRect &monitor);
    void waiting(quint64 request, const QRect &monitor);
    void taken(quint64 request, const QRect &monitor, const QImage &picture, const QString &error);
    void hideNote();
    void freeze(const QImage &picture, const QRect &monitor);
    void unfreeze();
    void makePictureWindow();
    void setOwnWindowsHidden(bool hidden);
    void keepAbovePicture(bool above);

    QWidget &m_window;
    ScreenPixels &m_pixels;
    ScreenAccess::PictureTaker m_takePicture;
    std::function<QPoint()> m_origin;
    std::function<void(QWidget &)> m_addKeys;
    State m_state = State::Off;
    quint64 m_request = 0;
    // This freeze's picture is the second one, taken after the note.
    bool m_retaking = false;
    std::unique_ptr<WaitNote> m_note;
    std::unique_ptr<FrozenPictureWindow> m_picture;
    struct Hidden
    {
        QPointer<QWidget> window;
        QPoint place;
    };
    std::vector<Hidden> m_hiddenForPicture;
};
