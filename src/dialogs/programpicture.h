// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

namespace zvpicture {
constexpr int PictureSize = 64;

// The picture as stored: 16 colours, the light grey background still opaque.
QImage storedPicture();
// The picture as the program draws it: every pixel of the bottom-left pixel's colour is
// transparent.
QImage programPicture();
// For window and desktop icons.
QIcon programIcon();
} // namespace zvpicture
