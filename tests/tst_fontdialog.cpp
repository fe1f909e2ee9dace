// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/fontdialog.h"
#include "testsupport.h"

#include <functional>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

// The font dialog: Qt's font chooser inside a dialog of our own, with a colour choice.
class TestFontDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the test functions, and a skip in here skips all of them.
    void initTestCase();
    // Qt Test pairs a slot with the one named like it plus _data: the table is filled first, then
    // the test runs once for each row.
    void keysActOnTheWholeDialog_data();
    void keysActOnTheWholeDialog();
    void opensOnTheDrawnFace();
    void okWithoutChangesKeepsTheFont_data();
    void okWithoutChangesKeepsTheFont();
    void changesAreTaken_data();
    void changesAreTaken();
    void previewShowsWhatTheRulerDraws_data();
    void previewShowsWhatTheRulerDraws();

private:
    // Runs the dialog; `act` gets it and its chooser while it is open and must close it.
    bool run(TFontDialog &fontDialog, const std::function<void(QDialog *, QFontDialog *)> &act);
};

namespace {
// Heights below are pixels at this resolution, and points convert as points * 96 / 72, so 12
// points are 16 pixels.
constexpr int PixelsPerInch = 96;

// Charset and pitch stay as the constructor sets them; changesAreTaken_data() expects them as
// charset1 and pitch0.
TFont designFont()
{
    TFont f(PixelsPerInch);
    f.setName(QStringLiteral("Arial"));
    f.setHeight(-11);
    // Blue lands in the high byte of the number: this is 0xFF0000, which describe() prints as
    // 16711680.
    f.setColor(zvcolor::fromRgb(0, 0, 255));
    return f;
}

// Puts the compared properties in one string, so that a single QCOMPARE covers them and a failure
// shows them side by side. designFont() gives "Arial h-11 style0 colour16711680 charset1 pitch0".
// The rows of changesAreTaken_data() spell out this format, so a change here has to be made there
// too.
QString describe(const TFont &f)
{
    return QStringLiteral("%1 h%2 style%3 colour%4 charset%5 pitch%6")
        .arg(f.name())
        .arg(f.height())
        .arg(int(f.style()))
        .arg(f.color())
        .arg(f.charset())
        .arg(int(f.pitch()));
}
} // namespace

void TestFontDialog::initTestCase()
{
    // QFontInfo tells the face the system really picked for the name, not the name asked for. The
    // tests compare family names and pixel sizes that hold only with this alias.
    if (QFontInfo(QFont(QStringLiteral("Arial"))).family() != QLatin1String("Liberation Sans"))
        QSKIP("needs fontconfig's Arial alias to Liberation Sans (fonts-liberation)");
}

bool TestFontDialog::run(TFontDialog &fontDialog,
                         const std::function<void(QDialog *, QFontDialog *)> &act)
{
    bool acted = false;
    // Execute() blocks until the dialog closes, so the work is queued beforehand and runs from the
    // dialog's own event loop. The captures by reference rely on this frame still being there at
    // that time.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A failed check in here leaves only the lambda; `acted` then stays false, which is what
        // run() tests after the dialog has closed.
        QVERIFY(dialog);
        // Keyboard focus belongs to the active window, so keys sent earlier could miss their
        // widget.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *chooser = dialog->findChild<QFontDialog *>(QStringLiteral("FontChooser"));
        QVERIFY(chooser);
        act(dialog, chooser);
        acted = true;
        // A dialog left open would hang the test: end it, the test has failed already.
        if (dialog->isVisible())
            dialog->reject();
    });
    const bool accepted = fontDialog.Execute(nullptr);
    // QVERIFY returns without a value on failure, which does not compile in a function returning
    // bool; the lambda gives it a void function to leave. The failure is recorded, yet run() still
    // goes on to return `accepted`.
    [&] { QVERIFY(acted); }();
    return accepted;
}

void TestFontDialog::keysActOnTheWholeDialog_data()
{
    // The target is a word because the widgets exist only once the dialog is open; the test looks
    // them up then.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("Return where the focus opens") << "focus" << int(Qt::Key_Return) << true;
    QTest::newRow("Return in the family list") << "family list" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in the style list") << "style list" << int(Qt::Key_Enter) << true;
    QTest::newRow("Return in the size field") << "size field" << int(Qt::Key_Return) << true;
    QTest::newRow("Return on the colour") << "colour" << int(Qt::Key_Return) << true;
    QTest::newRow("Escape where the focus opens") << "focus" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the family list") << "family list" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape in the size field") << "size field" << int(Qt::Key_Escape) << false;
    QTest::newRow("Escape on the colour") << "colour" << int(Qt::Key_Escape) << false;
}

