// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"

#include "app/lengthgrip.h"
#include "app/linealsettings.h"
#include "app/placement.h"
#include "capture/screenpixels.h"
#include "dialogs/colordialog.h"
#include "dialogs/fontdialog.h"
#include "features/edgefinder.h"
#include "features/freezesession.h"
#include "features/measuringtool.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "features/rulerresolution.h"
#include "overlay/frozenpicturewindow.h"
#include "platform/accessible.h"
#include "platform/actions.h"
#include "settings/formsettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
      m_desktop(&zvscreen::virtualDesktop)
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
    FontDialog1 = new TFontDialog(QStringLiteral("FontDialog1"), pixelsPerInch, this);
    ColorDialog1 = new TColorDialog(QStringLiteral("ColorDialog1"), this);
    describeCommands(commands, screen.pointerOnlyOnPicture);
    addDialogKeys(*this, {Command::Kanten, Command::Lupe});
    m_resolution = new RulerResolution(*zvXYRul1, pixelsPerInch, this);
    m_placement = new Placement(
        m_outer, *zvXYRul1, m_resolution->source(), [this] { return m_desktop(); },
        scaled(MinimumLength), this);
    m_lengthGrip = new LengthGrip(zvXYRul1, *m_placement, scaled(GripThickness));
    m_pixels = new ScreenPixels(screen.livePixels, screen.livePixelsUnreadable, this);
    m_tolerance = new RangedValue(zvsettings::ToleranceRange, this);
    m_freeze = new FreezeSession(
        *this, *m_pixels, screen.takePicture,
        [this] { return zvXYRul1->mapToGlobal(QPoint(0, 0)); },
        [this](QWidget &picture) { addKeys(picture, *this); }, this);
    // Both go with the ruler they watch and draw on, so no event can reach them after it is gone.
    m_readout = new PointerReadout(zvXYRul1, *m_freeze, zvXYRul1);
    m_finder = new EdgeFinder(zvXYRul1, m_readout, *m_pixels, *m_tolerance, zvXYRul1);
    m_pixelTools = new PixelTools(zvXYRul1, *m_finder, *m_pixels, *m_tolerance,
                                  {{item(Command::Kanten), commandDescription(Command::Kanten)},
                                   {item(Command::Lupe), commandDescription(Command::Lupe)}},
                                  m_freeze, this);
    m_measuring =
        new MeasuringTool(*m_freeze, *m_pixels, *zvXYRul1, *m_tolerance, m_readout, m_finder, this);
    setAccessibleTexts();
    wireRules();

    FormCreate();
    if (!settingsFile.isEmpty())
        restoreSettings(settingsFile);
    UpdateUnitChecks();
    m_resolution->update();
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

void TFormLineal::restoreSettings(const QString &settingsFile)
{
    m_settings = zvlineal::bindSettings(*this, m_outer, settingsFile);
    m_settings->restore();
    // The size rule for the restored orientation, before the window is shown: a resize
    // made while the first resize event is delivered would not reach the ruler. The
    // stored width and height of the ruler give way to the window's client area. They
    // make the normal place, which a restored maximised state then covers.
    const Qt::WindowStates restoredState = windowState();
    setWindowState(Qt::WindowNoState);
    FormResize();
    keepUsableLength();
    fitRuler();
    setWindowState(restoredState);
}

void TFormLineal::keepUsableLength()
{
    // Turning a square ruler keeps it square.
    m_placement->keepUsableLength(vertical() ? Qt::Vertical : Qt::Horizontal, scaled(DesignWidth));
}

void TFormLineal::wireRules()
{
    connect(zvXYRul1, &TzvXYRul::mousePressed, this, &TFormLineal::zvXYRul1MouseDown);
    connect(zvXYRul1, &TzvXYRul::mouseMoved, this, &TFormLineal::zvXYRul1MouseMove);
    connect(zvXYRul1, &TzvXYRul::doubleClicked, this, &TFormLineal::TitelClick);
    connect(zvXYRul1, &TzvXYRul::rightButtonReleased, this,
            [this](QPoint globalPos) { PopupMenu1->popup(globalPos); });
    // Edge finding and the loupe show what they find on the read-out.
    connect(m_pixelTools, &PixelTools::readoutNeeded, this, [this] {
        if (!item(Command::Messlinie)->checked())
            MesslinieClick();
    });
    // "Messbild speichern..." is offered while there is a picture to save.
    const auto offerSave = [this](bool offered) {
        action(Command::MessbildSpeichern)->setEnabled(offered);
        item(Command::MessbildSpeichern)->menuAction()->setEnabled(offered);
    };
    // The ruler stays above the frozen picture whatever "Vordergrund" says, and the picture's
    // right button opens the menu, as the ruler's does.
    connect(m_freeze, &FreezeSession::frozenChanged, this, [this, offerSave](bool frozen) {
        action(Command::Einfrieren)->setChecked(frozen);
        m_outer.setStayOnTop(frozen || action(Command::Vordergrund)->checked());
        offerSave(frozen);
        item(Command::MesswertKopieren)
            ->menuAction()
            ->setEnabled(frozen || item(Command::Messlinie)->checked());
        if (frozen) {
            connect(m_freeze->picture(), &FrozenPictureWindow::pressed, this,
                    [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint global) {
                        if (button == Qt::RightButton)
                            PopupMenu1->popup(global);
                    });
        }
    });
    offerSave(false);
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
    // What is pending, the move among it, is handled before the dialog shows: an open dialog
    // moves before it is raised, and a new one comes up where it was placed.
    QCoreApplication::processEvents();
    m_offsetDialog->show();
    m_offsetDialog->raise();
    m_offsetDialog->activateWindow();
}

void TFormLineal::TransparenzClick()
{
    OffsetClick();
}

ResolutionSource &TFormLineal::resolutionSource() const
{
    return m_resolution->source();
}

CalibrationStore &TFormLineal::calibrations() const
{
    return m_resolution->calibrations();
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
    m_readout->clearMarker();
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
    m_readout->clearMarker();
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
    m_resolution->update();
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
    m_readout->setActive(messlinie->checked());
    // Without the read-out there is nothing to copy, but on the frozen picture.
    item(Command::MesswertKopieren)
        ->menuAction()
        ->setEnabled(messlinie->checked() || m_freeze->frozen());
}

void TFormLineal::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "Zelv-Lineal", "Bildschirmlineal zum Messen von Abständen"},
        {zvXYRul1, "Lineal",
         "Maßstab mit Nullpunkt am linken oder oberen Rand. Linke Maustaste: verschieben; "
         "rechte Maustaste oder Umschalt+F10: Menü; Pfeiltasten: verschieben; "
         "Alt+Pfeiltasten: Länge ändern."},
        {PopupMenu1, "Befehle", "Befehle des Lineals"},
    });
}
