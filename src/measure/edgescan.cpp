// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/edgescan.h"

#include "measure/edges.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zvedges {

namespace {
// How far a pixel's pairs reach.
constexpr int Reach = MaxEdgeWidth;
static_assert(Reach == 3);

// Which pixels of a line are marked: those that differ by more than the tolerance in some byte
// from one at most three on. Only there can an edge begin, walking either way. One pass of plain
// byte arithmetic over the line, which the compiler turns into vector instructions, marks every
// byte; the search then skips unmarked stretches four pixels at a time. The alpha byte counts with
// the channels: a picture of a screen is opaque.
class Marks
{
public:
    Marks(std::span<const QRgb> line, int tolerance, std::vector<unsigned char> &scratch)
        : m_n(int(line.size()))
    {
        const std::size_t bytes = line.size_bytes();
        // Room for a four-pixel look past the end, where nothing is marked.
        scratch.resize(bytes + 16);
        std::fill(scratch.begin() + std::ptrdiff_t(bytes), scratch.end(), 0);
        // A local pointer: stores of bytes could alter a member, which would be read anew each
        // time.
        unsigned char *marks = scratch.data();
        m_marks = marks;
        const auto *b = reinterpret_cast<const unsigned char *>(line.data());
        const auto t = static_cast<unsigned char>(std::clamp(tolerance, 0, 255));
        const std::size_t whole = bytes > 4 * Reach ? bytes - 4 * Reach : 0;
        for (std::size_t j = 0; j < whole; ++j) {
            const unsigned char x = b[j];
            marks[j] = std::max({apart(x, b[j + 4]), apart(x, b[j + 8]), apart(x, b[j + 12])}) > t;
        }
        for (std::size_t j = whole; j < bytes; ++j) {
            unsigned char most = 0;
            for (std::size_t k = j + 4; k < bytes && k <= j + 4 * Reach; k += 4)
                most = std::max(most, apart(b[j], b[k]));
            marks[j] = most > t;
        }
    }

    bool marked(int pixel) const
    {
        std::uint32_t v;
        std::memcpy(&v, m_marks + 4 * pixel, 4);
        return v != 0;
    }

    // The first marked pixel at or after `from`; the line's length where there is none.
    int next(int from) const
    {
        while (from < m_n) {
            std::uint64_t v[2];
            std::memcpy(v, m_marks + 4 * from, 16);
            if ((v[0] | v[1]) != 0)
                break;
            from += 4;
        }
        while (from < m_n && !marked(from))
            ++from;
        return std::min(from, m_n);
    }

    // The last marked pixel at or before `from`; -1 where there is none.
    int previous(int from) const
    {
        while (from >= 3) {
            std::uint64_t v[2];
            std::memcpy(v, m_marks + 4 * (from - 3), 16);
            if ((v[0] | v[1]) != 0)
                break;
            from -= 4;
        }
        while (from >= 0 && !marked(from))
            --from;
        return from;
    }

    int size() const { return m_n; }

private:
    static unsigned char apart(unsigned char x, unsigned char y) { return x > y ? x - y : y - x; }

    int m_n;
    unsigned char *m_marks;
};

// A stretch walked by the rule spans a run of marked pixels, the pixels their pairs reach and
// one pixel on each side, which the rule looks at beside an edge: inside it the rule sees what
// it sees on the whole line. Marked pixels closer than that to the run join it.
std::span<const QRgb> stretch(std::span<const QRgb> line, int first, int last, int &from)
{
    from = std::max(0, first - 1);
    const int to = std::min(int(line.size()) - 1, last + Reach + 1);
    return line.subspan(std::size_t(from), std::size_t(to - from + 1));
}
} // namespace

namespace {
// The common case, a plain ground, in one cheap pass.
bool oneColour(std::span<const QRgb> line)
{
    QRgb differs = 0;
    for (const QRgb p : line)
        differs |= p ^ line.front();
    return differs == 0;
}
} // namespace

std::optional<int> EdgeScanner::fromStart(std::span<const QRgb> line, int tolerance, int origin)
{
    if (line.empty() || oneColour(line))
        return std::nullopt;
    const Marks pairs(line, tolerance, m_marks);
    for (int i = pairs.next(0); i < pairs.size(); i = pairs.next(i)) {
        const int first = i;
        int last = i;
        for (int j = i + 1; j < pairs.size() && j <= last + Reach + 2; ++j) {
            if (pairs.marked(j))
                last = j;
        }
        int from = 0;
        const std::span<const QRgb> part = stretch(line, first, last, from);
        const Edges e = findEdges(part, 0, tolerance, origin + from);
        if (e.after.edge)
            return from + e.after.boundary;
        i = last + 1;
    }
    return std::nullopt;
}

std::optional<int> EdgeScanner::fromEnd(std::span<const QRgb> line, int tolerance, int origin)
{
    if (line.empty() || oneColour(line))
        return std::nullopt;
    const Marks pairs(line, tolerance, m_marks);
    for (int i = pairs.previous(pairs.size() - 1); i >= 0; i = pairs.previous(i)) {
        const int last = i;
        int first = i;
        for (int j = i - 1; j >= 0 && j >= first - Reach - 2; --j) {
            if (pairs.marked(j))
                first = j;
        }
        int from = 0;
        const std::span<const QRgb> part = stretch(line, first, last, from);
        const Edges e = findEdges(part, int(part.size()) - 1, tolerance, origin + from);
        if (e.before.edge)
            return from + e.before.boundary;
        i = first - 1;
    }
    return std::nullopt;
}

} // namespace zvedges
