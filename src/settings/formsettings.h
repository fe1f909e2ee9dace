// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QList>
#include <QObject>
#include <QString>

class ComponentState;
class FormState;
class IniFileStore;
class QWidget;

// Binds a window to the settings file: creates the store and the two bindings as children of
// the window (so they can be found by name) and runs them at the window's three moments.
// Failures are reported to the user here and go no further: a close always goes on.
class FormSettings : public QObject
{
    Q_OBJECT

public:
    FormSettings(const QString &fileName, QWidget *form, int pixelsPerInch,
                 std::function<bool()> isVertical);
    ~FormSettings() override;

    static QStringList defaultStoredProperties();

    IniFileStore *store() const { return m_store; }
    ComponentState *componentState() const { return m_componentState; }
    FormState *formState() const { return m_formState; }

    // A capability beyond the ruler's own settings keeps its values in a section of its own:
    // read after the window's settings, written after them at each save moment. Both steps get
    // the store; a step that throws is reported like any other settings error.
    struct SectionBinding
    {
        std::function<void(IniFileStore &)> restore;
        std::function<void(IniFileStore &)> save;
    };
    // Add before restore() runs.
    void addSection(SectionBinding binding) { m_sections.append(std::move(binding)); }

    // While the window is created: the properties first, then the place.
    void restore();
    // At every close request (and the session's log-off): saves everything again, in one write
    // of the file.
    void saveAtCloseRequest();
    // When the window is destroyed: what is not yet saved, the place first, in one write; after
    // a close whose write failed that is everything. Never throws.
    void saveUnsaved() noexcept;

private:
    void saveSections() noexcept;
    void commit() noexcept;

    IniFileStore *m_store;
    ComponentState *m_componentState;
    FormState *m_formState;
    QList<SectionBinding> m_sections;
    bool m_sectionsRestored = false;
    bool m_sectionsSaved = false;
    bool m_written = false; // the last save moment reached the file
};
