// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/measurement.h"

#include "measure/edges.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace zvmeasure {

namespace {
// How far past a place the edge rule looks to decide about an edge there: the widest edge and
// the step beside it. A line cut this far beyond a place finds every edge before that place
// exactly as the whole line does.
constexpr int RuleLook = zvedges::MaxEdgeWidth + 2;

bool isDirectFormat(QImage::Format format)
{
    // Opaque pixels of these formats are QRgb values as they lie in memory.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}
} // namespace

PictureLines::PictureLines(const QImage &picture)
    : m_picture(isDirectFormat(picture.format()) ? picture
                                                 : picture.convertToFormat(QImage::Format_RGB32))
{}

std::span<const QRgb> PictureLines::row(int y, int first, int last) const
{
    const auto *line = reinterpret_cast<const QRgb *>(m_picture.constScanLine(y));
    return {line + first, std::size_t(last - first + 1)};
}

std::span<const QRgb> PictureLines::column(int x, int first, int last)
{
    m_column.resize(std::size_t(last - first + 1));
    const uchar *bits = m_picture.constBits();
    const qsizetype stride = m_picture.bytesPerLine();
    for (int y = first; y <= last; ++y)
        m_column[std::size_t(y - first)] =
            reinterpret_cast<const QRgb *>(bits + stride * y)[std::size_t(x)];
    return m_column;
}

int deltaX(const Measurement &m)
{
    return m.to.x() - m.from.x();
}

int deltaY(const Measurement &m)
{
    // The screen's rows count downward.
    return m.from.y() - m.to.y();
}

double lengthInPixels(const Measurement &m)
{
    return std::hypot(double(deltaX(m)), double(deltaY(m)));
}

double angleDegrees(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    // atan2 of whole numbers answers +180 for a segment pointing left, never -180.
    return std::atan2(double(dy), double(dx)) * 180.0 / std::numbers::pi;
}

Measurement beamsAt(PictureLines &lines, QPoint pixel, int tolerance)
{
    Measurement m;
    m.kind = MeasureKind::Abstaende;
    m.pointer = pixel;
    const QRect all = lines.rect();
    if (!all.contains(pixel)) {
        m.box = QRect(pixel, QSize(1, 1));
        return m;
    }
    const zvedges::Edges across =
        zvedges::findEdges(lines.row(pixel.y(), 0, all.width() - 1), pixel.x(), tolerance);
    const zvedges::Edges down =
        zvedges::findEdges(lines.column(pixel.x(), 0, all.height() - 1), pixel.y(), tolerance);
    m.box = QRect(across.before.boundary, down.before.boundary, across.gap(), down.gap());
    return m;
}

namespace {
// The boundary nearest the middle of pixel `at` within `reach`, found on the lines within
// `reach` of `line`, nearer lines first; the distance counts in half pixels.
template <typename Pixels>
std::optional<int> nearestEdge(Pixels pixels, int line, int lineCount, int at, int length,
                               int tolerance, int reach)
{
    std::optional<int> best;
    int bestDistance = 2 * reach + 1;
    const int first = std::max(0, at - reach - RuleLook);
    const int last = std::min(length - 1, at + reach + RuleLook);
    for (int step = 0; step <= 2 * reach; ++step) {
        const int l = line + (step % 2 ? (step + 1) / 2 : -step / 2);
        if (l < 0 || l >= lineCount)
            continue;
        const zvedges::Edges e =
            zvedges::findEdges(pixels(l, first, last), at - first, tolerance, first);
        for (const zvedges::Side &side : {e.before, e.after}) {
            if (!side.edge)
                continue;
            const int boundary = first + side.boundary;
            const int distance = std::abs(2 * boundary - 2 * at - 1);
            if (distance < bestDistance) {
                best = boundary;
                bestDistance = distance;
            }
        }
    }
    return best;
}
} // namespace

QPoint snapEnd(PictureLines &lines, QPoint pixel, int tolerance, int reach)
{
    const QRect all = lines.rect();
    if (!all.contains(pixel) || reach <= 0)
        return pixel;
    const auto x =
        nearestEdge([&lines](int y, int first, int last) { return lines.row(y, first, last); },
                    pixel.y(), all.height(), pixel.x(), all.width(), tolerance, reach);
    const auto y =
        nearestEdge([&lines](int x, int first, int last) { return lines.column(x, first, last); },
                    pixel.x(), all.width(), pixel.y(), all.height(), tolerance, reach);
    return QPoint(x.value_or(pixel.x()), y.value_or(pixel.y()));
}

} // namespace zvmeasure
