// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/propertystate.h"

#include <functional>
#include <memory>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class FormState;
class IniFileStore;
class OuterGeometry;
class QWidget;

// Binds the ruler window to the settings file: creates the store and the two bindings, the
// property binding (the window's values, handed over through access) and the window binding
// (its place, as its outer geometry holds it), and runs them at the window's three moments.
// Failures are reported to the user here and go no further: a close always goes on. Each failure
// is told once: the save at the window's destruction, which tries again what a close request
// could not write, does not repeat a message that request showed where reports still go.
class FormSettings : public QObject
{
    Q_OBJECT

public:
    FormSettings(const QString &fileName, QWidget *form, OuterGeometry &outer, int pixelsPerInch,
                 PropertyState::Access access);
    ~FormSettings() override;

    IniFileStore *store() const { return m_store; }
    PropertyState &propertyState() { return m_propertyState; }
    FormState *formState() const { return m_formState; }

    // A capability beyond the ruler's own settings keeps its values in a section of its own:
    // read after the window's settings, written after them at each save moment. Both steps get
    // the store; save writes over the file as it is at that moment, and only what the binding
    // owns. A step that throws is reported like any other settings error.
    struct SectionBinding
    {
        std::function<void(IniFileStore &)> restore;
        std::function<void(IniFileStore &)> save;
    };
    // Add before restore() runs.
    void addSection(SectionBinding binding) { m_sections.append(std::move(binding)); }
    // A section of plain rows: restore reads the file over the values the program has and hands
    // them to apply; save writes what collect gives, the rows that `owns` says. With
    // Owns::ChangedRows a section the user never touched is never written.
    template <typename Values, typename Rows>
    static SectionBinding rowsSection(const char *section, const Rows &rows,
                                      std::function<Values()> collect,
                                      std::function<void(const Values &)> apply,
                                      zvsettings::Owns owns = zvsettings::Owns::ChangedRows)
    {
        const QString name = QString::fromLatin1(section);
        // What this run started from, once restored.
        const auto base = std::make_shared<Values>();
        return {[=](IniFileStore &store) {
                    Values values = collect();
                    zvsettings::readRows(store, name, rows, values);
                    apply(values);
                    *base = collect();
                },
                [=](IniFileStore &store) {
                    if (owns == zvsettings::Owns::EveryRow)
                        zvsettings::writeRows(store, name, rows, collect());
                    else
                        zvsettings::writeChangedRows(store, name, rows, collect(), *base);
                }};
    }

    // While the window is created: the properties first, then the place.
    void restore();
    // At every close request (and the session's log-off): saves everything again, in one write
    // of the file.
    void saveAtCloseRequest();
    // When the window is destroyed: what is not yet saved, the place first, in one write; after
    // a close whose write failed that is everything. Never throws.
    void saveUnsaved() noexcept;
    // The last save moment brought every value into the file.
    bool saved() const;

private:
    // One save moment: the steps edit the file's copy, which then gets one write.
    void save(const QList<std::function<void()>> &steps) noexcept;
    void saveSections();
    // Runs a step and tells what it throws.
    void guarded(const std::function<void()> &step) noexcept;
    void tell(const QString &message) noexcept;

    IniFileStore *m_store;
    PropertyState m_propertyState;
    FormState *m_formState;
    QList<SectionBinding> m_sections;
    bool m_sectionsRestored = false;
    bool m_sectionsSaved = false;
    bool m_written = false; // the last save moment reached the file
    QStringList m_told;     // the messages shown since the last close request
    int m_toldChannel = 0;  // where they were shown
};
