// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"

#include "app/lengthgrip.h"
#include "measure/calibrationdialog.h"
#include "measure/messlinie.h"
#include "platform/accessible.h"
#include "platform/actions.h"
#include "platform/colordialog.h"
#include "platform/errors.h"
#include "platform/fontdialog.h"
#include "platform/screen.h"
#include "settings/formsettings.h"
#include "settings/inifilestore.h"

#include <algorithm>
#include <iterator>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QWindow>
#include <utility>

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
// How long to wait for a window manager to put its frame on or off: 40 x 25 ms.
constexpr int FrameCheckInterval = 25;
constexpr int MaxFrameChecks = 40;

struct ActionEntry
{
    const char *name;
    QKeyCombination key;
    void (TFormLineal::*handler)();
};

const ActionEntry ActionTable[] = {
    {"ActionCM", Qt::CTRL | Qt::Key_Z, &TFormLineal::ZentimeterClick},
    {"ActionInch", Qt::CTRL | Qt::Key_I, &TFormLineal::InchesClick},
    {"ActionPixel", Qt::CTRL | Qt::Key_X, &TFormLineal::PixelClick},
    {"ActionPica", Qt::CTRL | Qt::Key_C, &TFormLineal::PicasClick},
    {"ActionOffset", Qt::CTRL | Qt::Key_O, &TFormLineal::OffsetClick},
    {"ActionVertikal", Qt::CTRL | Qt::Key_A, &TFormLineal::VertikalClick},
    {"ActionVordergrund", Qt::CTRL | Qt::Key_V, &TFormLineal::VordergrundClick},
    {"ActionFarbe", Qt::CTRL | Qt::Key_F, &TFormLineal::FarbeClick},
    {"ActionSchrift", Qt::CTRL | Qt::Key_S, &TFormLineal::SchriftClick},
    {"ActionGroesse", Qt::CTRL | Qt::Key_G, &TFormLineal::TitelClick},
    {"ActionTransparenz", Qt::CTRL | Qt::Key_T, &TFormLineal::TransparenzClick},
    {"ActionUeber", Qt::CTRL | Qt::Key_U, &TFormLineal::ueberClick},
    {"ActionMesslinie", Qt::CTRL | Qt::Key_M, &TFormLineal::MesslinieClick},
    {"ActionKalibrieren", Qt::CTRL | Qt::Key_K, &TFormLineal::KalibrierenClick},
};

struct MenuEntry
{
    const char *name;
    const char *caption; // "-" is a separator
    const char *action;
};

const MenuEntry MenuTable[] = {
    {"Zentimeter", "Zentimeter", "ActionCM"},
    {"Inches", "Inches", "ActionInch"},
    {"Pixel", "Pixel", "ActionPixel"},
    {"Picas", "Picas", "ActionPica"},
    {"N1", "-", nullptr},
    {"Offset", "Offset", "ActionOffset"},
    {"Vertikal", "Vertikal", "ActionVertikal"},
    {"Vordergrund", "Vordergrund", "ActionVordergrund"},
    {"N2", "-", nullptr},
    {"Farbe", "Farbe", "ActionFarbe"},
    {"Schrift", "Schrift", "ActionSchrift"},
    {"Titel", "Grösse", "ActionGroesse"},
    {"ActionTransparenz1", "Transparenz", "ActionTransparenz"},
    {"N4", "-", nullptr},
    {"Messlinie", "Messlinie", "ActionMesslinie"},
    {"Kalibrieren", "Kalibrieren...", "ActionKalibrieren"},
    {"N3", "-", nullptr},
    {"ueber", "ueber...", "ActionUeber"},
    {"Beenden", "Beenden", nullptr},
};

constexpr QKeyCombination CloseKey = Qt::ALT | Qt::Key_F4;

// Keys that act only while the ruler window is active and have no menu entry.
struct KeyEntry
{
    QKeyCombination key;
    void (*run)(TFormLineal &form);
};

