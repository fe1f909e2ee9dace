// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/about.h"
#include "dialogs/offset.h"
#include "dialogs/urllabel.h"
#include "platform/canvas.h"
#include "platform/screen.h"
#include "ruler/scale.h"
#include "support/recordingcanvas.h"
#include "testsupport.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

// Runs on an offscreen desktop of four monitors at 96, 120, 144 and 192 pixels per inch; each
// row takes its resolution from its monitor, as the program takes it from the desktop.
class TestHiDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopHasFourResolutions();
    void windowSizes_data();
    void windowSizes();
    void tickLengths_data();
    void tickLengths();
    void verticalLabelsWhole_data();
    void verticalLabelsWhole();
    void horizontalLastLabelWhole_data();
    void horizontalLastLabelWhole();
    void snapThreshold_data();
    void snapThreshold();
    void offsetDialog_data();
    void offsetDialog();
    void aboutBox_data();
    void aboutBox();
};

namespace {
int s(int length96, int ppi)
{
    return zvscreen::scaledLength(length96, ppi);
}

// The monitors by resolution, whatever order the platform lists them in.
QScreen *screenAt(int index)
{
    const QString name = QStringLiteral("S%1").arg(QList<int>{96, 120, 144, 192}.value(index));
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name)
            return screen;
    return nullptr;
}

int ppiOf(int screen)
{
    return int(std::lround(screenAt(screen)->logicalDotsPerInchY()));
}

void addScreenRows()
{
    QTest::addColumn<int>("screen");
    QTest::newRow("96 ppi") << 0;
    QTest::newRow("120 ppi") << 1;
    QTest::newRow("144 ppi") << 2;
    QTest::newRow("192 ppi") << 3;
}

// The named controls a .ui design placed, at any depth.
QList<QWidget *> designedControls(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isWindow() && !w->objectName().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")))
            out.append(w);
    }
    return out;
}

struct Label
{
    QStringList parts; // the number and its "00", drawn one after the other
    QRect cell;        // from the first part's corner, the font's height high, to the pen's end
    int tick;          // the coordinate of its tick along the scale
};

// Records with the real font's advances and ink, as the painting canvas measures them.
class FontCanvas : public RecordingCanvas
{
public:
    FontCanvas(const QFont &font, const QFontMetrics &metrics)
        : RecordingCanvas(
              [&metrics](QStringView t) { return metrics.horizontalAdvance(t.toString()); }),
          m_font(font), m_metrics(metrics)
    {}
    QRect textInk(QStringView text) override
    {
        return zvcanvas::textInk(m_font, m_metrics, text.toString());
    }

private:
    QFont m_font;
    const QFontMetrics &m_metrics;
};

// Paints the scale on a recording canvas with the real font's widths and pairs each number with
// its "00".
QList<Label> labelsOf(const zvscale::Scale &in, const TFont &font)
{
    const QFont qfont = font.toQFont();
    const QFontMetrics metrics(qfont);
    FontCanvas canvas(qfont, metrics);
    canvas.setFont(font);
    zvscale::paintScale(canvas, in);
    QList<Label> labels;
    int tick = 0;
    for (const auto &call : canvas.calls()) {
        if (call.op == RecordingCanvas::Op::Line) {
            tick = in.hRuler ? call.a.x() : call.a.y();
        } else if (call.op == RecordingCanvas::Op::Text) {
            const int w = metrics.horizontalAdvance(call.text);
            if (call.text == QLatin1String("00") && !labels.isEmpty() &&
                labels.last().cell.right() + 1 == call.a.x()) {
                labels.last().parts.append(call.text);
                labels.last().cell.setWidth(labels.last().cell.width() + w);
            } else {
                labels.append({{call.text}, QRect(call.a, QSize(w, metrics.height())), tick});
            }
        }
    }
    return labels;
}

