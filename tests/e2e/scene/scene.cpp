// SPDX-License-Identifier: GPL-3.0-or-later
// A window of known shapes and colours for the end-to-end tests, exact to the device pixel:
//   zv_e2e_scene LEFT TOP WIDTH HEIGHT BACKGROUND SHAPE...
// with colours as RRGGBB and each SHAPE one of, in window coordinates,
//   rect,X,Y,W,H,COLOUR
//   gradient,X,Y,W,H,FROM,TO              (across, left to right)
//   shadow,X,Y,W,H,COLOUR,OFFSET,SIGMA,DEPTH  (a rectangle over a soft drop shadow)
// The window's title is "Szene". `zv_e2e_scene --clipboard` prints the clipboard's text.
// Before the arguments, `--fullscreen` shows the window full-screen (where the display server
// places windows itself) and `--write FILE` writes the picture to FILE instead of showing it.
#include <cmath>
#include <cstdio>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {
QColor colour(const QString &hex)
{
    return QColor(QStringLiteral("#") + hex);
}

// The shadow's darkness at a point: a Gaussian blur of the shape moved by `offset`.
double cover(int px, int py, QRect shape, double sigma)
{
    auto along = [sigma](int p, int lo, int hi) {
        const double s = sigma * std::sqrt(2.0);
        return 0.5 * (std::erf((hi - p - 0.5) / s) - std::erf((lo - p - 0.5) / s));
    };
    return along(px, shape.left(), shape.right() + 1) * along(py, shape.top(), shape.bottom() + 1);
}

void draw(QImage &image, const QStringList &f)
{
    QPainter p(&image);
    const QRect r(f.value(1).toInt(), f.value(2).toInt(), f.value(3).toInt(), f.value(4).toInt());
    if (f[0] == QLatin1String("rect")) {
        p.fillRect(r, colour(f.value(5)));
    } else if (f[0] == QLatin1String("gradient")) {
        const QColor a = colour(f.value(5)), b = colour(f.value(6));
        for (int x = 0; x < r.width(); ++x) {
            const double t = r.width() > 1 ? double(x) / (r.width() - 1) : 0;
            const auto mix = [t](int u, int v) { return int(std::lround(u + (v - u) * t)); };
            p.fillRect(
                QRect(r.left() + x, r.top(), 1, r.height()),
                QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
        }
    } else if (f[0] == QLatin1String("shadow")) {
        const int offset = f.value(6).toInt();
        const double sigma = f.value(7).toDouble();
        const int depth = f.value(8).toInt();
        const QRect cast = r.translated(offset, offset);
        const QRect reach =
            cast.adjusted(-int(4 * sigma), -int(4 * sigma), int(4 * sigma), int(4 * sigma))
                .intersected(image.rect());
        p.end();
        for (int y = reach.top(); y <= reach.bottom(); ++y) {
            for (int x = reach.left(); x <= reach.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const int d = int(std::lround(depth * cover(x, y, cast, sigma)));
                image.setPixelColor(x, y,
                                    QColor(std::max(0, c.red() - d), std::max(0, c.green() - d),
                                           std::max(0, c.blue() - d)));
            }
        }
        QPainter q(&image);
        q.fillRect(r, colour(f.value(5)));
    }
}

class Scene : public QWidget
{
public:
    explicit Scene(QImage image)
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_image(std::move(image))
    {
        setWindowTitle(QStringLiteral("Szene"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawImage(0, 0, m_image);
        // Where nothing else tells that the window is on the screen (a Wayland display).
        if (!m_shown) {
            m_shown = true;
            std::puts("shown");
            std::fflush(stdout);
        }
    }

private:
    QImage m_image;
    bool m_shown = false;
};
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--clipboard")) {
        std::fputs(QGuiApplication::clipboard()->text().toUtf8().constData(), stdout);
        return 0;
    }
    bool fullScreen = false;
    QString writeTo;
    while (args.value(0).startsWith(QLatin1String("--"))) {
        if (args.value(0) == QLatin1String("--fullscreen")) {
            fullScreen = true;
            args.removeFirst();
        } else if (args.value(0) == QLatin1String("--write")) {
            writeTo = args.value(1);
            args.remove(0, 2);
        } else {
            return 2;
        }
    }
    if (args.size() < 5)
        return 2;
    QImage image(args[2].toInt(), args[3].toInt(), QImage::Format_RGB32);
    image.fill(colour(args[4]));
    for (const QString &shape : args.mid(5))
        draw(image, shape.split(u','));
    if (!writeTo.isEmpty())
        return image.save(writeTo) ? 0 : 1;
    Scene scene(image);
    const QPoint place(args[0].toInt(), args[1].toInt());
    scene.setGeometry(QRect(place, image.size()));
    if (fullScreen) {
        // Where the display server places windows itself, full screen on the monitor at that
        // place.
        if (QScreen *screen = QGuiApplication::screenAt(place))
            scene.setScreen(screen);
        scene.showFullScreen();
    } else {
        scene.show();
    }
    return app.exec();
}