void TestFontDialog::keysActOnTheWholeDialog()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(bool, accepted);
    TFontDialog fontDialog(QStringLiteral("FontDialog1"), PixelsPerInch, nullptr);
    const TFont before = designFont();
    fontDialog.setFont(before);
    // Noted inside the callback, before run() rejects a dialog that is still open. Without it the
    // Escape rows would pass even if the key did nothing, since that fallback gives the same
    // result, false.
    bool closedByTheKey = false;
    const bool result = run(fontDialog, [&](QDialog *dialog, QFontDialog *chooser) {
        QWidget *to = nullptr;
        const QList<QListView *> lists = chooser->findChildren<QListView *>();
        const QList<QLineEdit *> fields = chooser->findChildren<QLineEdit *>();
        // In the order Qt makes them: family, style, size (and the sample's field).
        QVERIFY(lists.size() >= 3);
        QVERIFY(fields.size() >= 3);
        if (target == QLatin1String("focus"))
            to = QApplication::focusWidget();
        else if (target == QLatin1String("family list"))
            to = lists[0];
        else if (target == QLatin1String("style list"))
            to = lists[1];
        else if (target == QLatin1String("size field"))
            to = fields[2];
        else
            to = dialog->findChild<QComboBox *>(QStringLiteral("FontColor"));
        // Null if nothing had the focus or the colour box was not found.
        QVERIFY(to);
        to->setFocus();
        // Key_Enter is the key on the number pad, so it is sent with the modifier a real one
        // carries.
        QTest::keyClick(to, Qt::Key(key),
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        closedByTheKey = !dialog->isVisible();
    });
    QVERIFY2(closedByTheKey, "the dialog stayed open");
    QCOMPARE(result, accepted);
    // Holds for both outcomes: Escape must leave the font alone, and so must an OK with nothing
    // changed.
    QCOMPARE(describe(fontDialog.font()), describe(before));
}

// The font asks for Arial, which is only an alias here. Both the chooser's font and the selected
// entry of its family list must be the face that Arial resolves to.
void TestFontDialog::opensOnTheDrawnFace()
{
    TFontDialog fontDialog(QStringLiteral("FontDialog1"), PixelsPerInch, nullptr);
    fontDialog.setFont(designFont());
    QString family;
    QString listed;
    run(fontDialog, [&](QDialog *dialog, QFontDialog *chooser) {
        family = QFontInfo(chooser->currentFont()).family();
        // value(0) yields null for an empty list, where an index would assert.
        const QListView *familyList = chooser->findChildren<QListView *>().value(0);
        QVERIFY(familyList);
        listed = familyList->currentIndex().data().toString();
        dialog->reject();
    });
    QCOMPARE(family, QStringLiteral("Liberation Sans"));
    QCOMPARE(listed, QStringLiteral("Liberation Sans"));
}

void TestFontDialog::okWithoutChangesKeepsTheFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("color");

    // Colours hold red in the low byte and blue in the high one, so 0xFF0000 is blue and 0xFF is
    // red.
    QTest::newRow("the design: Arial, -11, blue") << "Arial" << -11 << 0 << 0xFF0000;
    QTest::newRow("an installed face") << "DejaVu Sans" << -13 << 0 << 0;
    // The missing name itself must come back, not that of the face drawn in its place.
    QTest::newRow("a face that is not there") << "MS Sans Serif" << -11 << 0 << 0;
    // Style is a set of bits: 1 bold, 2 italic, 4 underlined, and 8 struck out in the next row.
    QTest::newRow("bold italic underlined") << "Arial" << -15 << int(0x1 | 0x2 | 0x4) << 0xFF;
    QTest::newRow("struck out") << "Liberation Serif" << -20 << int(0x8) << 0x80;
    // A positive height measures the cell and a negative one the characters, so the sign has to
    // survive as well.
    QTest::newRow("cell height, not character height") << "Arial" << 14 << 0 << 0;
    // 17 pixels are 17 * 72 / 96 = 12.75 points; a height worked out again from whole points would
    // come back different.
    QTest::newRow("a size between the chooser's points") << "Arial" << -17 << 0 << 0;
    QTest::newRow("a colour outside the list") << "Arial" << -11 << 0 << 0x123456;
}

void TestFontDialog::okWithoutChangesKeepsTheFont()
{
    QFETCH(QString, name);
    QFETCH(int, height);
    QFETCH(int, style);
    QFETCH(int, color);
    TFont before(PixelsPerInch);
    before.setName(name);
    before.setHeight(height);
    before.setStyle(TFont::TFontStyles(style));
    before.setColor(TColor(color));
    // Differs from the charset 1 that designFont() ends up with, so a font rebuilt from defaults
    // would show in the comparison.
    before.setCharset(0);
    before.setPitch(TFont::fpVariable);
    TFontDialog fontDialog(QStringLiteral("FontDialog1"), PixelsPerInch, nullptr);
    fontDialog.setFont(before);
    // Twice: the second OK starts from what the first one left.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(run(fontDialog, [](QDialog *dialog, QFontDialog *) { dialog->accept(); }));
        QCOMPARE(describe(fontDialog.font()), describe(before));
    }
}