// The bounding box of all ink of one label drawn alone and unclipped, as the canvas draws it.
QRect inkOf(const Label &label, const TFont &font)
{
    const QFont f = font.toQFont();
    const QFontMetrics metrics(f);
    const int margin = 2 * metrics.height();
    QImage image(label.cell.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(f);
        p.setPen(Qt::black);
        int x = margin;
        for (const QString &part : label.parts) {
            p.drawText(QPoint(x, margin + metrics.ascent()), part);
            x += metrics.horizontalAdvance(part);
        }
    }
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink.translated(label.cell.topLeft() - QPoint(margin, margin));
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, local, w->mapToGlobal(local),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

void TestHiDpi::desktopHasFourResolutions()
{
    QCOMPARE(QGuiApplication::screens().size(), 4);
    QCOMPARE(ppiOf(0), 96);
    QCOMPARE(ppiOf(1), 120);
    QCOMPARE(ppiOf(2), 144);
    QCOMPARE(ppiOf(3), 192);
}

void TestHiDpi::windowSizes_data()
{
    addScreenRows();
}

// The ruler's thickness with and without the frame, in both orientations, and its design
// length; the frame shift moves the window by the scaled amounts.
void TestHiDpi::windowSizes()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    const QPoint origin = screenAt(screen)->geometry().topLeft() + QPoint(200, 200);
    // The numbers the arithmetic must give; 27 becomes 34, 41 and 54.
    const QHash<int, QList<int>> expected{{96, {27, 54, 35, 422}},
                                          {120, {34, 68, 44, 528}},
                                          {144, {41, 81, 53, 633}},
                                          {192, {54, 108, 70, 844}}};
    const QList<int> e = expected.value(ppi);
    QCOMPARE(e.size(), 4);

    TFormLineal form(ppi);
    form.move(origin);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.screen(), screenAt(screen));
    QCOMPARE(QSize(form.formWidth(), form.formHeight()), QSize(e[3], e[0]));
    QCOMPARE(form.ruler()->size(), QSize(e[3], e[0]));

    form.TitelClick();
    QCOMPARE(form.formHeight(), e[1]);
    QCOMPARE(QPoint(form.formLeft(), form.formTop()), origin - QPoint(s(4, ppi), s(21, ppi)));
    form.TitelClick();
    QCOMPARE(form.formHeight(), e[0]);
    QCOMPARE(QPoint(form.formLeft(), form.formTop()), origin);

    form.VertikalClick();
    QCOMPARE(form.formWidth(), e[0]);
    form.TitelClick();
    QCOMPARE(form.formWidth(), e[2]);
    QCOMPARE(form.ruler()->width(), e[2]);
}

void TestHiDpi::tickLengths_data()
{
    addScreenRows();
}

// The tick lengths follow the thickness by the scale's own rule: cross size div 5 per class.
void TestHiDpi::tickLengths()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    TFormLineal form(ppi);
    form.ruler()->setUnits(TUnits::unInches);
    RecordingCanvas canvas;
    form.ruler()->Paint(canvas);
    const auto lines = canvas.calls(RecordingCanvas::Op::Line);
    QVERIFY(lines.size() > 16);
    const int unit = s(27, ppi) / 5;
    QList<int> lengths;
    for (int i = 0; i <= 16; ++i)
        lengths.append(lines[size_t(i)].a.y() - lines[size_t(i)].b.y());
    QList<int> want;
    for (int cls : {4, 1, 2, 1, 2, 1, 2, 1, 3, 1, 2, 1, 2, 1, 2, 1, 4})
        want.append(cls * unit);
    QCOMPARE(lengths, want);
    // Ticks keep their places: an inch is still the resolution in pixels.
    QCOMPARE(lines[16].a.x(), ppi);
}

void TestHiDpi::verticalLabelsWhole_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("right");
    for (int screen = 0; screen < 4; ++screen) {
        const QByteArray ppi = QByteArray::number(96 + 24 * screen + (screen == 3 ? 24 : 0));
        QTest::newRow(ppi + " ppi, pixels, ticks right") << screen << int(TUnits::unPixel) << true;
        QTest::newRow(ppi + " ppi, pixels, ticks left") << screen << int(TUnits::unPixel) << false;
        QTest::newRow(ppi + " ppi, picas, ticks right") << screen << int(TUnits::unPica) << true;
        QTest::newRow(ppi + " ppi, inches, ticks left") << screen << int(TUnits::unInches) << false;
    }
}

