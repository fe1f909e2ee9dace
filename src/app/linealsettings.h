// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settingsschema.h"

#include <memory>
#include <QString>

class FormSettings;
class OuterGeometry;
class TFormLineal;

// The ruler window's stored values, read from its widgets and set through their own setters.
namespace zvlineal {
zvsettings::LinealValues storedValues(const TFormLineal &form);
// In the order of the rows, only what differs from was.
void applyStoredValues(TFormLineal &form, const zvsettings::LinealValues &values,
                       const zvsettings::LinealValues &was);
// The window's binding to the settings file: [Lineal] with the window's place, and the sections
// of what it holds beyond the ruler, in the order they are written. Nothing is read yet.
std::unique_ptr<FormSettings> bindSettings(TFormLineal &form, OuterGeometry &outer,
                                           const QString &settingsFile);
} // namespace zvlineal
