// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pixeltools.h"

#include "app/commands.h"
#include "measure/edgefinder.h"
#include "measure/messlinie.h"
#include "platform/actions.h"
#include "ruler/zvxyrul.h"
#include "settings/formsettings.h"
#include "settings/settingsschema.h"

#include <QAction>
#include <QCursor>

using zvsettings::KantenValues;
using zvsettings::LupeValues;

// The function given to TKanten looks at the picture and the screen access when it is called, not
// now, so a later sourceChanged needs no new TKanten.
PixelTools::PixelTools(TzvXYRul *ruler, TMesslinie *readout, const ScreenAccess &screen,
                       Entries entries, QObject *parent)
    : QObject(parent), m_ruler(ruler), m_entries(entries), m_screen(screen),
      // Goes with the ruler, after the read-out it draws on.
      m_kanten(new TKanten(
          ruler, readout,
          [this]() -> std::unique_ptr<PixelSource> {
              // A frozen picture goes before the live screen. With neither, the source is null.
              if (!m_picture.isNull())
                  return std::make_unique<ImagePixelSource>(m_picture, m_pictureOrigin);
              return m_screen.livePixels ? m_screen.livePixels() : nullptr;
          },
          ruler))
{
    updateEntries();
}

bool PixelTools::usable() const
{
    return !m_picture.isNull() || bool(m_screen.livePixels);
}

// Shared by both tools; `wanted` is the member that outlives a time without pixels. The signal
// goes out before the setter runs, so that a directly connected receiver can bring up the read-out
// first.
void PixelTools::setOn(TMenuItem *entry, bool &wanted, void (TKanten::*set)(bool), bool on)
{
    entry->setChecked(on);
    wanted = on;
    if (on)
        Q_EMIT readoutNeeded();
    (m_kanten->*set)(on);
}

// The entry's check mark decides the new state. Without pixels nothing happens, and the wish is
// left alone too.
void PixelTools::toggleEdges()
{
    if (usable())
        setOn(m_entries.edges, m_edgesWanted, &TKanten::setEdgesOn, !m_entries.edges->checked());
}

void PixelTools::toggleLoupe()
{
    if (usable())
        setOn(m_entries.loupe, m_loupeWanted, &TKanten::setLoupeOn, !m_entries.loupe->checked());
}

void PixelTools::stopAll()
{
    m_entries.edges->setChecked(false);
    m_entries.loupe->setChecked(false);
    // Where they cannot be used now, the wish stays for when they can.
    if (usable()) {
        m_edgesWanted = false;
        m_loupeWanted = false;
    }
    // Outside the condition above: the tools go off whether or not their wishes are kept.
    m_kanten->setEdgesOn(false);
    m_kanten->setLoupeOn(false);
}

void PixelTools::wheelTurned(int notches, Qt::KeyboardModifiers modifiers)
{
    using zvsettings::LoupeFactorRange;
    using zvsettings::ToleranceRange;
    // Ctrl claims the wheel even while the loupe is off, so the tolerance does not change by
    // mistake.
    if (modifiers.testFlag(Qt::ControlModifier)) {
        if (m_kanten->loupeOn())
            m_kanten->setLoupeFactor(LoupeFactorRange.clamp(m_kanten->loupeFactor() + notches));
        return;
    }
    if (!m_kanten->edgesOn() || notches == 0)
        return;
    // Three notches up add 6 and three down take 6 away, within the range. The hint reads the
    // value back and so shows the one in force.
    m_kanten->setTolerance(ToleranceRange.clamp(m_kanten->tolerance() + notches * ToleranceStep));
    zvmeasure::showHintBesideRuler(*m_ruler, QCursor::pos(),
                                   QStringLiteral("Toleranz: %1").arg(m_kanten->tolerance()), 1500);
}

void PixelTools::sourceChanged(const QImage &picture, QPoint origin)
{
    // Has to be asked before the picture is replaced, since usable() depends on it.
    const bool wasUsable = usable();
    m_picture = picture;
    m_pictureOrigin = origin;
    // The order matters: the check marks are copied into the wishes before stopAll clears them.
    // usable() is already false here, so stopAll leaves those wishes standing for bringBackWanted.
    if (wasUsable && !usable()) {
        // The live screen cannot be read here: neither stays on, and both come back with the
        // next picture if they were on.
        m_edgesWanted = m_entries.edges->checked();
        m_loupeWanted = m_entries.loupe->checked();
        stopAll();
    }
    updateEntries();
    m_kanten->resetSource();
    // Runs just when pixels become available again; changing from one usable source to another
    // leaves the tools as they are.
    if (!wasUsable && usable())
        bringBackWanted();
}

// Works through the toggles, so a tool that is already on must be left out, or it would be
// switched off.
void PixelTools::bringBackWanted()
{
    if (!usable())
        return;
    if (m_edgesWanted && !m_entries.edges->checked())
        toggleEdges();
    if (m_loupeWanted && !m_entries.loupe->checked())
        toggleLoupe();
}

// Runs at the start and after each change of source. While the tools cannot be used, the reason
// from the screen access takes the place of the command's description.
void PixelTools::updateEntries()
{
    const bool can = usable();
    const std::pair<TMenuItem *, Command> entries[] = {{m_entries.edges, Command::Kanten},
                                                       {m_entries.loupe, Command::Lupe}};
    for (const auto &[entry, command] : entries) {
        entry->action()->setEnabled(can);
        QAction *shown = entry->menuAction();
        shown->setEnabled(can);
        const QString tip = can ? QString::fromUtf8(commandRow(command).description)
                                : m_screen.livePixelsUnreadable + u'.';
        shown->setStatusTip(tip);
        shown->setWhatsThis(tip);
        shown->setToolTip(tip);
    }
}

QPoint PixelTools::markerPlace(QPoint rulerLocal)
{
    if (!m_kanten->edgesOn())
        return rulerLocal;
    // The lookup takes a desktop point, but its answer is used as a coordinate on the ruler,
    // replacing the one along its axis. On a horizontal ruler a click at (120, 8) with an edge at
    // 117 gives (117, 8).
    const std::optional<int> edge = m_kanten->nearestEdge(m_ruler->mapToGlobal(rulerLocal));
    if (!edge)
        return rulerLocal;
    return m_ruler->hRuler() ? QPoint(*edge, rulerLocal.y()) : QPoint(rulerLocal.x(), *edge);
}

// What is stored is the wish, not the check mark, so saving while the tools cannot be used does
// not lose it. Reading sets the wishes and values without switching anything on.
void PixelTools::addSettings(FormSettings &settings)
{
    settings.addSection(FormSettings::rowsSection<KantenValues>(
        zvsettings::KantenSection, zvsettings::KantenRows,
        [this] {
            return KantenValues{m_edgesWanted, m_kanten->tolerance()};
        },
        [this](const KantenValues &v) {
            m_edgesWanted = v.active;
            m_kanten->setTolerance(v.tolerance);
        }));
    settings.addSection(FormSettings::rowsSection<LupeValues>(
        zvsettings::LupeSection, zvsettings::LupeRows,
        [this] {
            return LupeValues{m_loupeWanted, m_kanten->loupeFactor()};
        },
        [this](const LupeValues &v) {
            m_loupeWanted = v.active;
            m_kanten->setLoupeFactor(v.factor);
        }));
    // Holds no values of its own and has nothing to save. It comes after the other two because it
    // acts on the wishes they read.
    settings.addSection({[this](IniFileStore &) { bringBackWanted(); }, {}});
}
