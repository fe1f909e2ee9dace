// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/edgefinder.h"

#include "capture/screenpixels.h"
#include "features/rangedvalue.h"
#include "measure/loupe.h"
#include "overlay/frozenpicturewindow.h"
#include "overlay/loupewindow.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

#include <algorithm>
#include <cstdlib>
#include <QApplication>
#include <QScreen>

using namespace zvmeasure;

namespace {
// Whatever of the program is on the screen: never content. The loupe is left to its caller,
// which knows where it goes.
std::vector<QRect> ownWindows(const QWidget *except = nullptr)
{
    // Frame geometry takes in title bars and borders, which are no more content than the windows'
    // insides.
    std::vector<QRect> own;
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        // The frozen picture is the screen's content, not a window over it.
        if (w->isVisible() && w != except && !qobject_cast<const FrozenPictureWindow *>(w) &&
            !qobject_cast<const LoupeWindow *>(w))
            own.push_back(w->frameGeometry());
    }
    return own;
}

std::vector<QRect> screenRects()
{
    std::vector<QRect> rects;
    for (const QScreen *s : QGuiApplication::screens())
        rects.push_back(s->geometry());
    return rects;
}
} // namespace

EdgeFinder::EdgeFinder(TzvXYRul *ruler, PointerReadout *readout, ScreenPixels &pixels,
                       RangedValue &tolerance, QObject *parent)
    : QObject(parent), m_ruler(ruler), m_readout(readout), m_pixels(pixels), m_tolerance(tolerance),
      m_monitors(&screenRects)
{
    connect(&m_pixels, &ScreenPixels::changed, this, &EdgeFinder::pixelsChanged);
    // A repaint is enough: the tolerance is part of the key in look(), so the next look reads the
    // screen again. The same holds for the factor in setLoupeFactor().
    connect(&m_tolerance, &RangedValue::changed, this, [this] {
        if (m_readout)
            m_readout->update();
    });
    if (m_readout) {
        connect(m_readout, &PointerReadout::readingChanged, this, [this](const QString &reading) {
            // Kept even while there is no loupe, so that one created later can show it at once.
            m_readoutReading = reading;
            showLoupeReading();
        });
    }
}

EdgeFinder::~EdgeFinder()
{
    // The readout's callbacks capture this object, so they are withdrawn before it goes.
    if (m_readout)
        m_readout->setEdgeSource({}, {});
}

void EdgeFinder::setEdgesOn(bool on)
{
    if (on == m_edgesOn)
        return;
    m_edgesOn = on;
    attach();
}

void EdgeFinder::setLoupeOn(bool on)
{
    if (on == m_loupeOn)
        return;
    m_loupeOn = on;
    attach();
}

void EdgeFinder::setLoupeFactor(int factor)
{
    if (factor == m_factor)
        return;
    m_factor = factor;
    if (m_readout)
        m_readout->update();
}

void EdgeFinder::attach()
{
    if (!m_readout)
        return;
    // Results found under the old switches must not be served under the new ones.
    m_lastKey.reset();
    m_line.reset();
    m_edges = {};
    // The loupe alone needs the callbacks too: it is the call to readout() that makes look() move
    // and fill it, even though no edges are reported then.
    if (m_edgesOn || m_loupeOn) {
        m_readout->setEdgeSource(
            [this](QPoint global, const zvscale::Scale &scale, std::optional<int> marker) {
                return readout(global, scale, marker);
            },
            [this](QPoint global) { return nearestEdge(global); });
    } else {
        m_readout->setEdgeSource({}, {});
    }
    if (!m_loupeOn && m_loupe)
        m_loupe->hide();
    // Comes after the hiding, so that listeners learn of the empty place.
    tellLoupePlace();
    m_readout->update();
}

int EdgeFinder::scaled(int length96) const
{
    return zvscreen::scaledLength(length96, m_ruler->logicalPixelsPerInch());
}

void EdgeFinder::setMeasuringReading(const QString &reading)
{
    m_measuringReading = reading;
    showLoupeReading();
}

