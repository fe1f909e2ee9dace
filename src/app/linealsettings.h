// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsschema.h"

class TFormLineal;

// The ruler window's stored values, read from its widgets and set through their own setters.
namespace zvlineal {
zvsettings::LinealValues storedValues(const TFormLineal &form);
// In the order of the rows, only what differs from was.
void applyStoredValues(TFormLineal &form, const zvsettings::LinealValues &values,
                       const zvsettings::LinealValues &was);
} // namespace zvlineal