// A full-height vertical ruler: every label's ink lies inside the ruler, within the rows of its
// cell, a number's above its own tick line and the caption's below it; no two labels share rows.
void TestHiDpi::verticalLabelsWhole()
{
    QFETCH(int, screen);
    QFETCH(int, units);
    QFETCH(bool, right);
    const int ppi = ppiOf(screen);
    TzvXYRul ruler(ppi);
    zvscale::Scale in;
    in.units = TUnits(units);
    in.hRuler = false;
    in.positionV = right ? TPositionV::alvRight : TPositionV::alvLeft;
    in.width = s(27, ppi);
    in.height = screenAt(screen)->geometry().height();
    in.measuringPixelsPerInch = ppi;
    in.logicalPixelsPerInch = ppi;
    const TFont &font = ruler.rulerFont();
    const QList<Label> labels = labelsOf(in, font);
    QVERIFY(labels.size() > 5);
    const QRect inside(0, 0, in.width, in.height);
    int previousBottom = std::numeric_limits<int>::min();
    for (const Label &label : labels) {
        const QString where = QStringLiteral("\"%1\" at (%2, %3)")
                                  .arg(label.parts.join(QString()))
                                  .arg(label.cell.x())
                                  .arg(label.cell.y());
        const QRect ink = inkOf(label, font);
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(ink.left() >= label.cell.left() && ink.top() >= label.cell.top() &&
                     ink.bottom() <= label.cell.bottom(),
                 qPrintable(where + " ink outside its cell"));
        QVERIFY2(inside.contains(ink), qPrintable(where + " cut off"));
        if (label.parts.first().front().isDigit())
            QVERIFY2(ink.bottom() < label.tick, qPrintable(where + " on its tick line"));
        else
            QVERIFY2(ink.top() > label.tick, qPrintable(where + " on its tick line"));
        QVERIFY2(label.cell.top() > previousBottom, qPrintable(where + " overlaps"));
        previousBottom = label.cell.bottom();
    }
}

void TestHiDpi::horizontalLastLabelWhole_data()
{
    addScreenRows();
}

// The last number along a horizontal ruler, which beside its tick would run past the end, stands
// before its tick instead, its pen the label gap before the tick line; the others keep their
// place beside their ticks.
void TestHiDpi::horizontalLastLabelWhole()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    TzvXYRul ruler(ppi);
    zvscale::Scale in;
    in.units = TUnits::unPixel;
    in.width = screenAt(screen)->geometry().width();
    in.height = s(27, ppi);
    in.measuringPixelsPerInch = ppi;
    in.logicalPixelsPerInch = ppi;
    const QList<Label> labels = labelsOf(in, ruler.rulerFont());
    QCOMPARE(labels.last().parts, (QStringList{QStringLiteral("19"), QStringLiteral("00")}));
    // "1900" beside its tick at 1900 would run past 1920.
    const Label &last = labels.last();
    QCOMPARE(last.tick, 1900);
    QCOMPARE(last.cell.right(), last.tick - s(2, ppi));
    const QRect ink = inkOf(last, ruler.rulerFont());
    QVERIFY2(ink.left() > labels[labels.size() - 2].cell.right() && ink.right() < last.tick,
             qPrintable(QStringLiteral("%1 to %2").arg(ink.left()).arg(ink.right())));
    for (qsizetype i = 0; i + 1 < labels.size(); ++i) {
        QCOMPARE(labels[i].cell.x(), labels[i].tick + s(2, ppi));
        QVERIFY(labels[i].cell.bottom() < in.height);
        QVERIFY(labels[i].cell.top() >= 0);
    }
}

void TestHiDpi::snapThreshold_data()
{
    addScreenRows();
}

// Past the top edge by the scaled threshold the ruler stays; one pixel more and it snaps.
void TestHiDpi::snapThreshold()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    const QRect desk = screenAt(screen)->geometry();
    TFormLineal form(ppi);
    form.setDesktopProvider([desk] { return QRect(QPoint(0, 0), desk.size()); });
    form.move(desk.topLeft() + QPoint(100, 100));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint anchor(50, 10);
    sendMouse(form.ruler(), QEvent::MouseButtonPress, anchor, Qt::LeftButton);
    const int threshold = s(10, ppi);
    sendMouse(form.ruler(), QEvent::MouseMove, anchor - QPoint(0, 100 + threshold), Qt::LeftButton);
    QCOMPARE(form.formTop(), -threshold);
    QCOMPARE(form.formWidth(), s(422, ppi));
    sendMouse(form.ruler(), QEvent::MouseMove, anchor - QPoint(0, 1), Qt::LeftButton);
    QCOMPARE(form.frameGeometry(), QRect(0, 0, desk.width(), s(27, ppi)));
}

