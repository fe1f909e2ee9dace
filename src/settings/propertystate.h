// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsschema.h"

#include <functional>

class IniFileStore;

// The property binding: the ruler window's values in [Lineal] and the custom colours' list
// section, row by row through zvsettings::LinealRows. The values reach the widgets through the
// window's own getters and setters, handed in as Access.
class PropertyState
{
public:
    struct Access
    {
        std::function<zvsettings::LinealValues()> collect;
        // Sets, in the order of the rows and through the widgets' setters, each value that
        // differs from was.
        std::function<void(const zvsettings::LinealValues &values,
                           const zvsettings::LinealValues &was)>
            apply;
    };

    PropertyState(IniFileStore &store, Access access);

    // Applies the stored values; a value that cannot be read or set is skipped and the others
    // still come back. Marks the binding restored before reading anything.
    void RestoreState();
    // Writes every row; does nothing until restored. Throws ZvError when a write fails, and then
    // stays not saved.
    void SaveState();

    bool restored() const { return m_restored; }
    bool saved() const { return m_saved; }

private:
    IniFileStore &m_store;
    Access m_access;
    bool m_restored = false;
    bool m_saved = false;
};
