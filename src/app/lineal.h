// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/commands.h"
#include "measure/calibrationstore.h"
#include "measure/resolutionsource.h"
#include "platform/outergeometry.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <array>
#include <functional>
#include <memory>
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

class QMenu;
class TAction;
class TMenuItem;
class TColorDialog;
class TFontDialog;
class FormSettings;
class TMesslinie;
class TLengthGrip;
class TKanten;
class PixelSource;
class TStandbild;

// The ruler window: frameless and above other windows by default, filled by the ruler. All of
// its commands are actions with shortcuts, shown in the ruler's popup menu; the window is
// dragged by the ruler and snaps to full width or height past the desktop's top or left edge.
// Sizes and places are of the outer window (with its frame, where it has one).
class TFormLineal : public QWidget
{
    Q_OBJECT

public:
    // With a settings file, the stored settings are applied while the window is created and
    // written when it closes; without one nothing is read or written.
    explicit TFormLineal(int pixelsPerInch, QWidget *parent = nullptr,
                         const QString &settingsFile = QString());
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

    // The monitors' resolutions: tests hand in fixed monitors.
    ResolutionSource &resolutionSource() { return m_resolution; }
    CalibrationStore &calibrations() { return m_calibrations; }
    // The ruler measures with the resolution of the monitor that holds the scale's origin.
    void updateMeasuringResolution();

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
    void KalibrierenClick();
    void UpdateUnitChecks();

    // Beyond the menu's commands: the pointer read-out, and moving and sizing by the keyboard.
    void MesslinieClick();
    void MesswertKopierenClick();
    TMesslinie *messlinie() const { return m_messlinie; }
    // Exact moves that never snap, and never so far that less than a square as large as the
    // ruler is thick stays on a monitor.
    void moveBy(int dx, int dy);
    // Changes the length when the arrow runs along the ruler; across it nothing happens.
    void changeLength(Qt::Orientation arrow, int delta);
    // From MinimumLength up to the desktop's extent along the ruler.
    void setLength(int length);
    // After the monitors changed: a ruler left on none comes back onto the nearest one.
    void keepOnMonitors();
    int length() const;
    // The menu at the ruler's top-left corner, as the keyboard opens it.
    void popupAtCorner();
    static constexpr int MinimumLength = 50;

    // Edge finding and the loupe read the screen's pixels; both are made when first switched on.
    void KantenClick();
    void LupeClick();
    TKanten *kanten() const { return m_kanten; }
    // Where the pixels come from: X by default; tests hand in a picture. Without one (a
    // Wayland session) both commands are disabled and say why.
    using PixelSourceFactory = std::function<std::unique_ptr<PixelSource>()>;
    void setPixelSourceFactory(PixelSourceFactory factory);
    // Runs the save of the window's destruction now, where the outcome can still be told, and
    // ends the settings' part: true when the file holds this run's values (or there is none).
    bool finishSettings();

    // "Bildschirm einfrieren": a picture of the monitor under the ruler, full-screen on it, on
    // which the read-out, edge finding and the loupe measure wherever the pointer is. Made when
    // first used; the frozen state is never stored.
    void EinfrierenClick();
    bool frozen() const;
    TStandbild *standbild() const { return m_standbild.get(); }
    // Takes the picture of one monitor and hands it, or why there is none, to `done`, at once or
    // later: through X, or on a Wayland session from the desktop portal. Tests hand in their own.
    using PictureDone = std::function<void(const QImage &picture, const QString &error)>;
    using PictureTaker = std::function<void(const QRect &monitor, PictureDone done)>;
    void setPictureTaker(PictureTaker taker) { m_pictureTaker = std::move(taker); }
    // Escape: clears the marker, or without one ends the frozen picture.
    void escapePressed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    void buildKeys();
    void buildMouse();
    void setAccessibleTexts();
    // Reads the stored settings while the window is made; they are written when it closes.
    void restoreSettings(const QString &settingsFile);
    void fitRuler();
    // The outer size across the ruler that the size rule gives.
    int thickness() const;
    // The drag past the top (horizontal) or left (vertical) edge.
    void snap(Qt::Orientation orientation);
    void keepUsableLength();
    TKanten *makeKanten();
    void updatePixelCommands();
    void stopPixelTools();
    void applyStoredPixelTools();
    void addPixelToolSettings();
    // Where a Shift+click sets the marker: on the nearest found edge while edges are found.
    QPoint markerPlace(QPoint rulerLocal);
    void watchMonitors();
    QList<QRect> monitorRects() const;
    Qt::Orientation axis() const;
    std::unique_ptr<PixelSource> makePixelSource();
    void takePicture(const QRect &monitor);
    void pictureTaken(quint64 request, const QRect &monitor, const QImage &picture,
                      const QString &error);
    void freeze(const QImage &picture, const QRect &monitor);
    void unfreeze();
    void setOwnWindowsHidden(bool hidden);
    void keepAbovePicture(bool above);
    void pixelSourceChanged();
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
    CalibrationStore m_calibrations;
    ResolutionSource m_resolution;
    TMesslinie *m_messlinie;
    TLengthGrip *m_lengthGrip;
    QPoint m_gripPress;
    int m_gripLength = 0;
    TKanten *m_kanten = nullptr;
    PixelSourceFactory m_pixelSourceFactory;
    QString m_pixelsUnreadable;
    // Edge finding and the loupe as the user wants them and as the settings file keeps them,
    // also while they are not made or cannot be used.
    struct PixelToolSettings
    {
        bool kantenWanted = false;
        int tolerance = 0; // 0: none stored
        bool lupeWanted = false;
        int factor = 0;
    } m_pixelSettings;
    enum class Freeze : quint8 { Off, Taking, On } m_freeze = Freeze::Off;
    quint64 m_freezeRequest = 0;
    PictureTaker m_pictureTaker;
    std::unique_ptr<TStandbild> m_standbild;
    std::vector<QPointer<QWidget>> m_hiddenForPicture;
};
