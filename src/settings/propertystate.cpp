// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/propertystate.h"

#include "settings/inifilestore.h"

#include <exception>

using zvsettings::LinealValues;

PropertyState::PropertyState(IniFileStore &store, Access access)
    : m_store(store), m_access(std::move(access))
{}

void PropertyState::RestoreState()
{
    m_saved = false;
    // Set first: a restore that fails half-way must not keep the values from being saved.
    m_restored = true;
    const QString section = QString::fromLatin1(zvsettings::LinealSection);
    // Key by key, each through the setters before the next key is read: a setter may change
    // another value (PositionH clears PositionV), and a missing key keeps the value as it is then.
    for (const zvsettings::Row<LinealValues> &row : zvsettings::LinealRows) {
        try {
            const LinealValues was = m_access.collect();
            LinealValues values = was;
            if (row.read(m_store, section, QString::fromLatin1(row.key), values))
                m_access.apply(values, was);
        } catch (const std::exception &) {
            // A value that cannot be taken is skipped; the others still come back.
        }
    }
}

void PropertyState::SaveState()
{
    if (!m_restored)
        return;
    zvsettings::writeRows(m_store, QString::fromLatin1(zvsettings::LinealSection),
                          zvsettings::LinealRows, m_access.collect());
    m_saved = true;
}
