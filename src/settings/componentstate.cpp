// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/componentstate.h"

#include "settings/inifilestore.h"
#include "settings/valuecodec.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <QList>
#include <QMetaProperty>
#include <QVariant>

namespace {
// Carries property values between live Qt objects and the text of a settings file, using Qt's
// meta-object data instead of code for each property. Both RestoreState and SaveState resolve each
// listed entry to an object and a property, and kindOf then picks the route: simple values go
// through encode and decode, gadgets are split into their parts, and string lists get a section of
// their own. Saving has no effect until a restore has run. Entries that do not resolve are passed
// over in both directions.
enum class Kind : quint8 { Unsupported, Boolean, Integer, Enumeration, Set, Text, Gadget, List };

Kind kindOf(const QMetaProperty &p)
{
    // A flag property also answers true to isEnumType, so this test has to come first or sets
    // would be handled as single enumerators.
    if (p.isFlagType())
        return Kind::Set;
    if (p.isEnumType())
        return Kind::Enumeration;
    switch (p.metaType().id()) {
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
        return Kind::Integer;
    case QMetaType::QString:
        return Kind::Text;
    case QMetaType::QStringList:
        return Kind::List;
    default:
        break;
    }
    // Without a meta-object there are no parts to walk, so such a type counts as unsupported. So
    // does a plain number other than int, such as a double, and resolve then drops its entry.
    if (p.metaType().flags().testFlag(QMetaType::IsGadget) && p.metaType().metaObject())
        return Kind::Gadget;
    return Kind::Unsupported;
}

// Enumerations and flag sets are stored in as many bytes as their type has.
int enumValue(const QVariant &v)
{
    // The bytes are read straight from the variant's storage. One and two bytes are widened
    // without sign, so a one-byte set holding only its top bit gives 128, not -128.
    const void *d = v.constData();
    switch (v.metaType().sizeOf()) {
    case 1:
        return *static_cast<const quint8 *>(d);
    case 2:
        return *static_cast<const quint16 *>(d);
    case 4:
        return *static_cast<const qint32 *>(d);
    default:
        return v.toInt();
    }
}

QVariant enumVariant(QMetaType type, int value)
{
    // Starts from a default value of the exact property type and overwrites its bytes, so the
    // variant keeps that type when it is handed to the property's write. The sizes must match
    // those in enumValue.
    QVariant v(type);
    void *d = v.data();
    switch (type.sizeOf()) {
    case 1: {
        // Narrowed into a variable first: copying one byte directly from the int would take the
        // wrong end of it on a big-endian machine.
        const auto b = quint8(value);
        std::memcpy(d, &b, 1);
        break;
    }
    case 2: {
        const auto s = quint16(value);
        std::memcpy(d, &s, 2);
        break;
    }
    case 4:
        std::memcpy(d, &value, 4);
        break;
    default:
        v = value;
        v.convert(type);
        break;
    }
    return v;
}

QString encode(const QMetaProperty &p, const QVariant &v)
{
    switch (kindOf(p)) {
    case Kind::Boolean:
        return zvsettings::encodeBoolean(v.toBool());
    case Kind::Integer:
        return zvsettings::encodeInteger(v.toInt());
    case Kind::Enumeration:
        return zvsettings::encodeEnum(p.enumerator(), enumValue(v));
    case Kind::Set:
        return zvsettings::encodeSet(p.enumerator(), enumValue(v));
    case Kind::Text:
        return v.toString();
    // Gadgets and lists have no single text; saveEntry and restoreEntry branch off for them before
    // they call encode or decode.
    default:
        return QString();
    }
}

// The new value for a text read from the file, or nothing where the value stays.
std::optional<QVariant> decode(const QMetaProperty &p, QStringView text)
{
    switch (kindOf(p)) {
    case Kind::Boolean:
        if (const auto b = zvsettings::decodeBoolean(text))
            return QVariant(*b);
        return std::nullopt;
    // Integers, sets and texts have no way to decline here: whatever their decoder returns becomes
    // the new value. Only booleans and enumerations can leave the old one in place.
    case Kind::Integer:
        return QVariant(zvsettings::decodeInteger(text));
    case Kind::Enumeration:
        if (const auto e = zvsettings::decodeEnum(p.enumerator(), text))
            return enumVariant(p.metaType(), *e);
        return std::nullopt;
    case Kind::Set:
        return enumVariant(p.metaType(), zvsettings::decodeSet(p.enumerator(), text));
    case Kind::Text:
        return QVariant(text.toString());
    default:
        return std::nullopt;
    }
}

// The most derived class's property wins, and the exact spelling before a case-blind match: the
// ruler's Width and Font shadow the widget's own width and font.
QMetaProperty findProperty(const QMetaObject *mo, QStringView name)
{
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        // Inherited properties have the lower indexes, so counting down meets the derived class
        // first. "WIDTH" has no exact match, and the second pass then reaches the ruler's Width
        // before the widget's width.
        for (int i = mo->propertyCount() - 1; i >= 0; --i) {
            const QMetaProperty p = mo->property(i);
            if (name.compare(QLatin1StringView(p.name()), cs) == 0)
                return p;
        }
    }
    return {};
}

