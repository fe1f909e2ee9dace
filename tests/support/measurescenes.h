// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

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

// Light grey ground 400 x 300; a blue block saved as a JPEG of `quality` and read back, as a
// mock-up saved that way shows it. Its sides lie off the compressor's grid of 8 and 16 pixels.
constexpr QRect JpegBlock(101, 91, 160, 100);
constexpr QRect SmallJpegBlock(101, 91, 120, 60);
QImage jpegBlock(const QRect &block, int quality);

// A toolkit's card: a light grey ground 400 x 300 and a white card at Card over a shadow of the
// card's size moved `offset` down, blurred by `sigma` (a style sheet's blur of 1 to 4 pixels
// is a sigma of 0.5 to 2) and `depth` darker at its darkest.
QImage shadowedCard(int offset, double sigma, int depth);

// A toolkit's push button on its window's ground 400 x 200: a 1-px border with rounded corners,
// darker at the bottom, a white line inside its top, a fill a shade darker at the bottom, a faint
// shadow one pixel below it and a caption. A beam from its padding stops at the border's inner
// side.
constexpr QRect PushButton(60, 40, 144, 33);
QImage pushButton();

} // namespace zvscenes
