// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QObject>
#include <QRect>
#include <QString>

class IniFileStore;
class OuterGeometry;
class QWidget;

// The window binding: keeps the window's place and state in the rows zvsettings::WindowRows
// (outer rectangle, right and bottom exclusive). A place stored at another resolution is not
// restored. Beyond the place it restores the ruler's length from NormalPos (right - left, or
// bottom - top for a vertical ruler), so a ruler comes back as long as it was; the thickness
// is the window's own rule. A place that no screen would show keeps the start-up place. Place
// and length are read and set through the window's outer geometry, the one holder of the outer
// rectangle; the window itself gives only its show state.
class FormState : public QObject
{
    Q_OBJECT

public:
    // Lengths beyond this are not taken from the file; the window system's limit.
    static constexpr int MaxLength = 32767;

    using Predicate = std::function<bool()>;
    using ScreensProvider = std::function<QList<QRect>()>;

    FormState(IniFileStore *storage, QWidget *form, OuterGeometry &outer, int pixelsPerInch,
              Predicate isVertical, QObject *parent = nullptr);

    // The monitors a restored place must touch; tests replace them.
    void setScreensProvider(ScreensProvider provider) { m_screens = std::move(provider); }

    // Marks the binding restored only when the restore ran to its end; throws on failure.
    void RestoreState();
    // Does nothing until restored; throws ZvError when a write fails, and then stays not saved.
    void SaveState();

    bool restored() const { return m_restored; }
    bool saved() const { return m_saved; }

private:
    IniFileStore *m_storage;
    QWidget *m_form;
    OuterGeometry &m_outer;
    int m_pixelsPerInch;
    Predicate m_isVertical;
    ScreensProvider m_screens;
    QString m_section;
    bool m_restored = false;
    bool m_saved = false;
};
