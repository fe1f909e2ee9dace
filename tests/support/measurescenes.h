// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// Pictures of a screen with things of known place and size, for the measuring set's tests.
namespace zvscenes {

// Light grey ground 400 x 300; a white card with a soft shadow below it (Gaussian, offset 4
// downward).
constexpr QRect Card(100, 80, 200, 120);
QImage card();

// White ground 400 x 200; two lines of dark text. The ink is found by looking at the pixels.
QImage textBlock(bool antiAliased);
// The pixels that differ from the ground by more than `threshold` in a channel.
QRect inkBox(const QImage &picture, QRgb ground, int threshold);

// A window's grey ground 400 x 200; a button with rounded corners and a 1-px border, holding a
// square icon and a caption.
constexpr QRect Button(60, 40, 160, 40);
constexpr QRect ButtonIcon(72, 52, 16, 16);
QImage button();

// White ground 300 x 200; a black 1-px frame.
constexpr QRect Frame(50, 50, 120, 80);
QImage frame();

// A ground running from dark at the top to light at the bottom, 400 x 300, holding a yellow
// rectangle.
constexpr QRect GradientShape(150, 60, 80, 50);
QImage gradient();

} // namespace zvscenes