const KeyEntry KeyTable[] = {
    {Qt::Key_Left, [](TFormLineal &f) { f.moveBy(-1, 0); }},
    {Qt::Key_Right, [](TFormLineal &f) { f.moveBy(1, 0); }},
    {Qt::Key_Up, [](TFormLineal &f) { f.moveBy(0, -1); }},
    {Qt::Key_Down, [](TFormLineal &f) { f.moveBy(0, 1); }},
    {Qt::SHIFT | Qt::Key_Left, [](TFormLineal &f) { f.moveBy(-10, 0); }},
    {Qt::SHIFT | Qt::Key_Right, [](TFormLineal &f) { f.moveBy(10, 0); }},
    {Qt::SHIFT | Qt::Key_Up, [](TFormLineal &f) { f.moveBy(0, -10); }},
    {Qt::SHIFT | Qt::Key_Down, [](TFormLineal &f) { f.moveBy(0, 10); }},
    {Qt::ALT | Qt::Key_Left, [](TFormLineal &f) { f.changeLength(Qt::Horizontal, -1); }},
    {Qt::ALT | Qt::Key_Right, [](TFormLineal &f) { f.changeLength(Qt::Horizontal, 1); }},
    {Qt::ALT | Qt::Key_Up, [](TFormLineal &f) { f.changeLength(Qt::Vertical, -1); }},
    {Qt::ALT | Qt::Key_Down, [](TFormLineal &f) { f.changeLength(Qt::Vertical, 1); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Left,
     [](TFormLineal &f) { f.changeLength(Qt::Horizontal, -10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Right,
     [](TFormLineal &f) { f.changeLength(Qt::Horizontal, 10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Up, [](TFormLineal &f) { f.changeLength(Qt::Vertical, -10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Down, [](TFormLineal &f) { f.changeLength(Qt::Vertical, 10); }},
    {Qt::SHIFT | Qt::Key_F10, [](TFormLineal &f) { f.popupAtCorner(); }},
    {Qt::Key_Menu, [](TFormLineal &f) { f.popupAtCorner(); }},
    {Qt::Key_Escape, [](TFormLineal &f) { f.messlinie()->clearMarker(); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_C, [](TFormLineal &f) { f.messlinie()->copyToClipboard(); }},
};

// The resize zone at the far end.
constexpr int GripThickness = 6;
} // namespace

TFormLineal::TFormLineal(int pixelsPerInch, QWidget *parent, const QString &settingsFile)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pixelsPerInch(pixelsPerInch), m_desktop(&zvscreen::virtualDesktop),
      m_resolution(pixelsPerInch, m_calibrations)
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

    buildMenu();
    m_clock.start();
    buildKeys();
    // Goes with the ruler it watches, so no event can reach it after the ruler is gone.
    m_messlinie = new TMesslinie(zvXYRul1, zvXYRul1);
    m_lengthGrip = new TLengthGrip(zvXYRul1, scaled(GripThickness));
    connect(m_lengthGrip, &TLengthGrip::pressed, this, [this](QPoint globalPos) {
        m_gripPress = globalPos;
        m_gripLength = length();
    });
    connect(m_lengthGrip, &TLengthGrip::dragged, this, [this](QPoint globalPos) {
        const QPoint moved = globalPos - m_gripPress;
        setLength(m_gripLength + (zvXYRul1->hRuler() ? moved.x() : moved.y()));
    });
    m_frameWatch.setInterval(FrameCheckInterval);
    connect(&m_frameWatch, &QTimer::timeout, this, &TFormLineal::checkFrameMargins);

    FontDialog1 = new TFontDialog(QStringLiteral("FontDialog1"), pixelsPerInch, this);
    ColorDialog1 = new TColorDialog(QStringLiteral("ColorDialog1"), this);

    connect(zvXYRul1, &TzvXYRul::mousePressed, this, &TFormLineal::zvXYRul1MouseDown);
    connect(zvXYRul1, &TzvXYRul::mouseMoved, this, &TFormLineal::zvXYRul1MouseMove);
    // The read-out: Shift+left click sets or clears the marker; the press still anchors a drag.
    connect(zvXYRul1, &TzvXYRul::mousePressed, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos) {
                if (button == Qt::LeftButton && modifiers == Qt::ShiftModifier)
                    m_messlinie->toggleMarker(pos);
            });
    connect(zvXYRul1, &TzvXYRul::mouseMoved, m_messlinie, &TMesslinie::update);
    connect(zvXYRul1, &TzvXYRul::doubleClicked, this, &TFormLineal::TitelClick);
    connect(zvXYRul1, &TzvXYRul::rightButtonReleased, this,
            [this](QPoint globalPos) { PopupMenu1->popup(globalPos); });

    // Alt+F4 closes the window also where no window manager provides it.
    auto *closeShortcut = new QShortcut(QKeySequence(CloseKey), this);
    connect(closeShortcut, &QShortcut::activated, this, &TFormLineal::FormCloseClick);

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
    setAccessibleTexts();
}

TFormLineal::~TFormLineal()
{
    if (m_settings)
        m_settings->saveUnsaved();
}

void TFormLineal::buildMenu()
{
    for (const ActionEntry &entry : ActionTable) {
        const QString name = QString::fromLatin1(entry.name);
        auto *a = new TAction(name, name, QKeySequence(entry.key), this);
        connect(a, &TAction::execute, this, entry.handler);
    }
    action(QStringLiteral("ActionVordergrund"))->setChecked(true);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntry &entry : MenuTable) {
        auto *menuItem = new TMenuItem(QString::fromLatin1(entry.name),
                                       QString::fromUtf8(entry.caption), PopupMenu1);
        if (entry.action)
            menuItem->bindAction(action(QString::fromLatin1(entry.action)));
    }
    item(QStringLiteral("ActionTransparenz1"))->setVisible(false);
    TMenuItem *beenden = item(QStringLiteral("Beenden"));
    beenden->setShortcutText(QKeySequence(CloseKey));
    connect(beenden, &TMenuItem::clicked, this, &TFormLineal::FormCloseClick);
}

void TFormLineal::buildKeys()
{
    for (const KeyEntry &entry : KeyTable) {
        auto *shortcut = new QShortcut(QKeySequence(entry.key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, run = entry.run] { runReporting([this, run] { run(*this); }); });
    }
}

TMenuItem *TFormLineal::item(const QString &name) const
{
    return PopupMenu1->findChild<TMenuItem *>(name, Qt::FindDirectChildrenOnly);
}

TAction *TFormLineal::action(const QString &name) const
{
    return findChild<TAction *>(name, Qt::FindDirectChildrenOnly);
}

bool TFormLineal::stayOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

QMargins TFormLineal::frameMargins() const
{
    const QRect outer = frameGeometry();
    const QRect inner = geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

int TFormLineal::formLeft() const
{
    return frameGeometry().x();
}

int TFormLineal::formTop() const
{
    return frameGeometry().y();
}

int TFormLineal::formWidth() const
{
    return frameGeometry().width();
}

int TFormLineal::formHeight() const
{
    return frameGeometry().height();
}

void TFormLineal::setFormLeft(int left)
{
    if (left != formLeft())
        move(left, formTop());
}

void TFormLineal::setFormTop(int top)
{
    if (top != formTop())
        move(formLeft(), top);
}

void TFormLineal::setFormWidth(int width)
{
    const QMargins m = frameMargins();
    const int client = std::max(1, width - m.left() - m.right());
    if (client != this->width()) {
        resize(client, height());
        fitRuler();
    }
}

void TFormLineal::setFormHeight(int height)
{
    const QMargins m = frameMargins();
    const int client = std::max(1, height - m.top() - m.bottom());
    if (client != this->height()) {
        resize(width(), client);
        fitRuler();
    }
}

void TFormLineal::fitRuler()
{
    // The ruler fills the client area; a hidden window gets no resize event until it is shown.
    if (zvXYRul1->geometry() != rect())
        zvXYRul1->setGeometry(rect());
}

void TFormLineal::applyWindowFlags()
{
    Qt::WindowFlags flags =
        m_framed
            ? (Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
            : (Qt::Window | Qt::FramelessWindowHint);
    if (m_stayOnTopWanted)
        flags |= Qt::WindowStaysOnTopHint;
    if (QWindow *handle = windowHandle()) {
        // In place: re-creating the native window would make it jump under a window manager.
        overrideWindowFlags(flags);
        handle->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void TFormLineal::FormCreate()
{
    FormResize();
    UpdateUnitChecks();
}

void TFormLineal::FormResize()
{
    // A maximised window has the size the window system gives it.
    if (keepsSystemSize())
        return;
    if (item(QStringLiteral("Vertikal"))->checked())
        setFormWidth(scaled(m_framed ? FramedVerticalWidth : Thickness));
    else
        setFormHeight(scaled(m_framed ? FramedHorizontalHeight : Thickness));
}

void TFormLineal::UpdateUnitChecks()
{
    const TUnits units = zvXYRul1->units();
    item(QStringLiteral("Zentimeter"))->setChecked(units == TUnits::unCM);
    item(QStringLiteral("Inches"))->setChecked(units == TUnits::unInches);
    item(QStringLiteral("Pixel"))->setChecked(units == TUnits::unPixel);
    item(QStringLiteral("Picas"))->setChecked(units == TUnits::unPica);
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
    const std::optional<Monitor> monitor = m_resolution.monitorAt(origin);
    if (!monitor)
        return;
    TFormKalibrieren dialog(*monitor, m_resolution.logicalPixelsPerInch(),
                            m_calibrations.calibration(monitor->id), this);
    dialog.adjustSize();
    // On the monitor the ruler stands on: that is the glass the object is held to.
    QRect placed(QPoint(0, 0), dialog.frameGeometry().size());
    placed.moveCenter(monitor->geometry.center());
    dialog.move(placed.topLeft());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_calibrations.setCalibration(monitor->id, dialog.calibration());
    updateMeasuringResolution();
}

void TFormLineal::VertikalClick()
{
    TMenuItem *vertikal = item(QStringLiteral("Vertikal"));
    vertikal->setChecked(!vertikal->checked());
    if (vertikal->checked()) {
        zvXYRul1->setPositionV(TPositionV::alvRight);
        if (!keepsSystemSize())
            setFormHeight(formWidth());
    } else {
        zvXYRul1->setPositionH(TPositionH::alhBottom);
        if (!keepsSystemSize())
            setFormWidth(formHeight());
    }
    FormResize();
    keepUsableLength();
    // A square ruler turns without a resize; the grip must follow all the same.
    m_lengthGrip->place();
    m_messlinie->clearMarker();
}

bool TFormLineal::keepsSystemSize() const
{
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return false;
    // Without a window manager nothing maximises the window: it stays a ruler.
    const QScreen *s = screen();
    if (!isVisible() || !s)
        return true;
    const QSize available = s->availableGeometry().size();
    return formWidth() >= available.width() && formHeight() >= available.height();
}

void TFormLineal::keepUsableLength()
{
    if (keepsSystemSize())
        return;
    // A ruler no longer than it is thick shows no scale, and turning it keeps it square.
    if (item(QStringLiteral("Vertikal"))->checked()) {
        if (formHeight() <= formWidth())
            setFormHeight(scaled(DesignWidth));
    } else if (formWidth() <= formHeight()) {
        setFormWidth(scaled(DesignWidth));
    }
}

void TFormLineal::VordergrundClick()
{
    TAction *vordergrund = action(QStringLiteral("ActionVordergrund"));
    vordergrund->setChecked(!vordergrund->checked());
    const QRect outer = frameGeometry();
    m_stayOnTopWanted = vordergrund->checked();
    applyWindowFlags();
    keepOuterGeometry(outer);
}

void TFormLineal::keepOuterGeometry(const QRect &outer)
{
    // A window manager frames (or unframes) the window some time later; until then the margins
    // read as before, so the outer rectangle is applied again once they change.
    m_pendingOuter = outer;
    m_marginsBeforeFrameChange = frameMargins();
    m_frameChecks = 0;
    applyOuterGeometry(outer);
    // Reframing moves nothing on the screen, so no event tells when it is done: look.
    m_frameWatch.start();
}

void TFormLineal::checkFrameMargins()
{
    if (!m_pendingOuter || ++m_frameChecks > MaxFrameChecks) {
        m_frameWatch.stop();
        m_pendingOuter.reset();
        return;
    }
    if (frameMargins() != m_marginsBeforeFrameChange) {
        m_frameWatch.stop();
        applyOuterGeometry(*std::exchange(m_pendingOuter, std::nullopt));
    }
}

void TFormLineal::applyOuterGeometry(const QRect &outer)
{
    const QMargins m = frameMargins();
    resize(std::max(1, outer.width() - m.left() - m.right()),
           std::max(1, outer.height() - m.top() - m.bottom()));
    fitRuler();
    move(outer.topLeft());
}

void TFormLineal::TitelClick()
{
    TMenuItem *titel = item(QStringLiteral("Titel"));
    titel->setChecked(!titel->checked());
    // The window keeps its outer rectangle, takes the thickness of the new style and then
    // moves so that the ruler stays about where it was.
    QRect outer = frameGeometry();
    m_framed = titel->checked();
    applyWindowFlags();
    if (item(QStringLiteral("Vertikal"))->checked())
        outer.setWidth(scaled(m_framed ? FramedVerticalWidth : Thickness));
    else
        outer.setHeight(scaled(m_framed ? FramedHorizontalHeight : Thickness));
    const QPoint shift(scaled(FrameShiftLeft), scaled(FrameShiftUp));
    outer.translate(m_framed ? -shift : shift);
    keepOuterGeometry(outer);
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
    // Worked out from the global pointer: moves the window system has not carried out yet
    // cannot count twice, so the pressed point stays under the pointer at any speed.
    const QMargins m = frameMargins();
    const QPoint corner = globalPos - zvXYRul1->pos() - QPoint(m.left(), m.top()) - m_dragAnchor;
    m_pendingOuter.reset();
    if (corner != frameGeometry().topLeft())
        move(corner);

    const int snapThreshold = scaled(SnapThreshold);
    if (formTop() < -snapThreshold) {
        item(QStringLiteral("Vertikal"))->setChecked(true);
        VertikalClick();
        setFormTop(0);
        setFormLeft(0);
        setFormWidth(m_desktop().width());
    }
    if (formLeft() < -snapThreshold) {
        item(QStringLiteral("Vertikal"))->setChecked(false);
        VertikalClick();
        setFormTop(0);
        setFormLeft(0);
        setFormHeight(m_desktop().height());
    }
}

void TFormLineal::resizeEvent(QResizeEvent *event)
{
    // Qt sizes the widget from the window's latest known geometry, which is not always the
    // event's size: the size rule works on the widget's.
    if (!event->spontaneous()) {
        if (isVisible())
            m_sizeRequests.requested(size(), m_clock.elapsed());
    } else if (const std::optional<QSize> latest =
                   m_sizeRequests.staleReport(size(), m_clock.elapsed())) {
        // The window system reports a size asked for before the latest one: the size rule must
        // not work on it (a length of 27 would stay for good). Ask for the latest size again.
        resize(*latest);
        return;
    }
    fitRuler();
    FormResize();
}

void TFormLineal::moveEvent(QMoveEvent *)
{
    // The frame's margins become known (or change) only once the window manager has framed
    // the window; the outer thickness must hold with the real margins.
    const QMargins m = frameMargins();
    if (m != m_knownMargins) {
        m_knownMargins = m;
        FormResize();
    }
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
    TMenuItem *messlinie = item(QStringLiteral("Messlinie"));
    messlinie->setChecked(!messlinie->checked());
    m_messlinie->setActive(messlinie->checked());
}

void TFormLineal::moveBy(int dx, int dy)
{
    m_pendingOuter.reset();
    move(frameGeometry().topLeft() + QPoint(dx, dy));
}

int TFormLineal::length() const
{
    return zvXYRul1->hRuler() ? formWidth() : formHeight();
}

void TFormLineal::setLength(int newLength)
{
    const int len = std::max(newLength, scaled(MinimumLength));
    if (zvXYRul1->hRuler())
        setFormWidth(len);
    else
        setFormHeight(len);
}

void TFormLineal::changeLength(Qt::Orientation arrow, int delta)
{
    if ((arrow == Qt::Horizontal) == zvXYRul1->hRuler())
        setLength(length() + delta);
}

void TFormLineal::popupAtCorner()
{
    PopupMenu1->popup(zvXYRul1->mapToGlobal(QPoint(0, 0)));
}

namespace {
// What a screen reader says about each menu entry besides its caption.
struct ItemDescription
{
    const char *name;
    const char *description;
};

const ItemDescription ItemDescriptions[] = {
    {"Zentimeter", "Maßstab in Zentimetern"},
    {"Inches", "Maßstab in Zoll"},
    {"Pixel", "Maßstab in Bildpunkten"},
    {"Picas", "Maßstab in Pica-Punkten"},
    {"Offset", "Öffnet den Dialog, der den Nullpunkt des Maßstabs verschiebt"},
    {"Vertikal", "Schaltet zwischen senkrechtem und waagrechtem Lineal um"},
    {"Vordergrund", "Hält das Lineal über allen anderen Fenstern"},
    {"Farbe", "Wählt die Hintergrundfarbe des Lineals"},
    {"Schrift", "Wählt die Schrift der Zahlen"},
    {"Titel", "Zeigt oder verbirgt den Fensterrahmen"},
    {"ActionTransparenz1", "Öffnet den Offset-Dialog"},
    {"Messlinie", "Zeigt eine Linie und die Position des Mauszeigers auf dem Maßstab"},
    {"Kalibrieren", "Passt den Maßstab an die wirkliche Größe auf diesem Bildschirm an"},
    {"ueber", "Zeigt Version und Bildschirmauflösung"},
    {"Beenden", "Beendet das Programm"},
};
} // namespace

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
    for (const ItemDescription &d : ItemDescriptions) {
        QAction *a = item(QString::fromLatin1(d.name))->menuAction();
        const QString text = QString::fromUtf8(d.description);
        a->setStatusTip(text);
        a->setWhatsThis(text);
    }
}
