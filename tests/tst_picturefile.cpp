// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/picturefile.h"
#include "capture/picturewriter.h"
#include "platform/replacingfile.h"
#include "support/pngwriter.h"
#include "testsupport.h"

#include <cstring>
#include <fcntl.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

// A frozen monitor's part of the desktop portal's picture file: which part, in which pixel
// format, from which files; and the PNG that "Messbild speichern..." writes.
class TestPictureFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each row of a data table, not just around each test
    // function, so files made for one row are gone before the next row starts.
    void init();
    void cleanup();

    // Qt Test pairs the functions by name: the one ending in _data fills the table, then its
    // partner runs once per row, where QFETCH looks a column up by the name and type given to
    // addColumn.
    void readsTheMonitorsPart_data();
    void readsTheMonitorsPart();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void refusesWhatIsNoPictureOfTheDesktop_data();
    void refusesWhatIsNoPictureOfTheDesktop();
    void readsDesktopsAboveQtsImageLimit();
    void writtenPngReadsBackPixelForPixel_data();
    void writtenPngReadsBackPixelForPixel();
    void writeFailureIsTheSystemsError_data();
    void writeFailureIsTheSystemsError();

private:
    // Encoded to bytes for the POSIX calls and for readMonitorPicture, which both take file names
    // in that form.
    QByteArray path(const char *name) const { return QFile::encodeName(m_dir->filePath(name)); }

    // Null outside the span from init() to cleanup(). The _data functions run before init(), so
    // they must not use it; that is why the PNG bytes for the refused files are built in memory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Two monitors of 100 x 50 side by side; each has a 4-pixel square at (10, 20) of its own, red
// on the left, on the right a colour whose channels differ, so that a swap shows.
const QRect Desktop(0, 0, 200, 50);
const QRect Left(0, 0, 100, 50);
// In desktop coordinates: column 100 of the desktop is column 0 of this monitor, so the square
// painted at x = 110 is expected at x = 10 of the part that is read.
const QRect Right(100, 0, 100, 50);
const QColor RightColour(48, 96, 192);

// Paints the desktop with every length multiplied by scale. At scale 2 the picture is 400 x 100
// and the right square starts at (220, 40) and is 8 pixels wide, while Desktop and the monitor
// rectangles keep their size.
QImage scene(int scale, const QColor &right = RightColour)
{
    QImage image(Desktop.size() * scale, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the tests compare the surroundings of the squares
    // with white.
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(10 * scale, 20 * scale, 4 * scale, 4 * scale), Qt::red);
    p.fillRect(QRect((100 + 10) * scale, 20 * scale, 4 * scale, 4 * scale), right);
    return image;
}

enum class Kind : quint8 { PngAlpha, PngRgb, PngGrey, PngPalette, Png16, PngInterlaced, Bmp };
} // namespace
// The macro specialises a Qt template, so it has to stand at global scope, after the unnamed
// namespace is closed.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(zvfile::WriteFailure)

void TestPictureFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPictureFile::cleanup()
{
    // Destroying the QTemporaryDir deletes the directory with all that the row left in it.
    m_dir.reset();
}

void TestPictureFile::readsTheMonitorsPart_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("PNG with alpha, the right monitor")
        << Kind::PngAlpha << 1 << Right << RightColour;
    QTest::newRow("PNG with alpha, the left monitor")
        << Kind::PngAlpha << 1 << Left << QColor(Qt::red);
    QTest::newRow("PNG without alpha") << Kind::PngRgb << 1 << Right << RightColour;
    QTest::newRow("PNG in grey") << Kind::PngGrey << 1 << Right << QColor(Qt::black);
    QTest::newRow("PNG with a palette") << Kind::PngPalette << 1 << Right << RightColour;
    QTest::newRow("PNG of 16 bits a channel") << Kind::Png16 << 1 << Right << RightColour;
    QTest::newRow("PNG interlaced") << Kind::PngInterlaced << 1 << Right << RightColour;
    QTest::newRow("BMP") << Kind::Bmp << 1 << Right << RightColour;
    // A desktop scaled 200 %: what the monitor shows, one pixel for each of its device pixels.
    QTest::newRow("PNG of a desktop scaled 200 %") << Kind::PngAlpha << 2 << Right << RightColour;
    // At scale 2 the monitor's part is 200 x 100 pixels of the file but 100 x 50 are expected. The
    // square's columns 220 to 227 become 10 to 13, two for one, so its edges stay sharp and the
    // same pixel checks hold as at scale 1.
    QTest::newRow("PNG interlaced, scaled 200 %")
        << Kind::PngInterlaced << 2 << Right << RightColour;
}

