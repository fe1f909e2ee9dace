// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/formsettings.h"

#include "platform/errors.h"
#include "settings/componentstate.h"
#include "settings/formstate.h"
#include "settings/inifilestore.h"

#include <exception>
#include <QGuiApplication>
#include <QWidget>

FormSettings::FormSettings(const QString &fileName, QWidget *form, int pixelsPerInch,
                           std::function<bool()> isVertical)
    : m_store(new IniFileStore(fileName, form)),
      m_componentState(new ComponentState(m_store, form, form)),
      m_formState(new FormState(m_store, form, pixelsPerInch, std::move(isVertical), form))
{
    m_componentState->setStoredProperties(defaultStoredProperties());
    // Logging off ends the program without a close request: save then as well.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &FormSettings::saveAtCloseRequest);
}

FormSettings::~FormSettings() = default;

QStringList FormSettings::defaultStoredProperties()
{
    return {QStringLiteral("Vertikal.Checked"),
            QStringLiteral("zvXYRul1.Color"),
            QStringLiteral("zvXYRul1.Font"),
            QStringLiteral("zvXYRul1.Offset"),
            QStringLiteral("zvXYRul1.OffsetUnit"),
            QStringLiteral("zvXYRul1.PositionH"),
            QStringLiteral("zvXYRul1.PositionV"),
            QStringLiteral("zvXYRul1.Width"),
            QStringLiteral("zvXYRul1.Height"),
            QStringLiteral("zvXYRul1.Units"),
            QStringLiteral("ActionVordergrund.Checked"),
            QStringLiteral("ColorDialog1.CustomColors")};
}

void FormSettings::restore()
{
    runReporting([this] { m_componentState->RestoreState(); });
    runReporting([this] { m_formState->RestoreState(); });
    m_sectionsRestored = true;
    for (const SectionBinding &section : std::as_const(m_sections)) {
        if (section.restore)
            runReporting([&] { section.restore(*m_store); });
    }
}

void FormSettings::saveAtCloseRequest()
{
    // Every binding edits the file's copy in memory; the file gets one write for all of them.
    m_store->beginUpdate();
    runReporting([this] { m_componentState->SaveState(); });
    runReporting([this] { m_formState->SaveState(); });
    saveSections();
    commit();
}

void FormSettings::commit() noexcept
{
    m_written = false;
    runReporting([this] {
        m_store->commitUpdate();
        m_written = true;
    });
}

void FormSettings::saveSections() noexcept
{
    if (!m_sectionsRestored)
        return;
    bool ok = true;
    for (const SectionBinding &section : std::as_const(m_sections)) {
        if (!section.save)
            continue;
        runReporting([&] {
            ok = false;
            section.save(*m_store);
            ok = true;
        });
    }
    m_sectionsSaved = ok;
}

void FormSettings::saveUnsaved() noexcept
{
    // A failed write left nothing of that save moment in the file: all of it is unwritten.
    const bool all = !m_written;
    const bool window = all || !m_formState->saved();
    const bool properties = all || !m_componentState->saved();
    const bool sections = all || !m_sectionsSaved;
    if (!window && !properties && !sections)
        return;
    m_store->beginUpdate();
    if (window)
        runReporting([this] { m_formState->SaveState(); });
    if (properties)
        runReporting([this] { m_componentState->SaveState(); });
    if (sections)
        saveSections();
    commit();
}
