// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"

#include "app/freezesession.h"
#include "app/lengthgrip.h"
#include "app/measuringtool.h"
#include "app/pixeltools.h"
#include "app/placement.h"
#include "dialogs/calibrationdialog.h"
#include "dialogs/colordialog.h"
#include "dialogs/fontdialog.h"
#include "measure/edgefinder.h"
#include "measure/measuringset.h"
#include "measure/messlinie.h"
#include "measure/standbild.h"
#include "platform/accessible.h"
#include "platform/actions.h"
#include "settings/formsettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

namespace {
// Lengths in pixels at 96 pixels per inch; they grow with the desktop's resolution.
// The ruler's thickness across the scale.
constexpr int Thickness = 27;
constexpr int FramedHorizontalHeight = 54; // outer height with the tool-window frame
constexpr int FramedVerticalWidth = 35;    // outer width with the tool-window frame
constexpr int DesignWidth = 422;
constexpr int DesignHeight = 35;
// How far past the top or left edge a drag may go before the ruler snaps.
constexpr int SnapThreshold = 10;
// The offset dialog opens this far right of and below the window's corner: it clears a
// frameless ruler in either orientation.
constexpr int OffsetDialogDistance = 30;
// Switching the frame on moves the window so that the ruler stays about where it was.
constexpr int FrameShiftUp = 21;
constexpr int FrameShiftLeft = 4;
// The resize zone at the far end.
constexpr int GripThickness = 6;
} // namespace

TFormLineal::TFormLineal(int pixelsPerInch, QWidget *parent, const QString &settingsFile,
                         const ScreenAccess &screen)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pixelsPerInch(pixelsPerInch), m_outer(*this, [this] { fitRuler(); }),
      m_desktop(&zvscreen::virtualDesktop), m_resolution(pixelsPerInch, m_calibrations)
{
    setObjectName(QStringLiteral("FormLineal"));
    setWindowTitle(QStringLiteral("Zelv-Lineal"));

    zvXYRul1 = new TzvXYRul(pixelsPerInch, this);
    zvXYRul1->setObjectName(QStringLiteral("zvXYRul1"));
    zvXYRul1->setGeometry(0, 0, scaled(DesignWidth), scaled(DesignHeight));
    zvXYRul1->setToolTip(QStringLiteral("Menü: Rechte Maustaste."));
    zvXYRul1->setPositionH(TPositionH::alhBottom);
    zvXYRul1->setPositionV(TPositionV::alvNone);
    zvXYRul1->setUnits(TUnits::unPixel);
    zvXYRul1->setOffset(0);
    zvXYRul1->setOffsetUnit(TOffsetUnits::unOnePixel);
    resize(scaled(DesignWidth), scaled(DesignHeight));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const CommandObjects commands = buildCommands(*this, *PopupMenu1);
    m_actions = commands.actions;
    m_items = commands.items;
    addKeys(*this, *this);
    item(Command::MesswertKopieren)->menuAction()->setEnabled(false);
    // Goes with the ruler it watches, so no event can reach it after the ruler is gone.
    m_messlinie = new TMesslinie(zvXYRul1, zvXYRul1);
    m_lengthGrip = new TLengthGrip(zvXYRul1, scaled(GripThickness));
    FontDialog1 = new TFontDialog(QStringLiteral("FontDialog1"), pixelsPerInch, this);
    ColorDialog1 = new TColorDialog(QStringLiteral("ColorDialog1"), this);
    setAccessibleTexts();
    describeCommands(commands, screen.pointerOnlyOnPicture);
    m_placement = new Placement(
        m_outer, *zvXYRul1, m_resolution, [this] { return m_desktop(); }, scaled(MinimumLength),
        this);
    m_pixelTools = new PixelTools(zvXYRul1, m_messlinie, screen,
                                  {item(Command::Kanten), item(Command::Lupe)}, this);
    m_freeze = new FreezeSession(
        *this, screen.takePicture, [this] { return zvXYRul1->mapToGlobal(QPoint(0, 0)); },
        [this](QWidget &picture) { addKeys(picture, *this); }, this);
    m_measuring = new MeasuringTool(this);
    buildMouse();
    wireFeatures();

    FormCreate();
    if (!settingsFile.isEmpty())
        restoreSettings(settingsFile);
    UpdateUnitChecks();
    updateMeasuringResolution();
    // A monitor plugged in or out may change what the origin stands on.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &TFormLineal::updateMeasuringResolution);
        connect(app, &QGuiApplication::screenRemoved, this,
                &TFormLineal::updateMeasuringResolution);
    }
}

