// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands.h"
#include "capture/screenaccess.h"
#include "platform/outergeometry.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <array>
#include <functional>
#include <memory>
#include <QDialog>
#include <QPointer>
#include <QWidget>

class QMenu;
class TAction;
class TMenuItem;
class TColorDialog;
class TFontDialog;
class CalibrationStore;
class EdgeFinder;
class FormSettings;
class FreezeSession;
class MeasuringTool;
class PixelTools;
class Placement;
class PointerReadout;
class RangedValue;
class ResolutionSource;
class RulerResolution;
class ScreenPixels;
class LengthGrip;

// The ruler window: frameless and above other windows by default, filled by the ruler. All of
// its commands are actions with shortcuts, shown in the ruler's popup menu; the window is
// dragged by the ruler and snaps to full width or height past the desktop's top or left edge.
// Sizes and places are of the outer window (with its frame, where it has one). What goes beyond
// the ruler's own commands are objects of their own that follow one another: the place on the
// monitors and the length by keys, the pointer read-out, edge finding and the loupe, the frozen
// picture and the measuring set on it. The window holds them and keeps only its own rules.
class TFormLineal : public QWidget
{
    Q_OBJECT

public:
    // With a settings file, the stored settings are applied while the window is created and
    // written when it closes; without one nothing is read or written. `screen` is what this
    // session lets the program see of the screen; by default nothing.
    explicit TFormLineal(int pixelsPerInch, QWidget *parent = nullptr,
                         const QString &settingsFile = QString(), const ScreenAccess &screen = {});
    ~TFormLineal() override;

    TzvXYRul *ruler() const { return zvXYRul1; }
    QMenu *popupMenu() const { return PopupMenu1; }
    // Commands without an action of their own (Beenden) have none.
    TAction *action(Command command) const { return m_actions[std::size_t(command)]; }
    TMenuItem *item(Command command) const { return m_items[std::size_t(command)]; }
    TColorDialog *colorDialog() const { return ColorDialog1; }
    TFontDialog *fontDialog() const { return FontDialog1; }
    // The desktop's logical resolution: sizes and fonts follow it.
    int pixelsPerInch() const { return m_pixelsPerInch; }

    // The window's state, held in check marks as the menu shows it.
    bool vertical() const;
    bool framed() const { return m_outer.framed(); }
    bool stayOnTop() const { return m_outer.stayOnTop(); }

    // The modeless offset dialog. It is made when first asked for: its text shows the ruler's
    // offset at that moment, which only the dialog itself changes after start-up, and its
    // fonts then need not delay the ruler's first appearance.
    using OffsetDialogFactory = std::function<std::unique_ptr<QWidget>(TzvXYRul &ruler)>;
    void setOffsetDialogFactory(OffsetDialogFactory factory)
    {
        m_offsetFactory = std::move(factory);
    }
    QWidget *offsetDialog() const { return m_offsetDialog.get(); }

    // The modal About box; tests replace it.
    using AboutFactory = std::function<QDialog *(TFormLineal *owner)>;
    void setAboutFactory(AboutFactory factory) { m_aboutFactory = std::move(factory); }
    QDialog *aboutBox() const { return AboutBox1; }

    // The desktop the snaps fill; tests replace it.
    using DesktopProvider = std::function<QRect()>;
    void setDesktopProvider(DesktopProvider provider) { m_desktop = std::move(provider); }

    // The ruler measures with the resolution of the monitor that holds the scale's origin; tests
    // hand in fixed monitors.
    RulerResolution &rulerResolution() const { return *m_resolution; }
    ResolutionSource &resolutionSource() const;
    CalibrationStore &calibrations() const;

    // Outer geometry: the frame's corner and size.
    int formLeft() const { return m_outer.left(); }
    int formTop() const { return m_outer.top(); }
    int formWidth() const { return m_outer.width(); }
    int formHeight() const { return m_outer.height(); }
    void setFormLeft(int left) { m_outer.setLeft(left); }
    void setFormTop(int top) { m_outer.setTop(top); }
    void setFormWidth(int width) { m_outer.setWidth(width); }
    void setFormHeight(int height) { m_outer.setHeight(height); }

    void ZentimeterClick();
    void InchesClick();
    void PixelClick();
    void PicasClick();
    void FarbeClick();
    void SchriftClick();
    void FormResize();
    void OffsetClick();
    void VertikalClick();
    void TitelClick();
    void FormCreate();
    void FormCloseClick();
    void zvXYRul1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void zvXYRul1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos,
                           QPoint globalPos);
    void VordergrundClick();
    void ueberClick();
    void TransparenzClick();
    void UpdateUnitChecks();

    // Beyond the spec's commands: the pointer read-out, and moving and sizing by the keyboard.
    void MesslinieClick();
    PointerReadout *readout() const { return m_readout; }
    Placement &placement() const { return *m_placement; }
    // The menu at the ruler's top-left corner, as the keyboard opens it.
    void popupAtCorner();
    static constexpr int MinimumLength = 50;
    // Runs the save of the window's destruction now, where the outcome can still be told, and
    // ends the settings' part: true when the file holds this run's values (or there is none).
    bool finishSettings();

    // Edge finding and the loupe.
    PixelTools &pixelTools() const { return *m_pixelTools; }
    EdgeFinder &edgeFinder() const { return *m_finder; }
    // What the pixel tools read now, and the one tolerance by which they tell edges apart.
    ScreenPixels &screenPixels() const { return *m_pixels; }
    RangedValue &tolerance() const { return *m_tolerance; }
    // "Bildschirm einfrieren".
    FreezeSession &freezeSession() const { return *m_freeze; }
    // The measuring set on the frozen picture, and "Messbild speichern...".
    MeasuringTool &measuringTool() const { return *m_measuring; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's own rules between what it holds: the mouse on the ruler, the read-out that
    // the pixel tools need, the frozen picture's check mark, layer and menu.
    void wireRules();
    void setAccessibleTexts();
    // Reads the stored settings while the window is made; they are written when it closes.
    void restoreSettings(const QString &settingsFile);
    void fitRuler();
    // The outer size across the ruler that the size rule gives.
    int thickness() const;
    // The drag past the top (horizontal) or left (vertical) edge.
    void snap(Qt::Orientation orientation);
    void keepUsableLength();
    // A length given in pixels at 96 pixels per inch, at the desktop's resolution.
    int scaled(int length96) const { return zvscreen::scaledLength(length96, m_pixelsPerInch); }

    int m_pixelsPerInch;
    TzvXYRul *zvXYRul1;
    QMenu *PopupMenu1;
    TFontDialog *FontDialog1;
    TColorDialog *ColorDialog1;
    std::array<TAction *, CommandCount> m_actions{};
    std::array<TMenuItem *, CommandCount> m_items{};
    OuterGeometry m_outer;
    QPoint m_dragAnchor;
    OffsetDialogFactory m_offsetFactory;
    std::unique_ptr<QWidget> m_offsetDialog;
    QPointer<QDialog> AboutBox1;
    AboutFactory m_aboutFactory;
    DesktopProvider m_desktop;
    std::unique_ptr<FormSettings> m_settings;
    RulerResolution *m_resolution;
    ScreenPixels *m_pixels;
    RangedValue *m_tolerance;
    Placement *m_placement;
    LengthGrip *m_lengthGrip;
    FreezeSession *m_freeze;
    PointerReadout *m_readout;
    EdgeFinder *m_finder;
    PixelTools *m_pixelTools;
    MeasuringTool *m_measuring;
};
