// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/measuringtool.h"

#include "capture/screenpixels.h"
#include "features/edgefinder.h"
#include "features/freezesession.h"
#include "features/pointerreadout.h"
#include "features/rangedvalue.h"
#include "measure/measuringset.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/measuringsetview.h"
#include "overlay/setpainter.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QShortcut>

using zvmeasure::MeasureKind;

namespace {
const PictureKeyRow PictureKeys[] = {
    {Qt::Key_1, [](MeasuringTool &t) { t.setMode(MeasureKind::Abstaende); }},
    {Qt::Key_2, [](MeasuringTool &t) { t.setMode(MeasureKind::Rahmen); }},
    {Qt::Key_3, [](MeasuringTool &t) { t.setMode(MeasureKind::Strecke); }},
    {Qt::Key_Delete, [](MeasuringTool &t) { t.removePinAtPointer(); }},
    {Qt::Key_Backspace, [](MeasuringTool &t) { t.removeLastPin(); }},
};

// Labels stand this far from the pointer: clear of its cross.
constexpr int LabelGap = 16;
// How near the pointer a pin's line passes for Delete to take that pin.
constexpr int PinReach = 3;
// Labels whose sizes are kept: the pins' and the live label's of a while.
constexpr int MaxKnownLabels = 4096;
} // namespace

std::span<const PictureKeyRow> pictureKeyTable()
{
    return PictureKeys;
}

MeasuringTool::MeasuringTool(FreezeSession &freeze, ScreenPixels &pixels, TzvXYRul &ruler,
                             RangedValue &tolerance, PointerReadout *readout, EdgeFinder *finder,
                             QObject *parent)
    : QObject(parent), m_pixels(pixels), m_ruler(ruler), m_tolerance(tolerance), m_readout(readout),
      m_finder(finder), m_saving(new PictureSave(ruler, this))
{
    connect(&freeze, &FreezeSession::frozenChanged, this, [this, &freeze](bool frozen) {
        if (frozen)
            start(*freeze.picture());
        else
            stop();
    });
    connect(&m_ruler, &TzvXYRul::scaleChanged, this, &MeasuringTool::unitChanged);
    if (m_finder) {
        connect(m_finder, &EdgeFinder::loupePlaced, this, [this](const QRect &loupe) {
            if (loupe == m_loupe)
                return;
            m_loupe = loupe;
            refresh();
        });
    }
    connect(&m_tolerance, &RangedValue::changed, this, &MeasuringTool::toleranceChanged);
}

MeasuringTool::~MeasuringTool() = default;

bool MeasuringTool::active() const
{
    return m_set && m_picture;
}

void MeasuringTool::start(FrozenPictureWindow &picture)
{
    stop();
    m_pins.reset();
    m_labelSizes.clear();
    m_picture = &picture;
    m_set = std::make_unique<MeasuringSet>(m_pixels.picture());
    m_set->setTolerance(m_tolerance.value());
    unitChanged();
    // Child of the picture's window: it goes with it, and so does every connection to it.
    m_view = new MeasuringSetView(&picture);
    connect(&picture, &FrozenPictureWindow::pointerMoved, this, &MeasuringTool::pointerMoved);
    connect(&picture, &FrozenPictureWindow::pressed, this, &MeasuringTool::pressed);
    connect(&picture, &FrozenPictureWindow::released, this, &MeasuringTool::released);
    connect(&picture, &FrozenPictureWindow::pointerLeft, this, &MeasuringTool::pointerLeft);
    m_plainDescription = picture.accessibleDescription();
    // From the moment the picture is shown, whichever of the program's windows has the focus:
    // the ruler keeps it after Ctrl+B, and a click to move it would measure.
    for (const PictureKeyRow &row : pictureKeyTable()) {
        auto *shortcut = new QShortcut(QKeySequence(row.key), m_view);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, run = row.run] { runReporting([this, run] { run(*this); }); });
    }
    refresh();
}

void MeasuringTool::stop()
{
    if (m_picture)
        m_picture->setAccessibleDescription(m_plainDescription);
    delete m_view;
    m_set.reset();
    m_picture = nullptr;
    if (m_finder)
        m_finder->setMeasuringReading(QString());
}

void MeasuringTool::unitChanged()
{
    if (!m_set)
        return;
    m_set->setUnit({m_ruler.units(), m_ruler.pixelsPerInch()});
    refresh();
}

void MeasuringTool::toleranceChanged(int tolerance)
{
    if (!m_set)
        return;
    m_set->setTolerance(tolerance);
    refresh();
}

MeasureKind MeasuringTool::mode() const
{
    return m_set ? m_set->mode() : MeasureKind::Abstaende;
}

void MeasuringTool::setMode(MeasureKind mode)
{
    if (!active())
        return;
    m_set->setMode(mode);
    refresh();
}

void MeasuringTool::removeLastPin()
{
    if (active() && m_set->removeLastPin())
        refresh();
}

