// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class EdgeFinder;
class FormSettings;
class FreezeSession;
class RangedValue;
class ScreenPixels;
class TMenuItem;
class TzvXYRul;

// Edge finding and the loupe as commands: their entries, what the user wants of them (kept also
// while they cannot be used, so a Wayland session brings them back with the next picture), the
// wheel that turns the tolerance and the loupe's factor, and their settings.
class PixelTools : public QObject
{
    Q_OBJECT

public:
    // A menu entry that shows a tool's check mark and whether it can be used now, and its tip
    // while it can.
    struct Entry
    {
        TMenuItem *item;
        QString description;
    };
    struct Entries
    {
        Entry edges;
        Entry loupe;
    };
    // The wheel over the ruler, and over the frozen picture where there is a `freeze`, turns the
    // tolerance and the loupe's factor.
    PixelTools(TzvXYRul *ruler, EdgeFinder &finder, ScreenPixels &pixels, RangedValue &tolerance,
               Entries entries, FreezeSession *freeze = nullptr, QObject *parent = nullptr);

    void toggleEdges();
    void toggleLoupe();
    // Both off, as the read-out they live on goes off.
    void stopAll();
    // The tolerance while edges are found or the screen is frozen (where the measuring set finds
    // edges with it too); with Ctrl the loupe's factor.
    void wheelTurned(int notches, Qt::KeyboardModifiers modifiers);

    // [Kanten] and [Lupe]; once both are read, what was on comes on again where it can.
    void addSettings(FormSettings &settings);

    static constexpr int ToleranceStep = 2; // per notch of the wheel

Q_SIGNALS:
    // A tool came on: it shows what it finds on the read-out, which must be on.
    void readoutNeeded();

private:
    void setOn(TMenuItem *entry, bool &wanted, void (EdgeFinder::*set)(bool), bool on);
    void pixelsChanged();
    void updateEntries();
    void bringBackWanted();

    TzvXYRul *m_ruler;
    EdgeFinder &m_finder;
    ScreenPixels &m_pixels;
    RangedValue &m_tolerance;
    Entries m_entries;
    bool m_usable;
    bool m_edgesWanted = false;
    bool m_loupeWanted = false;
};