void TestFontDialog::changesAreTaken_data()
{
    // Each row changes one property; the rest of the expected string is designFont() untouched.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");
    QTest::newRow("family") << "family"
                            << "Liberation Serif h-11 style0 colour16711680 charset1 pitch0";
    // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels, stored as the character height
    // -16.
    QTest::newRow("size") << "size"
                          << "Arial h-16 style0 colour16711680 charset1 pitch0";
    QTest::newRow("bold") << "bold"
                          << "Arial h-11 style1 colour16711680 charset1 pitch0";
    QTest::newRow("colour") << "colour"
                            << "Arial h-11 style0 colour255 charset1 pitch0";
}

void TestFontDialog::changesAreTaken()
{
    QFETCH(QString, change);
    QFETCH(QString, expected);
    TFontDialog fontDialog(QStringLiteral("FontDialog1"), PixelsPerInch, nullptr);
    fontDialog.setFont(designFont());
    QVERIFY(run(fontDialog, [&](QDialog *dialog, QFontDialog *chooser) {
        // As the user picks: an entry of the family, style or size list.
        const QList<QListView *> lists = chooser->findChildren<QListView *>();
        QVERIFY(lists.size() >= 3);
        auto pick = [](QListView *list, const QString &text) {
            // Exact matching keeps "Bold" from hitting "Bold Italic"; the search stops at the
            // first hit.
            const QModelIndexList found = list->model()->match(
                list->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(text));
            list->setCurrentIndex(found.first());
        };
        if (change == QLatin1String("family"))
            pick(lists[0], QStringLiteral("Liberation Serif"));
        else if (change == QLatin1String("bold"))
            pick(lists[1], QStringLiteral("Bold"));
        else if (change == QLatin1String("size"))
            pick(lists[2], QStringLiteral("12"));
        // The colour box belongs to the surrounding dialog, not to Qt's chooser, so it is not
        // among the lists above.
        if (change == QLatin1String("colour")) {
            auto *colors = dialog->findChild<QComboBox *>(QStringLiteral("FontColor"));
            colors->setCurrentIndex(colors->findText(QStringLiteral("Rot")));
        }
        dialog->accept();
    }));
    QCOMPARE(describe(fontDialog.font()), expected);
}

void TestFontDialog::previewShowsWhatTheRulerDraws_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("pixels8");  // 8 points as the ruler draws them
    QTest::addColumn<int>("pixels12"); // 12 points
    // Pixels are points * ppi / 72, rounded: 8 points give 10.67, so 11, at 96; 16 at 144; and
    // 21.33, so 21, at 192. 12 points come out whole each time: 16, 24 and 32.
    QTest::newRow("96 ppi") << 96 << 11 << 16;
    QTest::newRow("144 ppi") << 144 << 16 << 24;
    QTest::newRow("192 ppi") << 192 << 21 << 32;
}

// Qt turns the chooser's points into pixels at its own idea of the screen (96 here); the
// sample must show the pixels the ruler will draw at the desktop's resolution, before and after
// a change of size.
void TestFontDialog::previewShowsWhatTheRulerDraws()
{
    QFETCH(int, ppi);
    QFETCH(int, pixels8);
    QFETCH(int, pixels12);
    TFont eightPoints(ppi);
    eightPoints.setName(QStringLiteral("Arial"));
    // No height was set, so the test rests on a new font being 8 points high; this checks it
    // before the dialog comes in.
    QCOMPARE(eightPoints.toQFont().pixelSize(), pixels8);
    TFontDialog fontDialog(QStringLiteral("FontDialog1"), ppi, nullptr);
    fontDialog.setFont(eightPoints);
    int before = 0;
    int after = 0;
    QString sizeShown;
    QVERIFY(run(fontDialog, [&](QDialog *dialog, QFontDialog *chooser) {
        // The name is one Qt gives its own sample field internally, so this lookup depends on Qt's
        // implementation.
        auto *sample = chooser->findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
        QVERIFY(sample);
        before = QFontInfo(sample->font()).pixelSize();
        sizeShown = chooser->findChildren<QLineEdit *>().value(2)->text();
        QListView *sizes = chooser->findChildren<QListView *>().value(2);
        QVERIFY(sizes);
        const QModelIndexList twelve =
            sizes->model()->match(sizes->model()->index(0, 0), Qt::DisplayRole,
                                  QStringLiteral("12"), 1, Qt::MatchExactly);
        QVERIFY(!twelve.isEmpty());
        sizes->setCurrentIndex(twelve.first());
        // Read with no turn of the event loop in between, so the sample has to follow the choice
        // at once.
        after = QFontInfo(sample->font()).pixelSize();
        dialog->accept();
    }));
    // The size field keeps showing points, whatever the resolution.
    QCOMPARE(sizeShown, QStringLiteral("8"));
    QCOMPARE(before, pixels8);
    QCOMPARE(after, pixels12);
    QCOMPARE(fontDialog.font().toQFont().pixelSize(), pixels12);
}

// The class with Q_OBJECT is defined in this .cpp, so moc's output has to be included after it.
ZV_TEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