TFormLineal::~TFormLineal()
{
    if (m_settings)
        m_settings->saveUnsaved();
}

bool TFormLineal::finishSettings()
{
    if (!m_settings)
        return true;
    m_settings->saveUnsaved();
    const bool saved = m_settings->saved();
    m_settings.reset();
    return saved;
}

void TFormLineal::buildMouse()
{
    connect(zvXYRul1, &TzvXYRul::mousePressed, this, &TFormLineal::zvXYRul1MouseDown);
    connect(zvXYRul1, &TzvXYRul::mouseMoved, this, &TFormLineal::zvXYRul1MouseMove);
    // The read-out: Shift+left click sets or clears the marker; the press still anchors a drag.
    connect(zvXYRul1, &TzvXYRul::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                if (button == Qt::LeftButton && modifiers == Qt::ShiftModifier)
                    m_messlinie->toggleMarker(m_pixelTools->markerPlace(pos));
            });
    connect(zvXYRul1, &TzvXYRul::mouseMoved, m_messlinie, &TMesslinie::update);
    connect(zvXYRul1, &TzvXYRul::doubleClicked, this, &TFormLineal::TitelClick);
    connect(zvXYRul1, &TzvXYRul::rightButtonReleased, this,
            [this](QPoint globalPos) { PopupMenu1->popup(globalPos); });
    connect(m_lengthGrip, &TLengthGrip::pressed, this, [this](QPoint globalPos) {
        m_gripPress = globalPos;
        m_gripLength = m_placement->length();
    });
    connect(m_lengthGrip, &TLengthGrip::dragged, this, [this](QPoint globalPos) {
        const QPoint moved = globalPos - m_gripPress;
        m_placement->setLength(m_gripLength + (zvXYRul1->hRuler() ? moved.x() : moved.y()));
    });
}

void TFormLineal::wireFeatures()
{
    // Edge finding and the loupe show what they find on the read-out, and turn with the wheel
    // over the ruler and over the frozen picture alike.
    connect(m_pixelTools, &PixelTools::readoutNeeded, this, [this] {
        if (!item(Command::Messlinie)->checked())
            MesslinieClick();
    });
    connect(zvXYRul1, &TzvXYRul::wheelTurned, m_pixelTools, &PixelTools::wheelTurned);
    connect(m_freeze, &FreezeSession::wheelTurned, m_pixelTools, &PixelTools::wheelTurned);
    // The frozen picture stands for the screen: the pixel tools read it, the read-out follows
    // the pointer over it, and the ruler stays above it whatever "Vordergrund" says.
    connect(m_freeze, &FreezeSession::frozenChanged, this, [this](bool frozen) {
        action(Command::Einfrieren)->setChecked(frozen);
        m_outer.setStayOnTop(frozen || action(Command::Vordergrund)->checked());
        const TStandbild *picture = m_freeze->standbild();
        m_pixelTools->sourceChanged(frozen ? picture->picture() : QImage(),
                                    frozen ? picture->monitor().topLeft() : QPoint());
        m_messlinie->update();
    });
    connect(m_freeze, &FreezeSession::takingPicture, m_messlinie, &TMesslinie::setPaused);
    connect(m_freeze, &FreezeSession::pointerMoved, m_messlinie, &TMesslinie::update);
    connect(m_freeze, &FreezeSession::pressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global) {
                // As on the ruler: Shift+click sets the marker, the right button the menu. The
                // left button measures; a box or a segment takes Shift at its release.
                const bool marker = button == Qt::LeftButton && modifiers == Qt::ShiftModifier &&
                                    m_measuring->mode() == zvmeasure::MeasureKind::Abstaende;
                if (marker)
                    m_messlinie->toggleMarker(
                        m_pixelTools->markerPlace(zvXYRul1->mapFromGlobal(global)));
                else if (button == Qt::LeftButton)
                    m_measuring->pressed(global, modifiers);
                else if (button == Qt::RightButton)
                    PopupMenu1->popup(global);
            });
    wireMeasuringSet();
}

