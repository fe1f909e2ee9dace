// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QString>
#include <QStringView>

// The integer rule shared by the offset entry and the settings file: leading spaces skipped, then
// a decimal with an optional sign within 32 bits, or "$", "x", "X", "0x", "0X" followed by one to
// eight hex digits taken as a 32-bit pattern; nothing may follow.
std::optional<qint32> parseInteger(QStringView text);

// parseInteger, or throws EConvertError "'text' ist kein gültiger Integerwert".
qint32 strToInt(const QString &text);
