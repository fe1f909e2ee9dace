// SPDX-License-Identifier: GPL-3.0-or-later
// The ruler window's edge finding and loupe: their commands, their settings, the marker on an
// edge.
#include "app/lineal.h"

#include "measure/edgefinder.h"
#include "measure/messlinie.h"
#include "platform/actions.h"
#include "platform/session.h"
#include "settings/formsettings.h"
#include "settings/inifilestore.h"
#include "settings/settingsschema.h"

#include <algorithm>

// Switches edge finding and the loupe on and off, and keeps the menu's check marks, the wishes in
// m_pixelSettings and the one TKanten behind both tools in step. An empty m_pixelsUnreadable means
// that pixels can be read; otherwise it holds the reason, and the click handlers do nothing.
// Stored values only fill m_pixelSettings; updatePixelCommands then finds out what can be read,
// and applyStoredPixelTools switches on what was wanted through the same click handlers. The
// TKanten is made when a tool first comes on and takes over the stored tolerance and factor then.
TKanten *TFormLineal::makeKanten()
{
    if (!m_kanten) {
        // Goes with the ruler, after the read-out it draws on.
        m_kanten = new TKanten(
            zvXYRul1, m_messlinie, [this] { return makePixelSource(); }, zvXYRul1);
        // Zero stands for nothing stored, and the new object then keeps the value it starts with.
        if (m_pixelSettings.tolerance > 0)
            m_kanten->setTolerance(m_pixelSettings.tolerance);
        if (m_pixelSettings.factor > 0)
            m_kanten->setLoupeFactor(m_pixelSettings.factor);
    }
    return m_kanten;
}

void TFormLineal::setPixelSourceFactory(PixelSourceFactory factory)
{
    m_pixelSourceFactory = std::move(factory);
    // This must come first: applyStoredPixelTools returns at once while the old reason is still
    // set.
    updatePixelCommands();
    applyStoredPixelTools();
}

void TFormLineal::applyStoredPixelTools()
{
    if (!m_pixelsUnreadable.isEmpty())
        return;
    // The handler toggles, so it is called only while the entry is unchecked; otherwise a repeated
    // call would switch a running tool off.
    if (m_pixelSettings.kantenWanted && !item(Command::Kanten)->checked())
        KantenClick();
    if (m_pixelSettings.lupeWanted && !item(Command::Lupe)->checked())
        LupeClick();
}

void TFormLineal::updatePixelCommands()
{
    // A factory or a frozen picture makes pixels readable whatever the session allows; the live
    // screen is asked about only without both.
    m_pixelsUnreadable =
        m_pixelSourceFactory || frozen() ? QString() : zvpixels::screenUnreadableReason();
    const bool usable = m_pixelsUnreadable.isEmpty();
    for (const Command c : {Command::Kanten, Command::Lupe}) {
        action(c)->setEnabled(usable);
        QAction *entry = item(c)->menuAction();
        entry->setEnabled(usable);
        // A disabled entry tells the reason in place of its description, which comes back once
        // pixels can be read.
        const QString tip =
            usable ? QString::fromUtf8(commandRow(c).description) : m_pixelsUnreadable + u'.';
        entry->setStatusTip(tip);
        entry->setWhatsThis(tip);
        entry->setToolTip(tip);
    }
    // Over windows of other programs X does not see the pointer on a Wayland desktop.
    if (zvsession::waylandSession()) {
        QAction *messlinie = item(Command::Messlinie)->menuAction();
        const QString tip = QString::fromUtf8(commandRow(Command::Messlinie).description) +
                            QStringLiteral(". Unter Wayland folgt sie dem Mauszeiger über anderen "
                                           "Programmen nur auf dem eingefrorenen Bildschirm "
                                           "(Bildschirm einfrieren, Strg+B)");
        messlinie->setStatusTip(tip);
        messlinie->setWhatsThis(tip);
    }
}

void TFormLineal::KantenClick()
{
    // Tested before the toggle, so an unreadable screen changes neither the check mark nor the
    // wish.
    if (!m_pixelsUnreadable.isEmpty())
        return;
    TMenuItem *kanten = item(Command::Kanten);
    kanten->setChecked(!kanten->checked());
    const bool on = kanten->checked();
    m_pixelSettings.kantenWanted = on;
    // The edges are drawn on the read-out, so switching them on brings it along; switching them
    // off leaves it on.
    if (on && !item(Command::Messlinie)->checked())
        MesslinieClick();
    // Switching off makes no TKanten just to turn it off.
    if (on || m_kanten)
        makeKanten()->setEdgesOn(on);
}