void TestPictureFile::readsTheMonitorsPart()
{
    QFETCH(Kind, kind);
    QFETCH(int, scale);
    QFETCH(QRect, monitor);
    QFETCH(QColor, colour);

    // Grey cannot hold RightColour, so the grey picture gets a black square, which survives the
    // conversion exactly.
    const QImage image = scene(scale, kind == Kind::PngGrey ? QColor(Qt::black) : RightColour);
    const QByteArray file = path("desktop");
    switch (kind) {
    case Kind::PngAlpha:
        QVERIFY(image.save(file, "PNG"));
        break;
    case Kind::PngRgb:
        QVERIFY(image.convertToFormat(QImage::Format_RGB32).save(file, "PNG"));
        break;
    case Kind::PngGrey:
        QVERIFY(image.convertToFormat(QImage::Format_Grayscale8).save(file, "PNG"));
        break;
    case Kind::PngPalette:
        // The colour table lists precisely the three colours that scene() paints, so reducing to a
        // palette loses nothing.
        QVERIFY(image
                    .convertToFormat(QImage::Format_Indexed8,
                                     {qRgb(255, 255, 255), qRgb(255, 0, 0), RightColour.rgb()})
                    .save(file, "PNG"));
        break;
    case Kind::Png16:
        QVERIFY(image.convertToFormat(QImage::Format_RGBA64).save(file, "PNG"));
        break;
    case Kind::PngInterlaced:
        // QImage::save has no setting for interlacing, hence the separate writer. The callback
        // fills a row from y alone, so neither the order of the rows nor a repeated one matters.
        QVERIFY(zvtest::writePng(
            QFile::decodeName(file), image.size(),
            [&image](int y, QRgb *row) {
                // An ARGB32 pixel is one QRgb of 4 bytes, so a row of 200 pixels is copied as 800
                // bytes.
                std::memcpy(row, image.constScanLine(y), size_t(image.width()) * 4);
            },
            true));
        break;
    case Kind::Bmp:
        QVERIFY(image.convertToFormat(QImage::Format_RGB32).save(file, "BMP"));
        break;
    }

    const QImage got = zvfreeze::readMonitorPicture(file, Desktop, monitor);
    QCOMPARE(got.size(), monitor.size());
    // The pixel sources read it in this format without a copy.
    QCOMPARE(got.format(), QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    // The square covers 10 to 13 across and 20 to 23 down. Both corners and the neighbours just
    // outside are checked, so a part shifted or scaled by a single pixel fails; (99, 49) is the
    // monitor's last pixel.
    QCOMPARE(got.pixel(10, 20), colour.rgb());
    QCOMPARE(got.pixel(13, 23), colour.rgb());
    QCOMPARE(got.pixel(9, 20), white);
    QCOMPARE(got.pixel(14, 20), white);
    QCOMPARE(got.pixel(10, 24), white);
    QCOMPARE(got.pixel(99, 49), white);
}

void TestPictureFile::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("read");
    // A FIFO blocked the program for ever when it was opened to read a picture from it.
    QTest::newRow("a FIFO") << QByteArray("fifo") << false;
    QTest::newRow("a directory") << QByteArray("directory") << false;
    QTest::newRow("a link that leads nowhere") << QByteArray("dangling") << false;
    QTest::newRow("nothing there") << QByteArray("missing") << false;
    QTest::newRow("a link to the picture") << QByteArray("link") << true;
}