// A gadget's properties in alphabetical order: the font's height comes before its size, so the
// size wins when the resolution changed.
QList<QMetaProperty> gadgetProperties(const QMetaObject *mo)
{
    QList<QMetaProperty> props;
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // Parts are limited to kinds that encode and decode can turn into one text, which keeps
        // the split one level deep.
        if (p.isWritable() && kindOf(p) != Kind::Unsupported && kindOf(p) != Kind::Gadget &&
            kindOf(p) != Kind::List)
            props.append(p);
    }
    std::sort(props.begin(), props.end(), [](const QMetaProperty &a, const QMetaProperty &b) {
        return std::strcmp(a.name(), b.name()) < 0;
    });
    return props;
}
} // namespace

struct ComponentState::Target
{
    // Not owned, and null when the entry did not resolve. Targets are looked up anew in each run,
    // so no pointer is kept between restore and save.
    QObject *component = nullptr;
    QMetaProperty property;
    QString key; // the entry as written, without surrounding blanks
};

ComponentState::ComponentState(IniFileStore *storage, QObject *root, QObject *parent)
    : QObject(parent), m_storage(storage), m_root(root)
{
    setObjectName(QStringLiteral("OvcComponentState"));
}

ComponentState::Target ComponentState::resolve(const QString &entry) const
{
    Target target;
    // The first dot separates the names, so a component whose name contains a dot cannot be
    // addressed.
    const qsizetype dot = entry.indexOf(u'.');
    if (dot < 0)
        return target;
    const QString componentName = entry.left(dot).trimmed();
    const QString propertyName = entry.mid(dot + 1).trimmed();
    // The search goes through all levels below the root but leaves out the root itself. If several
    // objects share the name, the first one found is used.
    const QList<QObject *> candidates = m_root->findChildren<QObject *>();
    const auto it = std::find_if(candidates.begin(), candidates.end(), [&](QObject *o) {
        return o->objectName().compare(componentName, Qt::CaseInsensitive) == 0;
    });
    if (it == candidates.end())
        return target;
    const QMetaProperty p = findProperty((*it)->metaObject(), propertyName);
    // Both directions are required, since a restore also reads the current value before it writes.
    if (!p.isValid() || !p.isReadable() || !p.isWritable() || kindOf(p) == Kind::Unsupported)
        return target;
    target.component = *it;
    target.property = p;
    target.key = componentName + u'.' + propertyName;
    return target;
}

void ComponentState::RestoreState()
{
    m_saved = false;
    // Set first: a restore that fails half-way must not keep the values from being saved.
    m_restored = true;
    for (const QString &entry : std::as_const(m_storedProperties)) {
        const Target target = resolve(entry);
        if (target.component)
            restoreEntry(target);
    }
}