void EdgeFinder::showLoupeReading()
{
    // A measurement's reading takes precedence; once it is empty, the pointer's reading returns.
    if (m_loupe)
        m_loupe->setReading(m_measuringReading.isEmpty() ? m_readoutReading : m_measuringReading);
}

void EdgeFinder::pixelsChanged()
{
    // The key says nothing of what the screen shows, so without this reset look() would keep the
    // old edges.
    m_lastKey.reset();
    if (m_readout)
        m_readout->update();
}

// Brings m_line, m_edges and the loupe up to date for one pointer position. readout() and
// nearestEdge() both call it first and then use those members, so whichever comes second with an
// unchanged key costs no further grab.
void EdgeFinder::look(QPoint global)
{
    QWidget *window = m_ruler->window();
    Key key;
    key.pointer = global;
    key.ruler = window->frameGeometry();
    key.rulerOrigin = m_ruler->mapToGlobal(QPoint(0, 0));
    key.hRuler = m_ruler->hRuler();
    key.ticksAtFarSide = key.hRuler ? m_ruler->positionH() == TPositionH::alhBottom
                                    : m_ruler->positionV() == TPositionV::alvRight;
    key.tolerance = m_tolerance.value();
    key.factor = m_factor;
    key.edgesOn = m_edgesOn;
    key.loupeOn = m_loupeOn;
    key.loupe = m_loupe && m_loupe->isVisible() ? m_loupe->geometry() : QRect();
    // The same pointer over the same screen: nothing is read again.
    if (m_lastKey && *m_lastKey == key)
        return;

    const std::vector<QRect> monitors = m_monitors();
    zvedges::ScanInput in;
    in.ruler = key.ruler;
    in.hRuler = key.hRuler;
    in.ticksAtFarSide = key.ticksAtFarSide;
    in.pointer = global;
    in.monitors = monitors;
    in.own = ownWindows();
    // The line is worked out twice when the loupe is on: placing the loupe needs a line, and the
    // final line has to take account of where the loupe then stands.
    m_line = zvedges::scanLine(in);
    QRect oldLoupe, loupe;
    if (m_loupeOn) {
        oldLoupe = key.loupe;
        loupe = placeLoupe(global, monitors, key.ruler);
        in.own.push_back(loupe);
        m_line = zvedges::scanLine(in);
    }
    // If nothing can be read below, no edges from an earlier position remain.
    m_edges = {};
    // The line and the loupe's square in one go.
    std::vector<QRect> areas;
    const bool readLine = m_line && m_edgesOn && m_pixels.usable();
    if (readLine)
        areas.push_back(m_line->rect());
    if (!loupe.isNull())
        areas.push_back(loupeArea(global));
    // The order matters: the line's area goes in first and the loupe's last, so front() and back()
    // below pick the right images. This relies on grab() returning one image for each area, in the
    // same order.
    std::vector<QImage> images = areas.empty() ? std::vector<QImage>() : m_pixels.grab(areas);
    if (readLine) {
        QImage read = std::move(images.front());
        // A line of 800 pixels needs an image of exactly 800 pixels. Otherwise the indices would
        // not match the screen, so the line is dropped and both callers report nothing.
        if (read.isNull() || read.width() * read.height() != m_line->length()) {
            m_line.reset();
        } else {
            // Gives each pixel the 32-bit layout that the casts to QRgb below rely on.
            read.convertTo(QImage::Format_ARGB32);
            std::vector<QRgb> row(std::size_t(m_line->length()));
            for (int i = 0; i < m_line->length(); ++i) {
                // A horizontal line is one row of many pixels, a vertical one many rows of one
                // pixel.
                row[std::size_t(i)] =
                    m_line->horizontal ? reinterpret_cast<const QRgb *>(read.constScanLine(0))[i]
                                       : reinterpret_cast<const QRgb *>(read.constScanLine(i))[0];
            }
            // The pointer is passed as an index into the line: at 500 on a line that starts at 200
            // it is 300. The boundaries that come back count from the line's start as well.
            m_edges = zvedges::findEdges(row, m_line->at - m_line->first, m_tolerance.value());
        }
    }
    if (!loupe.isNull())
        fillLoupe(global, std::move(images.back()), oldLoupe, loupe);
    // Taken after the loupe has moved, so that its new place is known at the next look. Where it
    // stood a moment ago the screen may still show it until the windows beneath have drawn
    // themselves again: after a move the line is read once more at the next look.
    key.loupe = m_loupe && m_loupe->isVisible() ? m_loupe->geometry() : QRect();
    if (key.loupe == oldLoupe || oldLoupe.isNull())
        m_lastKey = key;
    else
        m_lastKey.reset();
    tellLoupePlace();
}

