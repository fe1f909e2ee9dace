// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/x11pixelsource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {
// A reply holds its area whole: a large area is read in bands, so that reading a whole monitor
// does not hold its picture twice.
constexpr qsizetype BandBytes = qsizetype(4) << 20;
// Upper limit for replies asked for but not yet collected: room for four full bands.
constexpr qsizetype InFlightBytes = qsizetype(16) << 20;

// The screen of the display name, ":0.1" -> 1.
int screenNumber()
{
    // The dot counts only after the last colon, so a dot in a host name is not taken for a screen
    // number: "a.b:0" gives 0, as does ":0".
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    return dot > colon && colon >= 0 ? display.mid(dot + 1).toInt() : 0;
}

// 32 bits per pixel in the order of this machine, red, green and blue one byte each: the pixels
// are QRgb as they come.
bool plainRgb(const xcb_setup_t *setup, const xcb_screen_t *screen)
{
    // The rows are later read as whole 32-bit values without swapping bytes, so server and machine
    // must both be little-endian.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    // Depth counts only the bits that carry colour. A root of depth 24 may still be sent with
    // another pixel size, so the server's format list decides.
    bool bits32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        bits32 |= f.data->depth == screen->root_depth && f.data->bits_per_pixel == 32;
    if (!bits32)
        return false;
    // The colour masks belong to the root window's visual, which has to be searched for among the
    // visuals of each depth.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                       v.data->blue_mask == 0xFF;
        }
    }
    return false;
}
} // namespace

// The connection is borrowed from Qt's application object and is not closed here, so a source must
// not be used after that application is gone.
X11PixelSource::X11PixelSource(xcb_connection_t *connection, quint32 root, QRect rootRect)
    : m_connection(connection), m_root(root), m_rootRect(rootRect)
{}

std::unique_ptr<X11PixelSource> X11PixelSource::create()
{
    // The native interface is null when Qt runs on another platform than X.
    auto *app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = app ? app->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    auto it = xcb_setup_roots_iterator(setup);
    // Stops at the last screen when the display name asks for one beyond it: number 3 with two
    // screens ends on the second.
    for (int i = screenNumber(); i > 0 && it.rem > 1; --i)
        xcb_screen_next(&it);
    const xcb_screen_t *screen = it.data;
    if (!screen || !plainRgb(setup, screen))
        return nullptr;
    return std::unique_ptr<X11PixelSource>(new X11PixelSource(
        connection, screen->root, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels)));
}

QImage X11PixelSource::grab(const QRect &area)
{
    return grab(std::span<const QRect>(&area, 1)).front();
}

// Works in three steps: cut each area into bands, send the requests, collect the replies in the
// same order. The result has one image per area, in the order given. Parts outside the root window
// stay transparent; an empty area or a failed read gives a null image.
std::vector<QImage> X11PixelSource::grab(std::span<const QRect> areas)
{
    struct Band
    {
        std::size_t image;
        QRect read;
        xcb_get_image_cookie_t cookie;
    };
    // Widened before multiplying, so that a large area does not overflow int.
    const auto bytesOf = [](const QRect &r) { return qsizetype(r.width()) * r.height() * 4; };
    std::vector<QImage> images;
    std::vector<Band> bands;
    for (const QRect &area : areas) {
        QImage out(area.size(), QImage::Format_ARGB32);
        if (!out.isNull())
            out.fill(Qt::transparent);
        // X refuses a request that reaches outside the root window, so only the overlap is asked
        // for.
        const QRect read = area.intersected(m_rootRect);
        if (!out.isNull() && !read.isEmpty()) {
            // A read 1920 pixels wide takes 7680 bytes a row, so a band holds 546 rows and a
            // height of 1080 gives bands of 546 and 534. A row larger than BandBytes still gets a
            // band of its own.
            const int rows = int(std::max<qsizetype>(1, BandBytes / (qsizetype(read.width()) * 4)));
            for (int y = read.top(); y <= read.bottom(); y += rows) {
                // The image is appended only after this loop, so the present size is already its
                // index.
                bands.push_back(
                    {images.size(),
                     QRect(read.left(), y, read.width(), std::min(rows, read.bottom() + 1 - y)),
                     {}});
            }
        }
        images.push_back(std::move(out));
    }
    // Requests go out before the first answer is awaited, as many as InFlightBytes allows: the
    // small areas of a scan take one round trip, and a whole monitor costs little beyond its
    // picture.
    std::size_t sent = 0;
    qsizetype inFlight = 0;
    for (std::size_t next = 0; next < bands.size(); ++next) {
        // The band about to be awaited is sent whatever its size; without that, one larger than
        // the limit would never go out and its cookie would be empty.
        while (sent < bands.size() &&
               (sent == next || inFlight + bytesOf(bands[sent].read) <= InFlightBytes)) {
            const QRect &r = bands[sent].read;
            bands[sent].cookie =
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, qint16(r.x()),
                              qint16(r.y()), quint16(r.width()), quint16(r.height()), ~0u);
            inFlight += bytesOf(r);
            ++sent;
        }
        const Band &band = bands[next];
        inFlight -= bytesOf(band.read);
        // Taking the error here keeps xcb from putting it into the event queue that Qt reads.
        // Error and reply are both the caller's to free, and freeing null does nothing.
        xcb_generic_error_t *error = nullptr;
        xcb_get_image_reply_t *reply = xcb_get_image_reply(m_connection, band.cookie, &error);
        std::free(error);
        QImage &image = images[band.image];
        // One failed band voids the whole image. The loop goes on, because the replies to requests
        // already sent must still be collected.
        if (!reply) {
            image = QImage();
            continue;
        }
        // Where the band starts inside its image: an area starting at x = -10 is read from 0, so
        // its pixels go in from column 10.
        const QPoint at = band.read.topLeft() - areas[band.image].topLeft();
        const auto *data = xcb_get_image_data(reply);
        const int stride = xcb_get_image_data_length(reply) / band.read.height();
        // Skips an image voided by an earlier band, and a reply whose rows are too short to copy.
        if (!image.isNull() && stride >= 4 * band.read.width()) {
            for (int y = 0; y < band.read.height(); ++y) {
                const auto *from =
                    reinterpret_cast<const quint32 *>(data + std::size_t(y) * stride);
                auto *to = reinterpret_cast<QRgb *>(image.scanLine(at.y() + y)) + at.x();
                // The top byte carries no colour and may be zero, so alpha is set to opaque.
                for (int x = 0; x < band.read.width(); ++x)
                    to[x] = from[x] | 0xFF000000u;
            }
        }
        std::free(reply);
    }
    return images;
}
