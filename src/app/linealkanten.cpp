// SPDX-License-Identifier: GPL-3.0-or-later
// The ruler window's edge finding and loupe: their commands, their settings, the marker on an
// edge.
#include "app/lineal.h"

#include "measure/edgefinder.h"
#include "measure/messlinie.h"
#include "measure/x11pixelsource.h"
#include "platform/actions.h"
#include "settings/formsettings.h"
#include "settings/inifilestore.h"

#include <algorithm>

namespace {
// Each in a section of its own:
//   [Kanten]            [Lupe]
//   Aktiv=True          Aktiv=True
//   Toleranz=16         Faktor=8
const QString KantenSection = QStringLiteral("Kanten");
const QString LupeSection = QStringLiteral("Lupe");
const QString ActiveKey = QStringLiteral("Aktiv");
const QString ToleranceKey = QStringLiteral("Toleranz");
const QString FactorKey = QStringLiteral("Faktor");

bool readBool(const IniFileStore &store, const QString &section, bool &present)
{
    const QString text = store.readString(section, ActiveKey, QString());
    present = !text.isEmpty();
    return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

int readInt(const IniFileStore &store, const QString &section, const QString &key, int fallback,
            int low, int high)
{
    bool ok = false;
    const int value = store.readString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
} // namespace

TKanten *TFormLineal::makeKanten()
{
    if (!m_kanten) {
        PixelSourceFactory factory = m_pixelSourceFactory;
        if (!factory)
            factory = [] { return std::unique_ptr<PixelSource>(X11PixelSource::create()); };
        // Goes with the ruler, after the read-out it draws on.
        m_kanten = new TKanten(zvXYRul1, m_messlinie, std::move(factory), zvXYRul1);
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
    updatePixelCommands();
    applyStoredPixelTools();
}

void TFormLineal::applyStoredPixelTools()
{
    if (!m_pixelsUnreadable.isEmpty())
        return;
    if (m_pixelSettings.kantenWanted && !item(Command::Kanten)->checked())
        KantenClick();
    if (m_pixelSettings.lupeWanted && !item(Command::Lupe)->checked())
        LupeClick();
}

void TFormLineal::updatePixelCommands()
{
    m_pixelsUnreadable = m_pixelSourceFactory ? QString() : zvpixels::screenUnreadableReason();
    const bool usable = m_pixelsUnreadable.isEmpty();
    for (const Command c : {Command::Kanten, Command::Lupe}) {
        action(c)->setEnabled(usable);
        QAction *entry = item(c)->menuAction();
        entry->setEnabled(usable);
        const QString tip =
            usable ? QString::fromUtf8(commandRow(c).description) : m_pixelsUnreadable + u'.';
        entry->setStatusTip(tip);
        entry->setWhatsThis(tip);
        entry->setToolTip(tip);
    }
}

void TFormLineal::KantenClick()
{
    if (!m_pixelsUnreadable.isEmpty())
        return;
    TMenuItem *kanten = item(Command::Kanten);
    kanten->setChecked(!kanten->checked());
    const bool on = kanten->checked();
    if (on && !item(Command::Messlinie)->checked())
        MesslinieClick();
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
    if (on && !item(Command::Messlinie)->checked())
        MesslinieClick();
    if (on || m_kanten)
        makeKanten()->setLoupeOn(on);
}

void TFormLineal::stopPixelTools()
{
    item(Command::Kanten)->setChecked(false);
    item(Command::Lupe)->setChecked(false);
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
    return zvXYRul1->hRuler() ? QPoint(*edge, rulerLocal.y()) : QPoint(rulerLocal.x(), *edge);
}

void TFormLineal::addPixelToolSettings()
{
    m_settings->addSection(
        {[this](IniFileStore &store) {
             PixelToolSettings &s = m_pixelSettings;
             s.kantenWanted = readBool(store, KantenSection, s.kantenStored);
             s.tolerance = readInt(store, KantenSection, ToleranceKey, 0, zvedges::MinTolerance,
                                   zvedges::MaxTolerance);
             s.lupeWanted = readBool(store, LupeSection, s.lupeStored);
             s.factor =
                 readInt(store, LupeSection, FactorKey, 0, zvloupe::MinFactor, zvloupe::MaxFactor);
             updatePixelCommands();
             applyStoredPixelTools();
         },
         [this](IniFileStore &store) {
             // A file that never had them on stays as it was without them. Where the pixels
             // cannot be read, what the file says stays for a session where they can.
             const PixelToolSettings &s = m_pixelSettings;
             const bool readable = m_pixelsUnreadable.isEmpty();
             const bool kanten = readable ? item(Command::Kanten)->checked() : s.kantenWanted;
             const bool lupe = readable ? item(Command::Lupe)->checked() : s.lupeWanted;
             if (kanten || s.kantenStored) {
                 store.writeString(KantenSection, ActiveKey, boolText(kanten));
                 const int tolerance = m_kanten          ? m_kanten->tolerance()
                                       : s.tolerance > 0 ? s.tolerance
                                                         : zvedges::DefaultTolerance;
                 store.writeString(KantenSection, ToleranceKey, QString::number(tolerance));
             }
             if (lupe || s.lupeStored) {
                 store.writeString(LupeSection, ActiveKey, boolText(lupe));
                 const int factor = m_kanten       ? m_kanten->loupeFactor()
                                    : s.factor > 0 ? s.factor
                                                   : zvloupe::DefaultFactor;
                 store.writeString(LupeSection, FactorKey, QString::number(factor));
             }
         }});
}