void EdgeFinder::tellLoupePlace()
{
    const QRect now = m_loupe && m_loupe->isVisible() ? m_loupe->geometry() : QRect();
    if (now == m_toldLoupe)
        return;
    // Stored before the signal, so a slot that leads back here with the same place does not set it
    // off again.
    m_toldLoupe = now;
    Q_EMIT loupePlaced(now);
}

QPoint EdgeFinder::loupeCentre(QPoint global) const
{
    // Over the ruler the pointer stands for the scan line's pixel beyond the tick edge.
    return m_line ? m_line->point() : global;
}

QRect EdgeFinder::placeLoupe(QPoint global, const std::vector<QRect> &monitors, const QRect &ruler)
{
    // Created at its first use; attach() later only hides it. The new window has missed earlier
    // readings, so it is given the current one.
    if (!m_loupe) {
        m_loupe = std::make_unique<LoupeWindow>();
        showLoupeReading();
    }
    const auto monitor = std::find_if(monitors.begin(), monitors.end(),
                                      [global](const QRect &m) { return m.contains(global); });
    // A null rectangle tells look() that there is no loupe, so no area is grabbed and nothing is
    // filled for it.
    if (monitor == monitors.end() || !m_pixels.usable()) {
        m_loupe->hide();
        return QRect();
    }
    const int viewSize = scaled(zvloupe::ViewSize);
    zvloupe::PlaceInput place;
    place.pointer = global;
    place.source = zvloupe::sourceArea(loupeCentre(global), m_factor, viewSize);
    place.horizontalLine = m_ruler->hRuler();
    // Without a scan line the pointer's own coordinate across the ruler's direction stands in.
    place.lineAcross = m_line ? m_line->across : (place.horizontalLine ? global.y() : global.x());
    place.size = zvloupe::windowSize(m_factor, viewSize) + QSize(0, scaled(zvloupe::ReadingStrip));
    place.monitor = *monitor;
    place.ruler = ruler;
    place.gap = scaled(zvloupe::Gap);
    // The ruler's window is left out because it is passed separately as place.ruler.
    place.dialogs = ownWindows(m_ruler->window());
    const QRect at = zvloupe::placeLoupe(place);
    if (at.isNull()) {
        m_loupe->hide();
        return QRect();
    }
    if (m_loupe->geometry() != at)
        m_loupe->setGeometry(at);
    if (!m_loupe->isVisible())
        m_loupe->show();
    return at;
}

QRect EdgeFinder::loupeArea(QPoint global) const
{
    return zvloupe::sourceArea(loupeCentre(global), m_factor, scaled(zvloupe::ViewSize));
}

