// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <QRgb>
#include <QSize>
#include <QString>

namespace zvtest {

// Writes an RGBA PNG row by row: a picture larger than a test should hold is never in memory.
// `row` fills one row of size.width() pixels.
using PngRow = std::function<void(int y, QRgb *pixels)>;
bool writePng(const QString &path, QSize size, const PngRow &row, bool interlaced = false);

} // namespace zvtest
