// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/colorvalue.h"
#include "platform/fontvalue.h"
#include "platform/monitorid.h"
#include "ruler/rulertypes.h"
#include "settings/schemarows.h"

#include <optional>
#include <QStringList>

// The settings file zvruler.ini: every section and key the program reads and writes, in the order
// it writes them, with each value's kind and default. Names match case-blind; a value is written
// without blanks around it (the lines of a list as they are). Sections and keys the program does
// not write stay as they are.
//
// The file may be shared by two running copies of the program, and edited by hand while one
// runs: each save reads it as it is then and writes over it what the section's binding owns.
// [Lineal] and its list section are written whole, so they hold one copy's values, never a mix;
// [Kalibrierung] goes entry by entry (mergeGroup): what this run did not change stays as the file
// has it; [Messlinie] and sections like it get only the keys this run changed (Owns::ChangedRows).
//
//   [Lineal]                            the ruler window's values (LinealRows), then its place
//                                       (WindowRows)
//   [Lineal.ColorDialog1.CustomColors]  the colour dialog's custom colours: the last of LinealRows
//   [Kalibrierung]                      the monitors' calibrations (CalibrationGroup)
//   [Messlinie]                         the pointer read-out (MesslinieRows)
//   [Kanten]                            edge finding (KantenRows)
//   [Lupe]                              the loupe (LupeRows)
//
// Reading: a missing key keeps the value; text that does not decode keeps it as well, except for
// an integer or a colour, which become 0 (black), and a number with a range (Range), which
// becomes its default; a number beyond its range becomes the nearer end. A first start without a
// file writes:
//
//   [Lineal]
//   Vertikal.Checked=False
//   zvXYRul1.Color=8454143
//   zvXYRul1.FontCharset=1
//   zvXYRul1.FontColor=16711680
//   zvXYRul1.FontHeight=-11
//   zvXYRul1.FontName=Arial
//   zvXYRul1.FontPitch=fpDefault
//   zvXYRul1.FontSize=8
//   zvXYRul1.FontStyle=[]
//   zvXYRul1.Offset=0
//   zvXYRul1.OffsetUnit=unOnePixel
//   zvXYRul1.PositionH=alhBottom
//   zvXYRul1.PositionV=alvNone
//   zvXYRul1.Width=422
//   zvXYRul1.Height=27
//   zvXYRul1.Units=unPixel
//   ActionVordergrund.Checked=True
//   Flags=0
//   ShowCmd=1
//   NormalPos=283,132,705,159
//   PixelsPerInch=96
//   Color=-2147483633
namespace zvsettings {

inline constexpr const char *LinealSection = "Lineal";
inline constexpr const char *KalibrierungSection = "Kalibrierung";
inline constexpr const char *MesslinieSection = "Messlinie";
inline constexpr const char *KantenSection = "Kanten";
inline constexpr const char *LupeSection = "Lupe";

// The ruler window's values in [Lineal]. Initially what the window holds at 96 pixels per inch
// when it starts without a file.
struct LinealValues
{
    bool vertical = false;                // the check mark of "Vertikal"
    TColor color = zvcolor::clPaleYellow; // 8454143
    TFont font = designFont();            // Arial, 8 points (height -11), blue, no style
    qint32 offset = 0;
    TOffsetUnits offsetUnit = TOffsetUnits::unOnePixel;
    TPositionH positionH = TPositionH::alhBottom;
    TPositionV positionV = TPositionV::alvNone;
    // The ruler's size: the window's client area, which the window sets again after a restore.
    // The design's height of 35 is 27 by the size rule before the first read.
    qint32 width = 422;
    qint32 height = 27;
    TUnits units = TUnits::unPixel;
    bool foreground = true; // the check mark of "Vordergrund", not the window's layer
    // "ColorA=FFFFFFFF" to "ColorP=...": none until the colour dialog is first confirmed.
    QStringList customColors;

    static TFont designFont();
    bool operator==(const LinealValues &) const = default;
};

namespace detail {
template <typename Codec, auto Get, auto Set> constexpr Row<LinealValues> fontPart(const char *key)
{
    return part<Codec, &LinealValues::font, Get, Set>(key);
}
} // namespace detail

// In the order of writing and of restoring.
inline constexpr Row<LinealValues> LinealRows[] = {
    field<Boolean, &LinealValues::vertical>("Vertikal.Checked"),
    field<Colour, &LinealValues::color>("zvXYRul1.Color"),
    // The font's parts in alphabetical order: the height before the size, so the size wins when
    // the screen's resolution changed.
    detail::fontPart<Integer, &TFont::charset, &TFont::setCharset>("zvXYRul1.FontCharset"),
    detail::fontPart<Colour, &TFont::color, &TFont::setColor>("zvXYRul1.FontColor"),
    detail::fontPart<Integer, &TFont::height, &TFont::setHeight>("zvXYRul1.FontHeight"),
    detail::fontPart<Text, &TFont::name, &TFont::setName>("zvXYRul1.FontName"),
    detail::fontPart<Enumeration<TFont::TFontPitch>, &TFont::pitch, &TFont::setPitch>(
        "zvXYRul1.FontPitch"),
    detail::fontPart<Integer, &TFont::size, &TFont::setSize>("zvXYRul1.FontSize"),
    detail::fontPart<Set<TFont::TFontStyles>, &TFont::style, &TFont::setStyle>(
        "zvXYRul1.FontStyle"),
    field<Integer, &LinealValues::offset>("zvXYRul1.Offset"),
    field<Enumeration<TOffsetUnits>, &LinealValues::offsetUnit>("zvXYRul1.OffsetUnit"),
    // Set in this order, the ruler's own rules leave one of the two at none.
    field<Enumeration<TPositionH>, &LinealValues::positionH>("zvXYRul1.PositionH"),
    field<Enumeration<TPositionV>, &LinealValues::positionV>("zvXYRul1.PositionV"),
    field<Integer, &LinealValues::width>("zvXYRul1.Width"),
    field<Integer, &LinealValues::height>("zvXYRul1.Height"),
    field<Enumeration<TUnits>, &LinealValues::units>("zvXYRul1.Units"),
    field<Boolean, &LinealValues::foreground>("ActionVordergrund.Checked"),
    // In [Lineal.ColorDialog1.CustomColors]: Count, Item0, Item1, ...
    lines<&LinealValues::customColors>("ColorDialog1.CustomColors"),
};

// The window's place and state in [Lineal], after its values. A restore starts from these
// initial values, so a missing key means: no flags, a normal window, no place (the window stays
// where start-up put it), the resolution of the screen.
struct WindowValues
{
    qint32 flags = 0;   // the platform's placement flags; none here
    qint32 showCmd = 1; // 1 normal, 3 maximized, 2 minimized (6 read as minimized too)
    std::optional<NormalPos> normalPos; // the outer normal rectangle
    qint32 pixelsPerInch = 96;          // the screen's logical resolution when written
    TColor color = zvcolor::clBtnFace;  // written, never read