void TFormLineal::LupeClick()
{
    if (!m_pixelsUnreadable.isEmpty())
        return;
    TMenuItem *lupe = item(Command::Lupe);
    lupe->setChecked(!lupe->checked());
    const bool on = lupe->checked();
    m_pixelSettings.lupeWanted = on;
    if (on && !item(Command::Messlinie)->checked())
        MesslinieClick();
    if (on || m_kanten)
        makeKanten()->setLoupeOn(on);
}

void TFormLineal::stopPixelTools()
{
    item(Command::Kanten)->setChecked(false);
    item(Command::Lupe)->setChecked(false);
    // While pixels are unreadable the wishes outlive the stop. If edge finding was on when a
    // picture is given up on Wayland, its check mark goes but kantenWanted stays true, and the
    // next picture brings it back.
    if (m_pixelsUnreadable.isEmpty()) {
        m_pixelSettings.kantenWanted = false;
        m_pixelSettings.lupeWanted = false;
    }
    // Called directly, because the click handlers return early while pixels are unreadable.
    if (m_kanten) {
        m_kanten->setEdgesOn(false);
        m_kanten->setLoupeOn(false);
    }
}

QPoint TFormLineal::markerPlace(QPoint rulerLocal)
{
    if (!m_kanten || !m_kanten->edgesOn())
        return rulerLocal;
    const std::optional<int> edge = m_kanten->nearestEdge(zvXYRul1->mapToGlobal(rulerLocal));
    if (!edge)
        return rulerLocal;
    // Only the coordinate along the ruler moves to the edge. With an edge at 123, a click at (120,
    // 8) gives (123, 8) on a horizontal ruler, and one at (8, 120) gives (8, 123) on a vertical
    // one.
    return zvXYRul1->hRuler() ? QPoint(*edge, rulerLocal.y()) : QPoint(rulerLocal.x(), *edge);
}

void TFormLineal::addPixelToolSettings()
{
    using zvsettings::KantenValues;
    using zvsettings::LupeValues;
    // What the user wants is kept apart from the entries' check marks: where the pixels cannot be
    // read, what the file says stays for a session where they can.
    m_settings->addSection(FormSettings::rowsSection<KantenValues>(
        zvsettings::KantenSection, zvsettings::KantenRows,
        [this] {
            const PixelToolSettings &s = m_pixelSettings;
            // The live value wins, then the stored one, then the default, so a run that never used
            // the tool writes back the tolerance it read.
            return KantenValues{s.kantenWanted, m_kanten          ? m_kanten->tolerance()
                                                : s.tolerance > 0 ? s.tolerance
                                                                  : zvedges::DefaultTolerance};
        },
        [this](const KantenValues &v) {
            m_pixelSettings.kantenWanted = v.active;
            // Zero or less becomes 0, which counts as nothing stored; anything above is brought
            // into the allowed range.
            m_pixelSettings.tolerance =
                v.tolerance > 0
                    ? std::clamp(v.tolerance, zvedges::MinTolerance, zvedges::MaxTolerance)
                    : 0;
        }));
    m_settings->addSection(FormSettings::rowsSection<LupeValues>(
        zvsettings::LupeSection, zvsettings::LupeRows,
        [this] {
            const PixelToolSettings &s = m_pixelSettings;
            return LupeValues{s.lupeWanted, m_kanten       ? m_kanten->loupeFactor()
                                            : s.factor > 0 ? s.factor
                                                           : zvloupe::DefaultFactor};
        },
        [this](const LupeValues &v) {
            m_pixelSettings.lupeWanted = v.active;
            // A stored factor of -3 becomes 0 and is saved as DefaultFactor if no TKanten is made;
            // one above MaxFactor becomes MaxFactor.
            m_pixelSettings.factor =
                v.factor > 0 ? std::clamp(v.factor, zvloupe::MinFactor, zvloupe::MaxFactor) : 0;
        }));
    // Once both are read: the entries as the screen allows, and what was on comes on again.
    m_settings->addSection({[this](IniFileStore &) {
                                // The entries come first, since the second call relies on the
                                // reason this one sets.
                                updatePixelCommands();
                                applyStoredPixelTools();
                            },
                            {}});
}
