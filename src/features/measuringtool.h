// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/picturesave.h"
#include "measure/measurement.h"
#include "measure/setdrawing.h"
#include "overlay/measuringsetview.h"

#include <functional>
#include <memory>
#include <optional>
#include <QHash>
#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <span>

class EdgeFinder;
class FreezeSession;
class FrozenPictureWindow;
class MeasuringSet;
class PointerReadout;
class QWidget;
class RangedValue;
class ScreenPixels;
class TzvXYRul;

// The measuring set on the frozen picture: it begins with a picture and goes with it, pins
// included. It takes the pointer and the keys 1, 2, 3, Delete and Backspace on the picture,
// draws on it, copies the pins as a table and saves the picture with them. It measures in the
// ruler's unit at its measuring resolution (the picture's monitor holds the ruler's origin) and
// finds edges with the one tolerance of edge finding.
class MeasuringTool : public QObject
{
    Q_OBJECT

public:
    // A Shift+click in Abstände sets the `readout`'s marker, as on the ruler; the `finder`'s
    // loupe shows the live measurement.
    MeasuringTool(FreezeSession &freeze, ScreenPixels &pixels, TzvXYRul &ruler,
                  RangedValue &tolerance, PointerReadout *readout = nullptr,
                  EdgeFinder *finder = nullptr, QObject *parent = nullptr);
    ~MeasuringTool() override;

    bool active() const;
    // What it measures and holds; none while nothing is frozen.
    const MeasuringSet *set() const { return m_set.get(); }
    MeasuringSetView *view() const { return m_view; }

    // Abstände while nothing is frozen.
    zvmeasure::MeasureKind mode() const;
    void setMode(zvmeasure::MeasureKind mode);
    void removeLastPin();
    // The pin under the pointer, else the last one.
    void removePinAtPointer();
    // Escape while a box or a segment is drawn: that drag goes, the picture and its pins stay.
    bool cancelDrag();
    // The arrow keys: the point being measured moves by whole pixels.
    void nudge(int dx, int dy);

    bool hasPins() const;
    // What "Messwert kopieren" copies: the pins' table on the frozen picture where there are
    // pins, else what the label beside the pointer shows there, else the read-out's reading.
    void copy() const;
    // The picture with its pins, as it is saved.
    QImage savedPicture() const;
    // Asks where, with a name of the date and time in the user's pictures folder, and begins
    // to save there as PNG (PictureSave); false where no save began.
    bool savePicture(QWidget *dialogParent);
    // Where to save: tests answer for the file dialog.
    using FileChooser = PictureSave::FileChooser;
    void setFileChooser(FileChooser chooser) { m_saving->setFileChooser(std::move(chooser)); }
    PictureSave &pictureSave() { return *m_saving; }

    // The live measurement's label, as the loupe shows it; empty where there is none.
    QString liveText() const;

Q_SIGNALS:
    // What is measured or pinned changed.
    void changed();

private:
    // Measures on the picture the window shows, until it goes.
    void start(FrozenPictureWindow &picture);
    void stop();
    void unitChanged();
    void toleranceChanged(int tolerance);
    // The pointer on the picture, at points of the desktop.
    void pointerMoved(QPoint global, Qt::KeyboardModifiers modifiers);
    void pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global);
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global);
    void pointerLeft();
    void refresh();

    ScreenPixels &m_pixels;
    TzvXYRul &m_ruler;
    RangedValue &m_tolerance;
    QPointer<PointerReadout> m_readout;
    QPointer<EdgeFinder> m_finder;
    std::unique_ptr<MeasuringSet> m_set;
    QPointer<FrozenPictureWindow> m_picture;
    QPointer<MeasuringSetView> m_view;
    QString m_plainDescription;
    QRect m_loupe; // on the desktop; empty while it is hidden
    std::optional<zvmeasure::PinsLayout> m_pins;
    unsigned m_pinsRevision = 0;
    QHash<QString, QSize> m_labelSizes;
    PictureSave *m_saving;
};

// The keys that act on the frozen picture alone.
struct PictureKeyRow
{
    QKeyCombination key;
    void (*run)(MeasuringTool &tool);
};
std::span<const PictureKeyRow> pictureKeyTable();