void TFormLineal::wireMeasuringSet()
{
    // The measuring set lives on the picture, in the ruler's unit at its measuring resolution
    // (the picture's monitor is the one that holds the ruler's origin), and finds edges with the
    // tolerance of edge finding, which the wheel turns there as well.
    const auto unit = [this] {
        return zvmeasure::MeasureUnit{zvXYRul1->units(), zvXYRul1->pixelsPerInch()};
    };
    connect(m_freeze, &FreezeSession::frozenChanged, this, [this, unit](bool frozen) {
        if (frozen) {
            m_measuring->setUnit(unit());
            m_measuring->setTolerance(m_pixelTools->kanten()->tolerance());
            m_measuring->start(*m_freeze->standbild());
        } else {
            m_measuring->stop();
        }
        action(Command::MessbildSpeichern)->setEnabled(frozen);
        item(Command::MessbildSpeichern)->menuAction()->setEnabled(frozen);
    });
    connect(zvXYRul1, &TzvXYRul::scaleChanged, this,
            [this, unit] { m_measuring->setUnit(unit()); });
    connect(m_freeze, &FreezeSession::wheelTurned, this,
            [this] { m_measuring->setTolerance(m_pixelTools->kanten()->tolerance()); });
    connect(m_freeze, &FreezeSession::pointerMoved, m_measuring, &MeasuringTool::pointerMoved);
    connect(m_freeze, &FreezeSession::released, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global) {
                if (button == Qt::LeftButton)
                    m_measuring->released(global, modifiers);
            });
    connect(m_freeze, &FreezeSession::pointerLeft, m_measuring, &MeasuringTool::pointerLeft);
    // The loupe shows the live value under its pixels: the measuring set's while it measures,
    // else the read-out's.
    const auto loupeReading = [this] {
        const QString live = m_measuring->liveText();
        m_pixelTools->kanten()->setLoupeReading(
            live.isEmpty() ? m_messlinie->overlay()->picture().text : live);
    };
    connect(m_messlinie, &TMesslinie::readingChanged, this, loupeReading);
    connect(m_measuring, &MeasuringTool::changed, this, loupeReading);
    action(Command::MessbildSpeichern)->setEnabled(false);
    item(Command::MessbildSpeichern)->menuAction()->setEnabled(false);
}

bool TFormLineal::vertical() const
{
    return item(Command::Vertikal)->checked();
}

void TFormLineal::fitRuler()
{
    // The ruler fills the client area; a hidden window gets no resize event until it is shown.
    if (zvXYRul1->geometry() != rect())
        zvXYRul1->setGeometry(rect());
}

void TFormLineal::FormCreate()
{
    FormResize();
    UpdateUnitChecks();
}

void TFormLineal::FormResize()
{
    // A maximised window has the size the window system gives it.
    if (m_outer.keepsSystemSize())
        return;
    if (vertical())
        setFormWidth(thickness());
    else
        setFormHeight(thickness());
}

int TFormLineal::thickness() const
{
    if (vertical())
        return scaled(framed() ? FramedVerticalWidth : Thickness);
    return scaled(framed() ? FramedHorizontalHeight : Thickness);
}

void TFormLineal::UpdateUnitChecks()
{
    const TUnits units = zvXYRul1->units();
    item(Command::Zentimeter)->setChecked(units == TUnits::unCM);
    item(Command::Inches)->setChecked(units == TUnits::unInches);
    item(Command::Pixel)->setChecked(units == TUnits::unPixel);
    item(Command::Picas)->setChecked(units == TUnits::unPica);
}

void TFormLineal::ZentimeterClick()
{
    zvXYRul1->setUnits(TUnits::unCM);
    UpdateUnitChecks();
}

void TFormLineal::InchesClick()
{
    zvXYRul1->setUnits(TUnits::unInches);
    UpdateUnitChecks();
}

void TFormLineal::PixelClick()
{
    zvXYRul1->setUnits(TUnits::unPixel);
    UpdateUnitChecks();
}

void TFormLineal::PicasClick()
{
    zvXYRul1->setUnits(TUnits::unPica);
    UpdateUnitChecks();
}

