// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/formsettings.h"

#include "platform/errors.h"
#include "settings/formstate.h"
#include "settings/inifilestore.h"

#include <exception>
#include <QGuiApplication>
#include <QWidget>

FormSettings::FormSettings(const QString &fileName, QWidget *form, OuterGeometry &outer,
                           int pixelsPerInch, PropertyState::Access access)
    : m_store(new IniFileStore(fileName, form)), m_propertyState(*m_store, access),
      m_formState(new FormState(
          m_store, form, outer, pixelsPerInch,
          [collect = access.collect] { return collect().vertical; }, form))
{
    // Logging off ends the program without a close request: save then as well.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &FormSettings::saveAtCloseRequest);
}

FormSettings::~FormSettings() = default;

void FormSettings::restore()
{
    runReporting([this] { m_propertyState.RestoreState(); });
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
    runReporting([this] { m_propertyState.SaveState(); });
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
    const bool properties = all || !m_propertyState.saved();
    const bool sections = all || !m_sectionsSaved;
    if (!window && !properties && !sections)
        return;
    m_store->beginUpdate();
    if (window)
        runReporting([this] { m_formState->SaveState(); });
    if (properties)
        runReporting([this] { m_propertyState.SaveState(); });
    if (sections)
        saveSections();
    commit();
}

bool FormSettings::saved() const
{
    // A binding that was never restored writes nothing and misses nothing.
    const auto done = [](bool restored, bool saved) { return !restored || saved; };
    return m_written && done(m_propertyState.restored(), m_propertyState.saved()) &&
           done(m_formState->restored(), m_formState->saved()) &&
           done(m_sectionsRestored, m_sectionsSaved);
}