void TestPictureFile::readsOnlyRegularFiles()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, read);
    QVERIFY(scene(1).save(m_dir->filePath(QStringLiteral("desktop.png"))));
    // Every kind of entry is made for every row, and the row's name picks one. "missing" is the
    // name that nothing here creates.
    QCOMPARE(::mkfifo(path("fifo").constData(), 0600), 0);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("directory")));
    // gone.png is never written, so this link exists but has no target.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone.png")),
                        m_dir->filePath(QStringLiteral("dangling"))));
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("desktop.png")),
                        m_dir->filePath(QStringLiteral("link"))));

    const QImage got = zvfreeze::readMonitorPicture(path(name.constData()), Desktop, Right);
    // A null image is how the reader reports a refusal; a pixel may be asked for only when there
    // is an image.
    QCOMPARE(!got.isNull(), read);
    if (read)
        QCOMPARE(got.pixel(10, 20), RightColour.rgb());
}

void TestPictureFile::refusesWhatIsNoPictureOfTheDesktop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRect>("monitor");

    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(scene(1).save(&buffer, "PNG"));
    }
    QTest::newRow("an empty file") << QByteArray() << Right;
    QTest::newRow("text") << QByteArray("no picture at all\n") << Right;
    QTest::newRow("a PNG cut short") << png.left(png.size() / 2) << Right;
    QByteArray badCrc = png;
    // The signature takes 8 bytes, the chunk's length and type 4 each and the width 4, which puts
    // the height at byte 20. Flipping 0x40 there turns 50 into 1073741874.
    badCrc[20] = char(badCrc[20] ^ 0x40); // the height's first byte, without a new checksum
    QTest::newRow("a PNG with a damaged header") << badCrc << Right;
    // 200 x 50 is ten times a desktop of 20 x 5 each way: not a picture of it.
    QTest::newRow("a picture far larger than the desktop") << png << QRect(10, 0, 10, 5);
    // The desktop's columns end at 199, so this monitor starts just past the last one.
    QTest::newRow("a monitor outside the picture") << png << QRect(200, 0, 100, 50);
}

void TestPictureFile::refusesWhatIsNoPictureOfTheDesktop()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRect, monitor);
    QFile f(m_dir->filePath(QStringLiteral("answer.png")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    // QFile buffers what is written, so the file must be closed before the reader opens it by
    // name.
    f.close();
    // The width of 10 marks the one row that needs the small desktop; the table has no column for
    // it.
    const QRect desktop = monitor.width() == 10 ? QRect(0, 0, 20, 5) : Desktop;
    QVERIFY(zvfreeze::readMonitorPicture(path("answer.png"), desktop, monitor).isNull());
}

void TestPictureFile::readsDesktopsAboveQtsImageLimit()
{
    // An 8K monitor right of a 1920 x 1080 one: 9600 x 4320, 166 MB as Qt holds it, above the
    // 128 MB Qt allows an image reader. The 8K monitor alone needs 133 MB.
    const QSize size(9600, 4320);
    const QRect right(1920, 0, 7680, 4320);
    const QRect leftSquare(200, 400, 137, 100);
    const QRect rightSquare = leftSquare.translated(right.topLeft());
    const QString file = m_dir->filePath(QStringLiteral("8k.png"));
    // The callback writes one row at a time, so the test itself holds no image of the full 9600 x
    // 4320.
    QVERIFY(zvtest::writePng(file, size, [&](int y, QRgb *row) {
        std::fill(row, row + size.width(), qRgb(255, 255, 255));
        if (y >= leftSquare.top() && y <= leftSquare.bottom()) {
            // QRect::right() is the last column inside, 336 for 200 + 137, while std::fill wants
            // the one after it.
            std::fill(row + leftSquare.left(), row + leftSquare.right() + 1, qRgb(255, 0, 0));
            std::fill(row + rightSquare.left(), row + rightSquare.right() + 1, RightColour.rgb());
        }
    }));

    const QImage got =
        zvfreeze::readMonitorPicture(QFile::encodeName(file), QRect(QPoint(0, 0), size), right);
    QCOMPARE(got.size(), right.size());
    // Column 200 of the result is column 2120 of the file. Had the left monitor's part been read,
    // this pixel would be red.
    QCOMPARE(got.pixel(200, 400), RightColour.rgb());
    QCOMPARE(got.pixel(336, 499), RightColour.rgb());
    QCOMPARE(got.pixel(199, 400), qRgb(255, 255, 255));
    QCOMPARE(got.pixel(337, 400), qRgb(255, 255, 255));
    QCOMPARE(got.pixel(200, 500), qRgb(255, 255, 255));
    QCOMPARE(got.pixel(7679, 4319), qRgb(255, 255, 255));
}

void TestPictureFile::writtenPngReadsBackPixelForPixel_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("RGB32, as the saved picture is") << QImage::Format_RGB32;
    QTest::newRow("ARGB32: its alpha is dropped") << QImage::Format_ARGB32;
    QTest::newRow("RGB888: converted first") << QImage::Format_RGB888;
}