void EdgeFinder::fillLoupe(QPoint global, QImage pixels, const QRect &old, const QRect &at)
{
    const QPoint centre = loupeCentre(global);
    const QRect area = loupeArea(global);
    LoupeView view;
    view.pixels = std::move(pixels);
    view.factor = m_factor;
    // The view works in the coordinates of its own picture, so everything on the screen is shifted
    // by the area's corner.
    view.centre = centre - area.topLeft();
    view.horizontal = m_ruler->hRuler();
    if (m_line && m_edgesOn) {
        // Turns line indices into picture positions: with the line starting at 100 and the area at
        // 340, start is 240, and a boundary at 250 is drawn at 10.
        const int start = (view.horizontal ? area.left() : area.top()) - m_line->first;
        view.edges = {m_edges.before.boundary - start, m_edges.after.boundary - start};
    }
    // Where the loupe stood a moment ago the screen may still show it.
    std::vector<QRect> hidden = ownWindows();
    hidden.push_back(old);
    hidden.push_back(at);
    for (const QRect &r : hidden) {
        // The old place is empty when the loupe was not visible before.
        if (!r.isEmpty())
            view.hidden.push_back(r.translated(-area.topLeft()));
    }
    m_loupe->setView(std::move(view));
}

namespace {
// Which of two boundaries lies nearer the middle of a pixel; the first where both are as near.
int nearer(int pixel, int first, int second)
{
    // Doubling keeps the middle of a pixel a whole number. For pixel 10 the doubled middle is 21;
    // boundaries 8 and 13 are both 5 away from it, so the first, 8, is taken.
    return std::abs(2 * first - 2 * pixel - 1) <= std::abs(2 * second - 2 * pixel - 1) ? first
                                                                                       : second;
}
} // namespace

std::optional<PointerReadout::EdgeReadout>
EdgeFinder::readout(QPoint global, const zvscale::Scale &scale, std::optional<int> marker)
{
    // Must run before the test below, because it also serves the loupe when the edges are off.
    look(global);
    if (!m_edgesOn || !m_line)
        return std::nullopt;
    const QPoint origin = m_ruler->mapToGlobal(QPoint(0, 0));
    // Leads from line indices to the ruler's own coordinates: a line starting at 200 with the
    // ruler's origin at 150 gives 50, so a boundary at 30 lies at 80.
    const int base = m_line->first - (m_line->horizontal ? origin.x() : origin.y());
    const zvedges::Side sides[] = {m_edges.before, m_edges.after};
    PointerReadout::EdgeReadout r;
    for (const zvedges::Side &s : sides)
        r.edges.push_back(base + s.boundary);
    // With a marker the text is the distance from it to the edge nearer the pointer, without one
    // the gap between the two sides.
    if (marker) {
        const int at = m_line->at - (m_line->horizontal ? origin.x() : origin.y());
        r.text = distance(scale, *marker, nearer(at, r.edges[0], r.edges[1])).text();
    } else {
        const Reading gap = distance(scale, r.edges[0], r.edges[1]);
        r.text = formatNumber(scale.units, gap.value, false) + u' ' + gap.unit;
    }
    QStringList places;
    for (int i = 0; i < 2; ++i) {
        // A side where no edge was found still has a boundary, the place where the search ended,
        // and the text says which of the two it is.
        places.append(
            (sides[i].edge ? QStringLiteral("Kante bei ") : QStringLiteral("Ende der Suche bei ")) +
            readAt(scale, r.edges[std::size_t(i)]).text());
    }
    r.accessibleText =
        QStringLiteral("Abstand %1; %2").arg(r.text, places.join(QStringLiteral(", ")));
    return r;
}

std::optional<int> EdgeFinder::nearestEdge(QPoint global)
{
    if (!m_edgesOn)
        return std::nullopt;
    look(global);
    if (!m_line)
        return std::nullopt;
    const QPoint origin = m_ruler->mapToGlobal(QPoint(0, 0));
    const int base = m_line->first - (m_line->horizontal ? origin.x() : origin.y());
    const int at = m_line->at - m_line->first;
    const zvedges::Side before = m_edges.before, after = m_edges.after;
    // Unlike in readout(), the end of a search does not count here: only a found edge is returned,
    // and with just one found it is taken however far away it lies.
    if (!before.edge && !after.edge)
        return std::nullopt;
    if (!before.edge)
        return base + after.boundary;
    if (!after.edge)
        return base + before.boundary;
    // The comparison is made in line indices on both sides; base is added only to the result.
    return base + nearer(at, before.boundary, after.boundary);
}
