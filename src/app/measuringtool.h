// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/measurementtext.h"
#include "measure/measuringsetview.h"

#include <functional>
#include <memory>
#include <QKeyCombination>
#include <QObject>
#include <QPointer>
#include <span>

class MeasuringSet;
class QWidget;
class TStandbild;

// The measuring set on the frozen picture: it begins with a picture and goes with it, pins
// included. It takes the pointer and the keys 1, 2, 3, Delete and Backspace on the picture,
// draws on it, copies the pins as a table and saves the picture with them.
class MeasuringTool : public QObject
{
    Q_OBJECT

public:
    explicit MeasuringTool(QObject *parent = nullptr);
    ~MeasuringTool() override;

    // Measures on the picture the window shows, until it goes.
    void start(TStandbild &picture);
    void stop();
    bool active() const;
    // What it measures and holds; none while nothing is frozen.
    const MeasuringSet *set() const { return m_set.get(); }
    MeasuringSetView *view() const { return m_view; }

    void setUnit(const zvmeasure::MeasureUnit &unit);
    void setTolerance(int tolerance);
    // Abstände while nothing is frozen.
    zvmeasure::MeasureKind mode() const;
    void setMode(zvmeasure::MeasureKind mode);
    void removeLastPin();

    // The pointer on the picture, at points of the desktop; the left button only.
    void pointerMoved(QPoint global, Qt::KeyboardModifiers modifiers);
    void pressed(QPoint global, Qt::KeyboardModifiers modifiers);
    void released(QPoint global, Qt::KeyboardModifiers modifiers);
    void pointerLeft();

    bool hasPins() const;
    // The pins' table on the clipboard.
    void copyPins() const;
    // The picture with its pins, as it is saved.
    QImage savedPicture() const;
    // Asks where, with a name of the date and time in the user's pictures folder, and saves
    // there as PNG; false where nothing was saved.
    bool savePicture(QWidget *dialogParent);
    // Where to save: tests answer for the file dialog.
    using FileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    void setFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    static QString suggestedPath();

    // The live measurement's label, as the loupe shows it; empty where there is none.
    QString liveText() const;

Q_SIGNALS:
    // What is measured or pinned changed.
    void changed();

private:
    void refresh();

    std::unique_ptr<MeasuringSet> m_set;
    QPointer<TStandbild> m_picture;
    QPointer<MeasuringSetView> m_view;
    QString m_plainDescription;
    zvmeasure::MeasureUnit m_unit;
    int m_tolerance;
    FileChooser m_chooser;
};

// The keys that act on the frozen picture alone.
struct PictureKeyRow
{
    QKeyCombination key;
    void (*run)(MeasuringTool &tool);
};
std::span<const PictureKeyRow> pictureKeyTable();
