// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settingsschema.h"

namespace zvsettings {

// Builds the font each LinealValues starts with: 8 points at 96 pixels per inch are 10.67 pixels,
// hence height -11.
TFont LinealValues::designFont()
{
    TFont font(96);
    font.setName(QStringLiteral("Arial"));
    font.setSize(8);
    font.setColor(zvcolor::clBlue);
    return font;
}

} // namespace zvsettings