    bool operator==(const WindowValues &) const = default;
};

inline constexpr Row<WindowValues> WindowRows[] = {
    field<Number, &WindowValues::flags>("Flags"),
    field<Integer, &WindowValues::showCmd>("ShowCmd"),
    field<Place, &WindowValues::normalPos>("NormalPos"),
    field<Number, &WindowValues::pixelsPerInch>("PixelsPerInch"),
    field<Colour, &WindowValues::color>("Color"),
};

// [Kalibrierung]: Anzahl, then for each monitor n from 1 the keys Monitor<n>.Name and so on. An
// entry without a usable size or resolution is not read, but stays in the file; calibrations of
// monitors that are not connected stay. Without calibrations the section is not written.
//
//   [Kalibrierung]
//   Anzahl=1                      entries read: at most MaxCalibrations
//   Monitor1.Name=DP-1
//   Monitor1.Hersteller=Dell Inc.
//   Monitor1.Modell=U2720Q
//   Monitor1.Seriennummer=ABC123
//   Monitor1.Pixel=3840x2160
//   Monitor1.PixelsPerInch=163.18  20 to 2000, to 1/100; an entry beyond is not read
struct CalibrationEntry
{
    MonitorId monitor;
    double pixelsPerInch = 0.0;

    bool operator==(const CalibrationEntry &) const = default;
};

// A damaged count must not make start-up read for ever; the entries beyond stay in the file.
inline constexpr int MaxCalibrations = 64;

inline constexpr Row<CalibrationEntry> CalibrationRows[] = {
    // The connector, "DP-1", then what the monitor tells of itself, "Dell Inc." and so on.
    field<Line, &CalibrationEntry::monitor, &MonitorId::name>("Name"),
    field<Line, &CalibrationEntry::monitor, &MonitorId::manufacturer>("Hersteller"),
    field<Line, &CalibrationEntry::monitor, &MonitorId::model>("Modell"),
    field<Line, &CalibrationEntry::monitor, &MonitorId::serial>("Seriennummer"),
    field<PixelSize, &CalibrationEntry::monitor, &MonitorId::pixels>("Pixel"), // 3840x2160
    field<Resolution, &CalibrationEntry::pixelsPerInch>("PixelsPerInch"),      // 163.18
};

inline constexpr Group<CalibrationEntry> CalibrationGroup{"Anzahl", "Monitor", MaxCalibrations,
                                                          CalibrationRows};

struct MesslinieValues
{
    bool active = false;

    bool operator==(const MesslinieValues &) const = default;
};

// [Messlinie]: written once the read-out was on; a file that never had it stays without it.
//
//   [Messlinie]
//   Aktiv=False     the pointer read-out on
inline constexpr Row<MesslinieValues> MesslinieRows[] = {
    fieldOnceSet<Boolean, &MesslinieValues::active>("Aktiv"),
};

// [Kanten] and [Lupe]: a row is written once this run changed it (the feature switched on, the
// tolerance or the factor changed); a file that never had them stays without them.
//
//   [Kanten]
//   Aktiv=False     edge finding on
//   Toleranz=12     1 to 128: how far apart two colours must be, in any of red, green and blue,
//                   to make an edge
//   [Lupe]
//   Aktiv=False     the loupe on
//   Faktor=8        2 to 16: how many times it magnifies
// Differences up to the tolerance are the same colour (ToleranceRange, LoupeFactorRange).

struct KantenValues
{
    bool active = false;
    qint32 tolerance = ToleranceRange.fallback;
    bool operator==(const KantenValues &) const = default;
};

inline constexpr Row<KantenValues> KantenRows[] = {
    field<Boolean, &KantenValues::active>("Aktiv"),
    ranged<&KantenValues::tolerance, ToleranceRange>("Toleranz"),
};

struct LupeValues
{
    bool active = false;
    qint32 factor = LoupeFactorRange.fallback;
    bool operator==(const LupeValues &) const = default;
};

inline constexpr Row<LupeValues> LupeRows[] = {
    field<Boolean, &LupeValues::active>("Aktiv"),
    ranged<&LupeValues::factor, LoupeFactorRange>("Faktor"),
};

} // namespace zvsettings