void TFormLineal::OffsetClick()
{
    if (!m_offsetDialog && m_offsetFactory)
        m_offsetDialog = m_offsetFactory(*zvXYRul1);
    if (!m_offsetDialog)
        return;
    const int distance = scaled(OffsetDialogDistance);
    m_offsetDialog->move(formLeft() + distance, formTop() + distance);
    QCoreApplication::processEvents();
    m_offsetDialog->show();
    m_offsetDialog->raise();
    m_offsetDialog->activateWindow();
}

void TFormLineal::TransparenzClick()
{
    OffsetClick();
}

void TFormLineal::updateMeasuringResolution()
{
    zvXYRul1->setPixelsPerInch(m_resolution.resolutionAt(zvXYRul1->mapToGlobal(QPoint(0, 0))));
}

void TFormLineal::KalibrierenClick()
{
    const QPoint origin = zvXYRul1->mapToGlobal(QPoint(0, 0));
    const std::optional<Monitor> monitor = m_resolution.monitorWithSizeAt(origin);
    if (!monitor)
        return;
    // The dialog stands on the monitor the ruler stands on: that is the glass the object is
    // held to.
    TFormKalibrieren dialog(*monitor, m_resolution.logicalPixelsPerInch(),
                            m_calibrations.calibration(monitor->id), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_calibrations.setCalibration(monitor->id, dialog.calibration());
    updateMeasuringResolution();
}

void TFormLineal::VertikalClick()
{
    TMenuItem *vertikal = item(Command::Vertikal);
    vertikal->setChecked(!vertikal->checked());
    if (vertikal->checked()) {
        zvXYRul1->setPositionV(TPositionV::alvRight);
        if (!m_outer.keepsSystemSize())
            setFormHeight(formWidth());
    } else {
        zvXYRul1->setPositionH(TPositionH::alhBottom);
        if (!m_outer.keepsSystemSize())
            setFormWidth(formHeight());
    }
    FormResize();
    keepUsableLength();
    // A square ruler turns without a resize; the grip must follow all the same.
    m_lengthGrip->place();
    m_messlinie->clearMarker();
}

void TFormLineal::keepUsableLength()
{
    if (m_outer.keepsSystemSize())
        return;
    // A ruler no longer than it is thick shows no scale, and turning it keeps it square.
    if (vertical()) {
        if (formHeight() <= formWidth())
            setFormHeight(scaled(DesignWidth));
    } else if (formWidth() <= formHeight()) {
        setFormWidth(scaled(DesignWidth));
    }
}

void TFormLineal::VordergrundClick()
{
    TAction *vordergrund = action(Command::Vordergrund);
    vordergrund->setChecked(!vordergrund->checked());
    // Over a frozen picture the ruler stays above it all the same.
    m_outer.setStayOnTop(vordergrund->checked() || m_freeze->frozen());
}

void TFormLineal::TitelClick()
{
    TMenuItem *titel = item(Command::Titel);
    titel->setChecked(!titel->checked());
    // The window keeps its outer rectangle, takes the thickness of the new style and then
    // moves so that the ruler stays about where it was.
    const bool framedNow = titel->checked();
    QRect outer = m_outer.rect();
    if (vertical())
        outer.setWidth(scaled(framedNow ? FramedVerticalWidth : Thickness));
    else
        outer.setHeight(scaled(framedNow ? FramedHorizontalHeight : Thickness));
    const QPoint shift(scaled(FrameShiftLeft), scaled(FrameShiftUp));
    outer.translate(framedNow ? -shift : shift);
    m_outer.setFramed(framedNow, outer);
}

void TFormLineal::FarbeClick()
{
    if (ColorDialog1->Execute(this))
        zvXYRul1->setColor(ColorDialog1->color());
}

void TFormLineal::SchriftClick()
{
    FontDialog1->setFont(zvXYRul1->rulerFont());
    if (FontDialog1->Execute(this))
        zvXYRul1->setRulerFont(FontDialog1->font());
}

void TFormLineal::ueberClick()
{
    if (!m_aboutFactory)
        return;
    AboutBox1 = m_aboutFactory(this);
    if (AboutBox1)
        AboutBox1->exec();
}

void TFormLineal::FormCloseClick()
{
    close();
}

void TFormLineal::zvXYRul1MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos)
{
    m_dragAnchor = pos;
}