void ComponentState::restoreEntry(const Target &t)
{
    // Each step is guarded by itself, so one bad part of a gadget does not cost the others. Only
    // exceptions derived from std::exception are held back.
    const auto guarded = [](auto &&step) {
        try {
            step();
        } catch (const std::exception &) {
            // A value that cannot be taken is skipped; the others still come back.
        }
    };

    switch (kindOf(t.property)) {
    case Kind::Gadget: {
        const QList<QMetaProperty> parts = gadgetProperties(t.property.metaType().metaObject());
        for (const QMetaProperty &part : parts) {
            guarded([&] {
                // Read again for every part, because writing the previous one may have changed
                // others through the setter; an older copy would put those back.
                QVariant whole = t.property.read(t.component);
                const QString current =
                    encode(part, part.readOnGadget(whole.constData())).trimmed();
                const QString text = m_storage->readString(
                    m_section, t.key + QLatin1StringView(part.name()), current);
                if (const auto v = decode(part, text.trimmed())) {
                    // This changes only the local copy; the write that follows brings it into the
                    // component.
                    part.writeOnGadget(whole.data(), *v);
                    t.property.write(t.component, whole);
                }
            });
        }
        break;
    }
    case Kind::List:
        guarded([&] {
            const QString listSection = m_section + u'.' + t.key;
            const qint32 count = zvsettings::decodeInteger(
                m_storage->readString(listSection, QStringLiteral("Count"), QStringLiteral("0")));
            // With no lines counted, the component keeps the list it has.
            if (count <= 0)
                return;
            QStringList lines;
            // A Count of 1000 reads Item0 to Item255. The list is written only after the loop, so
            // a read that throws leaves the old lines whole.
            for (qint32 i = 0; i < std::min(count, qint32(MaxListLines)); ++i)
                lines.append(
                    m_storage->readString(listSection, QStringLiteral("Item%1").arg(i), QString()));
            t.property.write(t.component, lines);
        });
        break;
    default:
        guarded([&] {
            // The current value serves as the default text and may come back through the setter;
            // setters like the ruler's ignore it as unchanged.
            const QString current = encode(t.property, t.property.read(t.component)).trimmed();
            const QString text = m_storage->readString(m_section, t.key, current);
            if (const auto v = decode(t.property, text.trimmed()))
                t.property.write(t.component, *v);
        });
        break;
    }
}

void ComponentState::SaveState()
{
    // Before a restore the components may still hold the program's initial values, which would
    // overwrite the stored ones.
    if (!m_restored)
        return;
    for (const QString &entry : std::as_const(m_storedProperties)) {
        const Target target = resolve(entry);
        if (target.component)
            saveEntry(target);
    }
    // An exception from saveEntry leaves the loop before this line, so an incomplete run does not
    // set the flag.
    m_saved = true;
}

// Nothing is caught here, unlike in restoreEntry: a failing write ends the whole save and reaches
// the caller. Keys and section names must be formed exactly as they are there.
void ComponentState::saveEntry(const Target &t)
{
    const QVariant value = t.property.read(t.component);
    switch (kindOf(t.property)) {
    case Kind::Gadget:
        for (const QMetaProperty &part : gadgetProperties(t.property.metaType().metaObject()))
            m_storage->writeString(m_section, t.key + QLatin1StringView(part.name()),
                                   encode(part, part.readOnGadget(value.constData())).trimmed());
        break;
    case Kind::List: {
        const QString listSection = m_section + u'.' + t.key;
        const QStringList lines = value.toStringList();
        // Erased first, or a list cut from five lines to two would leave Item2 to Item4 behind.
        m_storage->eraseSection(listSection);
        if (lines.isEmpty())
            break;
        m_storage->writeString(listSection, QStringLiteral("Count"), QString::number(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i)
            m_storage->writeString(listSection, QStringLiteral("Item%1").arg(i), lines[i]);
        break;
    }
    default:
        m_storage->writeString(m_section, t.key, encode(t.property, value).trimmed());
        break;
    }
}