// Every channel of every pixel, odd sizes, read back by Qt and by the program's own row reader.
void TestPictureFile::writtenPngReadsBackPixelForPixel()
{
    QFETCH(QImage::Format, format);
    // In RGB888 a row of 37 pixels takes 111 bytes, which QImage pads to 112, so a writer that
    // took the rows as contiguous would skew the picture.
    QImage picture(37, 23, QImage::Format_RGB32);
    quint32 state = 3;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits, so the fixed start value gives the same
            // picture on every run. The first state is 3310558080, and shifted right by 8 it gives
            // the pixel 0xFFC5531B.
            state = state * 1103515245u + 12345u;
            picture.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    }
    const QString file = m_dir->filePath(QStringLiteral("saved.png"));
    // O_EXCL fails if the file already exists, which holds here because each row has its own
    // directory.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    zvpng::WriteProgress progress;
    QCOMPARE(zvpng::writePng(picture.convertToFormat(format), fd, &progress), 0);
    // The descriptor stays the caller's: this close would fail with EBADF if writePng had closed
    // it.
    QCOMPARE(::close(fd), 0);
    QCOMPARE(progress.rowsDone.load(), picture.height());

    const QImage byQt(file, "PNG");
    // Qt loads a PNG with an alpha channel as ARGB32, so RGB32 shows that none was written.
    QCOMPARE(byQt.format(), QImage::Format_RGB32);
    QCOMPARE(byQt, picture);
    const QRect all(QPoint(0, 0), picture.size());
    const QImage byRows = zvfreeze::readMonitorPicture(QFile::encodeName(file), all, all);
    // Images of different formats compare unequal, and the row reader delivers ARGB32.
    QCOMPARE(byRows.convertToFormat(QImage::Format_RGB32), picture);
}

void TestPictureFile::writeFailureIsTheSystemsError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("error");
    QTest::addColumn<zvfile::WriteFailure>("failure");
    // A disk that is always full, with no root and no disk of its own.
    QTest::newRow("/dev/full: the disk is full")
        << "/dev/full" << O_WRONLY << false << ENOSPC << zvfile::WriteFailure::DiskFull;
    // Opening succeeds, and the error appears only at the first write.
    QTest::newRow("a descriptor open to read")
        << "/dev/null" << O_RDONLY << false << EBADF << zvfile::WriteFailure::Other;
    // /dev/null accepts every write, so only the cancel flag can stop this one.
    QTest::newRow("cancelled before the first row")
        << "/dev/null" << O_WRONLY << true << ECANCELED << zvfile::WriteFailure::Other;
}

// The write stops at the first failure and tells the system's error, from which the message's
// reason comes.
void TestPictureFile::writeFailureIsTheSystemsError()
{
    QFETCH(QString, file);
    QFETCH(int, flags);
    QFETCH(bool, cancel);
    QFETCH(int, error);
    QFETCH(zvfile::WriteFailure, failure);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(qRgb(12, 34, 56));
    const int fd = ::open(QFile::encodeName(file).constData(), flags | O_CLOEXEC);
    QVERIFY(fd >= 0);
    zvpng::WriteProgress progress;
    // Set before the call, so the writer finds it from the start and no second thread is needed.
    progress.cancel = cancel;
    const int got = zvpng::writePng(picture, fd, &progress);
    ::close(fd);
    // Compared only after the close, because a failing QCOMPARE returns at once and would leave
    // the descriptor open. The error is writePng's return value, so the close cannot overwrite it
    // as it could errno.
    QCOMPARE(got, error);
    QCOMPARE(zvfile::failureOf(got), failure);
    // A count equal to the height is what a complete write reports, so a failed one has to stay
    // below 480.
    QVERIFY(progress.rowsDone.load() < picture.height());
}

ZV_TEST_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