void TFormLineal::zvXYRul1MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint,
                                    QPoint globalPos)
{
    if (!buttons.testFlag(Qt::LeftButton))
        return;
    // Worked out from the global pointer and the place asked for, never from the place the
    // window system reports: under a window manager that answers late, and a move computed from
    // it would count a move twice or snap from a place the window no longer has.
    const QMargins m = m_outer.margins();
    const QPoint corner = globalPos - zvXYRul1->pos() - QPoint(m.left(), m.top()) - m_dragAnchor;
    const int snapThreshold = scaled(SnapThreshold);
    // Past both edges at once, the top wins.
    if (corner.y() < -snapThreshold)
        snap(Qt::Horizontal);
    else if (corner.x() < -snapThreshold)
        snap(Qt::Vertical);
    else
        m_outer.moveTo(corner);
}

void TFormLineal::snap(Qt::Orientation orientation)
{
    // What the vertical command makes of the ruler, then the corner and the desktop's length,
    // asked for in one request.
    const bool horizontal = orientation == Qt::Horizontal;
    item(Command::Vertikal)->setChecked(!horizontal);
    if (horizontal)
        zvXYRul1->setPositionH(TPositionH::alhBottom);
    else
        zvXYRul1->setPositionV(TPositionV::alvRight);
    const QRect desktop = m_desktop();
    // A maximised window keeps the thickness the window system gave it.
    const bool keep = m_outer.keepsSystemSize();
    m_outer.setRect(horizontal ? QRect(0, 0, desktop.width(), keep ? formHeight() : thickness())
                               : QRect(0, 0, keep ? formWidth() : thickness(), desktop.height()));
    m_lengthGrip->place();
    m_messlinie->clearMarker();
}

void TFormLineal::resizeEvent(QResizeEvent *event)
{
    if (!m_outer.takeReport(*event))
        return;
    fitRuler();
    FormResize();
}

void TFormLineal::moveEvent(QMoveEvent *event)
{
    if (!m_outer.takeReport(*event))
        return;
    // The outer thickness must hold with the frame's real margins, which a window manager
    // makes known only once it has framed the window.
    if (m_outer.marginsChanged())
        FormResize();
    updateMeasuringResolution();
}

void TFormLineal::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_settings)
        m_settings->saveAtCloseRequest();
    // The offset dialog may still be open; closing the ruler ends the program all the same.
    QCoreApplication::quit();
}

void TFormLineal::MesslinieClick()
{
    TMenuItem *messlinie = item(Command::Messlinie);
    messlinie->setChecked(!messlinie->checked());
    // Edge finding and the loupe live on the read-out.
    if (!messlinie->checked())
        m_pixelTools->stopAll();
    m_messlinie->setActive(messlinie->checked());
    // Without the read-out there is nothing to copy.
    item(Command::MesswertKopieren)->menuAction()->setEnabled(messlinie->checked());
}

void TFormLineal::MesswertKopierenClick()
{
    // The pins kept on the frozen picture, where there are any; else the reading.
    if (m_measuring->hasPins())
        m_measuring->copyPins();
    else
        m_messlinie->copyToClipboard();
}

void TFormLineal::MessbildSpeichernClick()
{
    m_measuring->savePicture(this);
}

void TFormLineal::KantenClick()
{
    m_pixelTools->toggleEdges();
}

void TFormLineal::LupeClick()
{
    m_pixelTools->toggleLoupe();
}

void TFormLineal::EinfrierenClick()
{
    m_freeze->toggle();
}

void TFormLineal::escapePressed()
{
    if (m_messlinie->marker())
        m_messlinie->clearMarker();
    else
        m_freeze->escape();
}

void TFormLineal::popupAtCorner()
{
    PopupMenu1->popup(zvXYRul1->mapToGlobal(QPoint(0, 0)));
}

void TFormLineal::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "Zelv-Lineal", "Bildschirmlineal zum Messen von Abständen"},
        {zvXYRul1, "Lineal",
         "Maßstab mit Nullpunkt am linken oder oberen Rand. Linke Maustaste: verschieben; "
         "rechte Maustaste oder Umschalt+F10: Menü; Pfeiltasten: verschieben; "
         "Alt+Pfeiltasten: Länge ändern."},
        {m_messlinie->overlay(), "Messlinie", "Position des Mauszeigers auf dem Maßstab"},
        {PopupMenu1, "Befehle", "Befehle des Lineals"},
    });
}
