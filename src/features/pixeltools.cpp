// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/pixeltools.h"

#include "capture/screenpixels.h"
#include "features/edgefinder.h"
#include "features/freezesession.h"
#include "features/rangedvalue.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/readoutoverlay.h"
#include "platform/actions.h"
#include "ruler/zvxyrul.h"
#include "settings/formsettings.h"
#include "settings/settingsschema.h"

#include <QAction>
#include <QCursor>

using zvsettings::KantenValues;
using zvsettings::LupeValues;

// Starts m_usable from the present state, so that pixelsChanged() can tell a real change from a
// repeated signal. The finder, pixels and tolerance are held by reference and must outlive this
// object.
PixelTools::PixelTools(TzvXYRul *ruler, EdgeFinder &finder, ScreenPixels &pixels,
                       RangedValue &tolerance, Entries entries, FreezeSession *freeze,
                       QObject *parent)
    : QObject(parent), m_ruler(ruler), m_finder(finder), m_pixels(pixels), m_tolerance(tolerance),
      m_entries(std::move(entries)), m_usable(pixels.usable())
{
    updateEntries();
    connect(&m_pixels, &ScreenPixels::changed, this, &PixelTools::pixelsChanged);
    connect(m_ruler, &TzvXYRul::wheelTurned, this, &PixelTools::wheelTurned);
    if (freeze) {
        // The picture's wheel is connected once the screen is frozen, as the picture is asked for
        // at that moment.
        connect(freeze, &FreezeSession::frozenChanged, this, [this, freeze](bool frozen) {
            if (frozen)
                connect(freeze->picture(), &FrozenPictureWindow::wheelTurned, this,
                        &PixelTools::wheelTurned);
        });
    }
}

// The one way a tool is switched by command: check mark, wish and finder change together. The
// signal goes out before the finder is switched, so a directly connected listener has the read-out
// on by the time edges or loupe start.
void PixelTools::setOn(TMenuItem *entry, bool &wanted, void (EdgeFinder::*set)(bool), bool on)
{
    entry->setChecked(on);
    wanted = on;
    if (on)
        Q_EMIT readoutNeeded();
    (m_finder.*set)(on);
}

void PixelTools::toggleEdges()
{
    // Without readable pixels a toggle does nothing, and the wish stays as it was. The new state
    // is the opposite of the check mark, not of the wish, since the two differ while a tool waits
    // to come back.
    if (m_pixels.usable())
        setOn(m_entries.edges.item, m_edgesWanted, &EdgeFinder::setEdgesOn,
              !m_entries.edges.item->checked());
}

void PixelTools::toggleLoupe()
{
    if (m_pixels.usable())
        setOn(m_entries.loupe.item, m_loupeWanted, &EdgeFinder::setLoupeOn,
              !m_entries.loupe.item->checked());
}

void PixelTools::stopAll()
{
    m_entries.edges.item->setChecked(false);
    m_entries.loupe.item->setChecked(false);
    // Where they cannot be used now, the wish stays for when they can.
    if (m_pixels.usable()) {
        m_edgesWanted = false;
        m_loupeWanted = false;
    }
    m_finder.setEdgesOn(false);
    m_finder.setLoupeOn(false);
}

void PixelTools::wheelTurned(int notches, Qt::KeyboardModifiers modifiers)
{
    // Ctrl keeps the wheel for the loupe even while the loupe is off, so such a turn never changes
    // the tolerance by accident.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (m_finder.loupeOn())
            m_finder.setLoupeFactor(
                zvsettings::LoupeFactorRange.clamp(m_finder.loupeFactor() + notches));
        return;
    }
    if (!(m_finder.edgesOn() || m_pixels.frozen()) || notches == 0)
        return;
    // Three notches up add 6. setValue() clamps the sum, and the hint below reads the value back,
    // so at the end of the range it shows the limit and not the sum.
    m_tolerance.setValue(m_tolerance.value() + notches * ToleranceStep);
    zvmeasure::showHintBesideRuler(*m_ruler, QCursor::pos(),
                                   QStringLiteral("Toleranz: %1").arg(m_tolerance.value()), 1500);
}

void PixelTools::pixelsChanged()
{
    const bool wasUsable = m_usable;
    m_usable = m_pixels.usable();
    if (wasUsable && !m_usable) {
        // The live screen cannot be read here: neither stays on, and both come back with the
        // next picture if they were on.
        m_edgesWanted = m_entries.edges.item->checked();
        m_loupeWanted = m_entries.loupe.item->checked();
        stopAll();
    }
    updateEntries();
    if (!wasUsable && m_usable)
        bringBackWanted();
}

void PixelTools::bringBackWanted()
{
    if (!m_pixels.usable())
        return;
    // The check mark is looked at first because toggleEdges() would turn off a tool that is
    // already on.
    if (m_edgesWanted && !m_entries.edges.item->checked())
        toggleEdges();
    if (m_loupeWanted && !m_entries.loupe.item->checked())
        toggleLoupe();
}

void PixelTools::updateEntries()
{
    const bool can = m_pixels.usable();
    for (const Entry &entry : {m_entries.edges, m_entries.loupe}) {
        entry.item->action()->setEnabled(can);
        QAction *shown = entry.item->menuAction();
        shown->setEnabled(can);
        // A disabled entry tells why it cannot be used in place of what it does.
        const QString tip = can ? entry.description : m_pixels.unreadable() + u'.';
        shown->setStatusTip(tip);
        shown->setWhatsThis(tip);
        shown->setToolTip(tip);
    }
}

void PixelTools::addSettings(FormSettings &settings)
{
    settings.addSection(FormSettings::rowsSection<KantenValues>(
        zvsettings::KantenSection, zvsettings::KantenRows,
        [this] {
            // The wish is stored, not the check mark: a tool that merely waits for readable pixels
            // is still saved as on.
            return KantenValues{m_edgesWanted, m_tolerance.value()};
        },
        [this](const KantenValues &v) {
            // Reading just notes the wish. Switching the tool on is left to the last section, when
            // tolerance and loupe factor have been read as well.
            m_edgesWanted = v.active;
            m_tolerance.setValue(v.tolerance);
        }));
    settings.addSection(FormSettings::rowsSection<LupeValues>(
        zvsettings::LupeSection, zvsettings::LupeRows,
        [this] {
            return LupeValues{m_loupeWanted, m_finder.loupeFactor()};
        },
        [this](const LupeValues &v) {
            m_loupeWanted = v.active;
            m_finder.setLoupeFactor(v.factor);
        }));
    // Must be added after the two sections above, whose values it acts on. It has nothing of its
    // own to write, so its second function is empty.
    settings.addSection({[this](IniFileStore &) { bringBackWanted(); }, {}});
}
