// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"

#include "measure/messlinie.h"
#include "platform/actions.h"
#include "settings/formsettings.h"
#include "settings/inifilestore.h"

namespace {
// The read-out's own section of the settings file.
const QString MesslinieSection = QStringLiteral("Messlinie");
const QString MesslinieKey = QStringLiteral("Aktiv");
} // namespace

void TFormLineal::restoreSettings(const QString &settingsFile)
{
    m_settings = std::make_unique<FormSettings>(settingsFile, this, m_pixelsPerInch,
                                                [this] { return vertical(); });
    m_settings->addSection({[this](IniFileStore &store) { m_calibrations.restore(store); },
                            [this](IniFileStore &store) { m_calibrations.save(store); }});
    m_settings->addSection(
        {[this](IniFileStore &store) {
             const bool on =
                 store.readString(MesslinieSection, MesslinieKey, QStringLiteral("False"))
                     .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
             if (on != item(Command::Messlinie)->checked())
                 MesslinieClick();
         },
         [this](IniFileStore &store) {
             // A file that never had the read-out on stays as it was without it.
             const bool on = item(Command::Messlinie)->checked();
             if (on || !store.readString(MesslinieSection, MesslinieKey, QString()).isEmpty())
                 store.writeString(MesslinieSection, MesslinieKey,
                                   on ? QStringLiteral("True") : QStringLiteral("False"));
         }});
    addPixelToolSettings();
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