void TestHiDpi::offsetDialog_data()
{
    addScreenRows();
}

// Client size, every control and the font grow alike; every control stays inside; the dialog
// opens the scaled distance from the ruler's corner.
void TestHiDpi::offsetDialog()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    TFormLineal form(ppi);
    form.setOffsetDialogFactory([](TzvXYRul &ruler) -> std::unique_ptr<QWidget> {
        return std::make_unique<TFormOffset>(ruler);
    });
    const QPoint corner = screenAt(screen)->geometry().topLeft() + QPoint(300, 300);
    form.move(corner);
    form.show();
    form.OffsetClick();
    QWidget *dialog = form.offsetDialog();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->frameGeometry().topLeft(), corner + QPoint(s(30, ppi), s(30, ppi)));
    QCOMPARE(dialog->size(), QSize(s(165, ppi), s(86, ppi)));
    QCOMPARE(dialog->font().pixelSize(), s(11, ppi));
    QCOMPARE(dialog->findChild<QWidget *>(QStringLiteral("btnPixel"))->geometry(),
             QRect(s(120, ppi), s(4, ppi), s(37, ppi), s(17, ppi)));
    const QList<QWidget *> controls = designedControls(dialog);
    QCOMPARE(controls.size(), 11);
    for (QWidget *w : controls) {
        QVERIFY2(dialog->rect().contains(w->geometry()), qPrintable(w->objectName()));
        if (auto *label = qobject_cast<QLabel *>(w))
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->objectName()));
    }
}

void TestHiDpi::aboutBox_data()
{
    addScreenRows();
}

// Client size, controls, fonts and the picture at a whole multiple of its size; the figure
// shows the resolution handed in.
void TestHiDpi::aboutBox()
{
    QFETCH(int, screen);
    const int ppi = ppiOf(screen);
    TAboutBox1 box(ppi);
    QCOMPARE(box.size(), QSize(s(305, ppi), s(213, ppi)));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QString::number(ppi));
    auto *panel = box.findChild<QWidget *>(QStringLiteral("Panel1"));
    QCOMPARE(panel->geometry(), QRect(s(8, ppi), s(8, ppi), s(289, ppi), s(161, ppi)));
    QCOMPARE(box.findChild<QWidget *>(QStringLiteral("OKButton"))->geometry(),
             QRect(s(111, ppi), s(178, ppi), s(77, ppi), s(27, ppi)));
    QCOMPARE(box.findChild<QWidget *>(QStringLiteral("Version"))->font().pixelSize(), s(11, ppi));
    QCOMPARE(box.font().pixelSize(), s(13, ppi));

    auto *icon = box.findChild<QLabel *>(QStringLiteral("ProgramIcon"));
    const int side = icon->width();
    QCOMPARE(icon->height(), side);
    QCOMPARE(side % 64, 0);
    QCOMPARE(icon->pixmap().size(), QSize(side, side));
    QCOMPARE(side, ppi >= 192 ? 128 : 64);
    QVERIFY(QRect(s(8, ppi), s(8, ppi), s(64, ppi), s(64, ppi)).contains(icon->geometry()));

    const QList<QWidget *> controls = designedControls(&box);
    QVERIFY(controls.size() >= 7 + 10);
    for (QWidget *w : controls) {
        const QRect inParent(w->geometry());
        QVERIFY2(w->parentWidget()->rect().contains(inParent), qPrintable(w->objectName()));
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty())
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->objectName()));
    }
    for (UrlLabel *link : box.findChildren<UrlLabel *>())
        QCOMPARE(link->font().pixelSize(), s(11, ppi));

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.frameGeometry().size(), box.size());
}

ZV_TEST_MAIN_ON_SCREENS(TestHiDpi, "fourscreens.json")

#include "tst_hidpi.moc"
