// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/screenaccess.h"

#include <QImage>
#include <QObject>
#include <QPoint>

class FormSettings;
class TKanten;
class TMenuItem;
class TMesslinie;
class TzvXYRul;

// Edge finding and the loupe on the read-out of one ruler: their entries, what the user wants of
// them (kept also while they cannot be used, so a Wayland session brings them back with the next
// picture), their settings, and where their pixels come from: the live screen where this session
// can read it, or a frozen picture.
class PixelTools : public QObject
{
    Q_OBJECT

public:
    // The menu entries that show each tool's check mark and whether it can be used now.
    struct Entries
    {
        TMenuItem *edges;
        TMenuItem *loupe;
    };
    PixelTools(TzvXYRul *ruler, TMesslinie *readout, const ScreenAccess &screen, Entries entries,
               QObject *parent = nullptr);

    void toggleEdges();
    void toggleLoupe();
    // Both off, as the read-out they live on goes off.
    void stopAll();
    // The wheel over the ruler or the picture: the tolerance, with Ctrl the loupe's factor.
    void wheelTurned(int notches, Qt::KeyboardModifiers modifiers);
    // The pixels now come from this picture, its top-left pixel at `origin` on the desktop; a
    // null picture: from the live screen again.
    void sourceChanged(const QImage &picture, QPoint origin);
    // Where a Shift+click sets the marker: on the found edge nearest to the click while edges
    // are found.
    QPoint markerPlace(QPoint rulerLocal);

    // [Kanten] and [Lupe]; once both are read, what was on comes on again where it can.
    void addSettings(FormSettings &settings);

    bool usable() const;
    TKanten *kanten() const { return m_kanten; }

    static constexpr int ToleranceStep = 2; // per notch of the wheel

Q_SIGNALS:
    // A tool came on: it shows what it finds on the read-out, which must be on.
    void readoutNeeded();

private:
    void setOn(TMenuItem *entry, bool &wanted, void (TKanten::*set)(bool), bool on);
    void updateEntries();
    void bringBackWanted();

    TzvXYRul *m_ruler;
    Entries m_entries;
    ScreenAccess m_screen;
    QImage m_picture;
    QPoint m_pictureOrigin;
    TKanten *m_kanten;
    bool m_edgesWanted = false;
    bool m_loupeWanted = false;
};
