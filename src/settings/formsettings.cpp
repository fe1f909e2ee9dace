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
    // A new request: whatever fails now is told again.
    m_told.clear();
    save({[this] { m_propertyState.SaveState(); }, [this] { m_formState->SaveState(); },
          [this] { saveSections(); }});
}

void FormSettings::saveUnsaved() noexcept
{
    // A failed write left nothing of that save moment in the file: all of it is unwritten.
    const bool all = !m_written;
    QList<std::function<void()>> steps;
    if (all || !m_formState->saved())
        steps.append([this] { m_formState->SaveState(); });
    if (all || !m_propertyState.saved())
        steps.append([this] { m_propertyState.SaveState(); });
    if (all || !m_sectionsSaved)
        steps.append([this] { saveSections(); });
    if (!steps.isEmpty())
        save(steps);
}

void FormSettings::save(const QList<std::function<void()>> &steps) noexcept
{
    // Every binding edits the file's copy in memory; the file gets one write for all of them.
    m_written = false;
    guarded([&] {
        m_store->update([&] {
            for (const auto &step : steps)
                guarded(step);
        });
        // A file over the size limit is left alone without a word, as the start told of it:
        // nothing of this save moment reached it.
        m_written = m_store->source() != IniFileStore::Source::TooLarge;
    });
}

void FormSettings::saveSections()
{
    if (!m_sectionsRestored)
        return;
    bool ok = true;
    for (const SectionBinding &section : std::as_const(m_sections)) {
        if (!section.save)
            continue;
        guarded([&] {
            ok = false;
            section.save(*m_store);
            ok = true;
        });
    }
    m_sectionsSaved = ok;
}

void FormSettings::guarded(const std::function<void()> &step) noexcept
{
    try {
        step();
    } catch (const ZvError &e) {
        tell(e.message());
    } catch (const std::exception &e) {
        tell(QString::fromLocal8Bit(e.what()));
    }
}

void FormSettings::tell(const QString &message) noexcept
{
    // The save at the window's destruction tries again what the close request could not write;
    // failing the same way, it is the same failure, already told. Unless the reports went
    // elsewhere since: a signal ends a message box no one may have read, and stderr tells it.
    const int channel = reportChannel();
    if (channel != m_toldChannel)
        m_told.clear();
    m_toldChannel = channel;
    if (m_told.contains(message))
        return;
    m_told.append(message);
    reportErrorSafely(message);
}

bool FormSettings::saved() const
{
    // A binding that was never restored writes nothing and misses nothing.
    const auto done = [](bool restored, bool saved) { return !restored || saved; };
    return m_written && done(m_propertyState.restored(), m_propertyState.saved()) &&
           done(m_formState->restored(), m_formState->saved()) &&
           done(m_sectionsRestored, m_sectionsSaved);
}
