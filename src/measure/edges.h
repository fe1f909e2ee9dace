// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRgb>
#include <span>

// The edge rule, free of any toolkit but the colour type: where, walking from a pixel along a
// line of the screen, a person sees the first edge.
//
// A colour change is an edge when it is larger than the tolerance (in the largest channel) and
// happens within at most three pixels, at least twice as steeply as the colour changes just
// beside it in the same direction. So a gradient or a shadow, which changes step by step at
// about the same rate, holds no edge however far its colour runs, while the sharp outline of an
// object at the end of a shadow is found. An anti-aliased edge spreads over a pixel or two of
// mixed colour; the edge then lies where the mix passes the middle, as the eye places it.
//
// A compressed picture (a JPEG mock-up) rings beside a sharp edge: for a few pixels, up to a
// block of 16, the colour wavers around each side's level, and a colour edge's fringe is shifted
// by a pixel. Such a change is no edge of its own: one is taken for ringing when, from it, a
// change RingingRatio times as large starts within RingingReach pixels and the colour does not
// settle on the way (SettledPixels pixels of one colour give or take SettledSlack, or two pixels
// of exactly one colour, as a picture that was never compressed has them). A 1-pixel line beside
// a much stronger edge stays an edge: it leaves a colour that holds, and the strong edge right
// after it leads back the way it came.
namespace zvedges {

// An edge rises at least this many times as steeply as its surroundings.
constexpr int SteepnessRatio = 2;
// The widest change that is still one edge (an anti-aliased or slightly soft outline).
constexpr int MaxEdgeWidth = 3;

// Ringing: measured on JPEG pictures of quality 20 to 90, whose colour wavers by up to a third of
// an edge's height, over the 16-pixel blocks in which the colours are kept.
constexpr int RingingRatio = 3;
constexpr int RingingReach = 16;
constexpr int SettledPixels = 3;
constexpr int SettledSlack = 2;
// A change next to a large one is a line of its own, not ringing, when it leaves a colour that
// holds and the large change leads back: the two changes point this close to opposite ways.
// A compressed picture's colour fringe beside an edge turns aside from it instead.
constexpr double ThinLineCosine = 0.9;

// The larger of the three channel differences.
int colourDistance(QRgb a, QRgb b);

// A place between two pixels: `boundary` lies before pixel `boundary` of the line, so a line of
// n pixels has the boundaries 0 to n. Where no edge was found the side ends with the line.
struct Side
{
    int boundary = 0;
    bool edge = false;

    bool operator==(const Side &) const = default;
};

struct Edges
{
    Side before; // toward the line's start
    Side after;  // toward its end
    // Pixels between the two: a shape's width or a gap's.
    int gap() const { return after.boundary - before.boundary; }

    bool operator==(const Edges &) const = default;
};

// The first edge on each side of the pixel at `pointer`, which must lie on the line. `origin`
// is the place of the line's first pixel: an edge halfway between two boundaries goes to the
// even place, so a part of a line finds its edges where the whole line does.
Edges findEdges(std::span<const QRgb> line, int pointer, int tolerance, int origin = 0);

} // namespace zvedges