void MeasuringTool::removePinAtPointer()
{
    if (!active())
        return;
    std::optional<std::size_t> pin;
    if (const auto pointer = m_set->pointer())
        pin = zvmeasure::pinAt(m_view->pins(), m_set->pins(), *pointer,
                               zvscreen::scaledLength(PinReach, m_picture->logicalDpiY()));
    if (pin ? m_set->removePin(*pin) : m_set->removeLastPin())
        refresh();
}

bool MeasuringTool::cancelDrag()
{
    if (!active() || !m_set->cancelDrag())
        return false;
    refresh();
    return true;
}

void MeasuringTool::nudge(int dx, int dy)
{
    if (!active())
        return;
    // The pointer itself moves, so that a drag goes on from there; where the desktop does not
    // let a program move it, the measurement moves all the same.
    const QPoint at =
        m_set->pointer().value_or(QCursor::pos() - m_pixels.origin()) + QPoint(dx, dy);
    const QPoint global = at + m_pixels.origin();
    QCursor::setPos(m_picture->screen(), global);
    m_set->pointerMoved(at, QGuiApplication::keyboardModifiers());
    refresh();
}

void MeasuringTool::pointerMoved(QPoint global, Qt::KeyboardModifiers modifiers)
{
    if (!active())
        return;
    m_set->pointerMoved(global - m_pixels.origin(), modifiers);
    refresh();
}

void MeasuringTool::pressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global)
{
    if (!active() || button != Qt::LeftButton)
        return;
    // As on the ruler, Shift+click sets the read-out's marker; a box or a segment takes Shift
    // at its release.
    if (modifiers == Qt::ShiftModifier && m_set->mode() == MeasureKind::Abstaende) {
        if (m_readout)
            m_readout->toggleMarkerAt(global);
        return;
    }
    m_set->pressed(global - m_pixels.origin(), modifiers);
    refresh();
}

void MeasuringTool::released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint global)
{
    if (!active() || button != Qt::LeftButton)
        return;
    m_set->released(global - m_pixels.origin(), modifiers);
    refresh();
}

void MeasuringTool::pointerLeft()
{
    if (!active())
        return;
    m_set->pointerLeft();
    refresh();
}

void MeasuringTool::refresh()
{
    if (!active() || !m_view)
        return;
    zvmeasure::DrawingInput in;
    in.set = m_set.get();
    in.area = m_view->rect();
    // Shaping a text is the dearest part of a label: each size is measured once.
    in.labelSize = [this](const QString &text) {
        if (m_labelSizes.size() > MaxKnownLabels)
            m_labelSizes.clear();
        auto known = m_labelSizes.constFind(text);
        if (known == m_labelSizes.constEnd())
            known = m_labelSizes.insert(text, zvmeasure::labelSize(m_view->labelFont(), text));
        return *known;
    };
    in.gap = zvscreen::scaledLength(LabelGap, m_picture->logicalDpiY());
    // The pins are laid out again only when they or their unit changed; a pin just added only
    // takes its own place among the others.
    if (!m_pins || m_pinsRevision != m_set->pinsRevision()) {
        const bool added = m_pins && m_set->pinsRevision() == m_pinsRevision + 1 &&
                           m_set->pins().size() == m_pins->drawing.labels.size() + 1;
        if (added)
            zvmeasure::layoutLastPin(*m_pins, in);
        else
            m_pins = zvmeasure::layoutPins(in);
        m_pinsRevision = m_set->pinsRevision();
        m_view->setPins(m_pins->drawing);
    }
    if (!m_loupe.isEmpty())
        in.keepClear.push_back(m_loupe.translated(-m_pixels.origin()));
    m_view->setLive(zvmeasure::layoutLive(in, m_pins->taken));
    const QString description = m_plainDescription + QStringLiteral(". ") + m_set->accessibleText();
    if (m_picture->accessibleDescription() != description)
        m_picture->setAccessibleDescription(description);
    if (m_finder)
        m_finder->setMeasuringReading(liveText());
    Q_EMIT changed();
}

bool MeasuringTool::hasPins() const
{
    return active() && !m_set->pins().empty();
}

void MeasuringTool::copy() const
{
    if (hasPins())
        QGuiApplication::clipboard()->setText(m_set->pinTable());
    else if (const QString shown = liveText(); !shown.isEmpty())
        QGuiApplication::clipboard()->setText(shown);
    else if (m_readout)
        m_readout->copyToClipboard();
}

QImage MeasuringTool::savedPicture() const
{
    if (!active() || !m_view)
        return QImage();
    return zvmeasure::pictureWithPins(*m_set, m_view->labelFont(),
                                      zvscreen::scaledLength(LabelGap, m_picture->logicalDpiY()));
}

bool MeasuringTool::savePicture(QWidget *dialogParent)
{
    // Taken before the dialog, which may lie over the picture for a while.
    return active() && m_saving->save(savedPicture(), dialogParent);
}

QString MeasuringTool::liveText() const
{
    if (!active() || !m_set->current())
        return QString();
    return zvmeasure::labelText(*m_set->current(), m_set->unit());
}
