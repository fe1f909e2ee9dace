// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class IniFileStore;

// Keeps the values of a list of component properties in one section of the settings file. An
// entry "Component.Property" names a component anywhere below the root and one of its
// properties, both case-blind; the key is the entry as written. A property whose type is a
// gadget (the font) is kept as its own properties, each under the entry's key followed by the
// property's name, in alphabetical order. A list of lines is kept in a section of its own,
// "<Section>.<entry>", as Count and Item0, Item1, ...
class ComponentState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Section READ section WRITE setSection)
    Q_PROPERTY(QStringList StoredProperties READ storedProperties WRITE setStoredProperties)

public:
    // More lines than this in a list are not read: a hand-made Count must not stall the start.
    static constexpr int MaxListLines = 256;

    ComponentState(IniFileStore *storage, QObject *root, QObject *parent = nullptr);

    QString section() const { return m_section; }
    void setSection(const QString &section) { m_section = section; }
    QStringList storedProperties() const { return m_storedProperties; }
    void setStoredProperties(const QStringList &entries) { m_storedProperties = entries; }

    // Applies the stored values through the properties' setters; a value that does not convert
    // or cannot be set is skipped. Marks the binding restored before reading anything.
    void RestoreState();
    // Writes every value; does nothing until restored. Throws ZvError when a write fails, and
    // then stays not saved.
    void SaveState();

    bool restored() const { return m_restored; }
    bool saved() const { return m_saved; }

private:
    struct Target;
    Target resolve(const QString &entry) const;
    void restoreEntry(const Target &target);
    void saveEntry(const Target &target);

    IniFileStore *m_storage;
    QObject *m_root;
    QString m_section = QStringLiteral("Lineal");
    QStringList m_storedProperties;
    bool m_restored = false;
    bool m_saved = false;
};
