// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lineal.h"
#include "dialogs/flatspinner.h"
#include "dialogs/offset.h"
#include "formlookup.h"
#include "platform/actions.h"
#include "platform/errors.h"
#include "platform/intconv.h"
#include "ruler/zvxyrul.h"
#include "testsupport.h"

#include <limits>
#include <memory>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Checks how the offset dialog turns typed text into an offset and a unit on the ruler, by typing,
// clicking and spinning and then reading the ruler back. The conversion is first tested alone,
// through a table of texts, and the later tests build on its rules. Most dialog tests create a
// DialogFixture, show it, put a text into Edit1, click a button and compare offset, unit, repaint
// count and visibility. A slot ending in _data fills the table, and the slot of the same name then
// runs once per row. The shortcut test builds a whole ruler window instead, because the keys act
// there.
constexpr int kPixelsPerInch = 96;
// Points inside the spinner, in its own coordinates: a press at the first steps the text up, at
// the second down. spinThenApply picks one by its "up" column.
const QPoint kSpinnerUp(8, 5);
const QPoint kSpinnerDown(8, 16);

// The message expected for a refused entry, both from the exception and from the error recorder.
// The text goes in exactly as typed, so "7 " keeps its trailing space between the quotes.
QString conversionMessage(const QString &text)
{
    return QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text);
}

// The ruler the dialog writes to and the dialog, shown as the offset command shows it.
struct DialogFixture
{
    // Offset and unit must be on the ruler before the dialog is created, since the dialog fills
    // Edit1 from the ruler at creation and not again later.
    explicit DialogFixture(qint32 offset = 0, TOffsetUnits unit = TOffsetUnits::unOnePixel)
        : ruler(kPixelsPerInch)
    {
        ruler.setOffset(offset);
        ruler.setOffsetUnit(unit);
        dialog = std::make_unique<TFormOffset>(ruler);
    }

    // Waits until the window is really on screen; false means the wait timed out, so callers wrap
    // this in QVERIFY before they click.
    bool show()
    {
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.get());
    }
    // Needed after show() wherever a test types or reads the focus: QApplication::focusWidget()
    // gives a widget only while a window of the application is active.
    bool activate()
    {
        dialog->activateWindow();
        return QTest::qWaitForWindowActive(dialog.get());
    }

    // Searches by object name and type, through nested children as well. The result is null if
    // either does not match, so a renamed widget breaks the tests here.
    template <typename T> T *child(const char *name) const
    {
        return dialog->findChild<T *>(QLatin1String(name));
    }
    QLineEdit *edit1() const { return child<QLineEdit>("Edit1"); }
    // Takes a QString because the button names come from the data tables.
    QPushButton *button(const QString &name) const
    {
        return dialog->findChild<QPushButton *>(name);
    }
    FlatSpinner *spinner1() const { return child<FlatSpinner>("OvcFlatSpinner1"); }

    // Declared before the dialog, which is built on a reference to it: members are destroyed in
    // reverse order, so the dialog goes first.
    TzvXYRul ruler;
    std::unique_ptr<TFormOffset> dialog;
};
} // namespace

// Qt Test runs the private slots in the order of declaration; cleanup() and the _data slots are
// called around the tests and do not count as tests themselves.
class TestOffset : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void integerRule_data();
    void integerRule();

    void window();
    void editShowsOffsetAtCreation_data();
    void editShowsOffsetAtCreation();
    void applyPerButton_data();
    void applyPerButton();
    void invalidEntryChangesNothing_data();
    void invalidEntryChangesNothing();
    void repaintOnlyForChangedValues_data();
    void repaintOnlyForChangedValues();
    void spinThenApply_data();
    void spinThenApply();
    void closingKeepsTextAndRuler();
    void enterAndEscapeDoNothing();
    void applicationShortcutsWorkFromTheField_data();
    void applicationShortcutsWorkFromTheField();
    void tabOrder();
    void transparencyGroupIsInert();
};

// Runs after each test and each data row, also when a failed check left the test early. Without it
// the German locale set by some rows would reach the tests that follow.
void TestOffset::cleanup()
{
    QLocale::setDefault(QLocale::c());
}

// In the refused rows the 0 is only a filler; integerRule compares the value in valid rows alone.
void TestOffset::integerRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint32>("value");

    const qint32 max = std::numeric_limits<qint32>::max();
    const qint32 min = std::numeric_limits<qint32>::min();
    QTest::newRow("decimal") << "25" << true << 25;
    QTest::newRow("negative") << "-3" << true << -3;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("leading space skipped") << " 7" << true << 7;
    QTest::newRow("leading spaces skipped") << "   7" << true << 7;
    QTest::newRow("trailing space refused") << "7 " << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only spaces") << "  " << false << 0;
    QTest::newRow("dollar hex") << "$1F" << true << 31;
    QTest::newRow("0x hex") << "0x1F" << true << 31;
    QTest::newRow("0X hex, lower-case digits") << "0X1f" << true << 31;
    QTest::newRow("x hex") << "x1F" << true << 31;
    QTest::newRow("X hex") << "X1F" << true << 31;
    // Hex digits fill the 32 bits directly, without a range check as for decimals: all bits set is
    // -1, while the decimal 4294967295 would not fit.
    QTest::newRow("eight hex digits are a 32-bit pattern") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex sign bit") << "$80000000" << true << min;
    QTest::newRow("nine hex digits") << "$123456789" << false << 0;
    // The limit for hex is the number of digits, not the value: this is only 1, but it has nine
    // digits.
    QTest::newRow("hex with leading zeros beyond eight digits") << "$000000001" << false << 0;
    QTest::newRow("largest") << "2147483647" << true << max;
    // The magnitude 2147483648 does not fit a positive qint32, so reading the digits first and
    // negating afterwards in 32 bits would lose this value.
    QTest::newRow("smallest") << "-2147483648" << true << min;
    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("one past smallest") << "-2147483649" << false << 0;
    // Twenty digits exceed 64 bits too, so a wider accumulator alone does not catch this overflow.
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("leading zeros") << "0007" << true << 7;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("dollar only") << "$" << false << 0;
    QTest::newRow("0x only") << "0x" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("decimal comma") << "1,5" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("sign before hex") << "-$1F" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    QTest::newRow("hex digit out of range") << "$1G" << false << 0;
}

// Both ways into the conversion must agree: parseInteger answers a bad text with an empty
// optional, strToInt with an EConvertError that names the text.
void TestOffset::integerRule()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint32, value);

    const std::optional<qint32> parsed = parseInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(*parsed, value);
        QCOMPARE(strToInt(text), value);
        return;
    }
    try {
        strToInt(text);
        // Reached only if strToInt returned normally; a thrown error skips it and lands in the
        // handler below.
        QFAIL("no EConvertError");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), conversionMessage(text));
    }
}

void TestOffset::window()
{
    DialogFixture f;
    QCOMPARE(f.dialog->objectName(), QStringLiteral("FormOffset"));
    QCOMPARE(f.dialog->windowTitle(), QStringLiteral("Offset / Tranparenz"));
    const Qt::WindowFlags flags = f.dialog->windowFlags();
    // Qt::Tool consists of several type bits that other window types share, so the whole type
    // field is compared instead of testing for a bit.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Equal minimum and maximum make the size fixed.
    QCOMPARE(f.dialog->minimumSize(), QSize(165, 86));
    QCOMPARE(f.dialog->maximumSize(), QSize(165, 86));
    QVERIFY(!f.dialog->isVisible());
}

void TestOffset::editShowsOffsetAtCreation_data()
{
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<QString>("text");

    QTest::newRow("negative") << -42 << "-42";
    QTest::newRow("zero") << 0 << "0";
    QTest::newRow("smallest, no group separators")
        << std::numeric_limits<qint32>::min() << "-2147483648";
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << "2147483647";
}

void TestOffset::editShowsOffsetAtCreation()
{
    QFETCH(qint32, offset);
    QFETCH(QString, text);

    // A locale with group separators must not leak into the field.
    QLocale::setDefault(QLocale::German);
    // Has to come after the locale is set, because the text is formatted while the dialog is being
    // created.
    DialogFixture f(offset);
    QCOMPARE(f.edit1()->text(), text);

    // Created once: later changes of the ruler do not reach the field.
    f.ruler.setOffset(offset == 7 ? 8 : 7);
    // Showing comes after the change on purpose: a dialog that refreshed its field on show would
    // fail here, too.
    QVERIFY(f.show());
    QCOMPARE(f.edit1()->text(), text);
}

// Each row starts in another unit than its button sets and expects an offset other than the
// initial 0, so both checks prove that the click wrote something.
void TestOffset::applyPerButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<TOffsetUnits>("startUnit");
    QTest::addColumn<qint32>("offset");
    QTest::addColumn<TOffsetUnits>("unit");

    QTest::newRow("25 in 10/MM") << "btnMM"
                                 << "25" << TOffsetUnits::unOnePixel << 25 << TOffsetUnits::unMM10;
    // $1F is 1 * 16 + 15 = 31.
    QTest::newRow("$1F in 128/Inch")
        << "btnInch"
        << "$1F" << TOffsetUnits::unOnePixel << 31 << TOffsetUnits::unInch128;
    QTest::newRow("-3 in Pixel") << "btnPixel"
                                 << "-3" << TOffsetUnits::unMM10 << -3 << TOffsetUnits::unOnePixel;
    QTest::newRow("0x1F in Pica") << "btnPica"
                                  << "0x1F" << TOffsetUnits::unOnePixel << 31
                                  << TOffsetUnits::unOnePica;
    QTest::newRow("leading space in Pixel")
        << "btnPixel"
        << " 7" << TOffsetUnits::unOnePica << 7 << TOffsetUnits::unOnePixel;
    QTest::newRow("smallest in 10/MM")
        << "btnMM"
        << "-2147483648" << TOffsetUnits::unOnePica << std::numeric_limits<qint32>::min()
        << TOffsetUnits::unMM10;
}

void TestOffset::applyPerButton()
{
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(TOffsetUnits, startUnit);
    QFETCH(qint32, offset);
    QFETCH(TOffsetUnits, unit);

    zvtest::ErrorRecorder errors;
    DialogFixture f(0, startUnit);
    QVERIFY(f.show());
    f.edit1()->setText(text);
    QTest::mouseClick(f.button(button), Qt::LeftButton);

    QVERIFY2(errors.messages().isEmpty(), qPrintable(errors.messages().join(u'\n')));
    QCOMPARE(f.ruler.offset(), offset);
    QCOMPARE(f.ruler.offsetUnit(), unit);
    // A successful apply also hides the dialog.
    QVERIFY(!f.dialog->isVisible());
    // The field keeps the entry as typed: after "$1F" it still shows "$1F", not "31".
    QCOMPARE(f.edit1()->text(), text);
}

void TestOffset::invalidEntryChangesNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");

    QTest::newRow("trailing space, 10/MM") << "btnMM"
                                           << "7 ";
    QTest::newRow("empty, 128/Inch") << "btnInch"
                                     << "";
    QTest::newRow("letters, Pixel") << "btnPixel"
                                    << "abc";
    QTest::newRow("decimal comma, Pica") << "btnPica"
                                         << "1,5";
    QTest::newRow("too large, Pixel") << "btnPixel"
                                      << "2147483648";
    QTest::newRow("sign only, 10/MM") << "btnMM"
                                      << "-";
}

void TestOffset::invalidEntryChangesNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, text);

    zvtest::ErrorRecorder errors;
    DialogFixture f(12, TOffsetUnits::unInch128);
    QVERIFY(f.show());
    // Taken after show(), so that repaints requested until then do not count.
    const int requests = f.ruler.repaintRequests();
    f.edit1()->setText(text);
    QTest::mouseClick(f.button(button), Qt::LeftButton);

    // Comparing the whole list also proves that the error was reported once, not twice.
    QCOMPARE(errors.messages(), QStringList{conversionMessage(text)});
    QCOMPARE(f.ruler.offset(), 12);
    QCOMPARE(f.ruler.offsetUnit(), TOffsetUnits::unInch128);
    QCOMPARE(f.ruler.repaintRequests(), requests);
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.edit1()->text(), text);

    // The error left the button usable: a corrected entry applies.
    f.edit1()->setText(QStringLiteral("5"));
    QTest::mouseClick(f.button(button), Qt::LeftButton);
    // The recorder keeps its messages, so the 1 is still the earlier error and the second click
    // added none.
    QCOMPARE(errors.messages().size(), 1);
    QCOMPARE(f.ruler.offset(), 5);
    QVERIFY(!f.dialog->isVisible());
}

// Offset and unit each ask for one repaint, and only if they change: from 5 picas, "6" with
// btnInch changes both and gives 2. The numbers are compared, not the texts, so "$5" counts as
// unchanged.
void TestOffset::repaintOnlyForChangedValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("requests");

    // The ruler starts at 5 in picas.
    QTest::newRow("same value, same unit") << "5"
                                           << "btnPica" << 0;
    QTest::newRow("same value as hex, same unit") << "$5"
                                                  << "btnPica" << 0;
    QTest::newRow("same value, new unit") << "5"
                                          << "btnMM" << 1;
    QTest::newRow("new value, same unit") << "6"
                                          << "btnPica" << 1;
    QTest::newRow("new value, new unit") << "6"
                                         << "btnInch" << 2;
}

void TestOffset::repaintOnlyForChangedValues()
{
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(int, requests);

    DialogFixture f(5, TOffsetUnits::unOnePica);
    QVERIFY(f.show());
    const int before = f.ruler.repaintRequests();
    f.edit1()->setText(text);
    QTest::mouseClick(f.button(button), Qt::LeftButton);
    QCOMPARE(f.ruler.repaintRequests() - before, requests);
    // The dialog closes even when the entry changed nothing.
    QVERIFY(!f.dialog->isVisible());
}

void TestOffset::spinThenApply_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("stepped");
    QTest::addColumn<bool>("applies");

    QTest::newRow("0 down applies -1") << "C"
                                       << "0" << false << "-1" << true;
    QTest::newRow("-1 up applies 0") << "C"
                                     << "-1" << true << "0" << true;
    // The spinner is not bound to 32 bits: it steps the text to 2147483648, and only the button
    // refuses it.
    QTest::newRow("largest up no longer fits") << "C"
                                               << "2147483647" << true << "2147483648" << false;
    // The spinner reads the text by the locale and accepts a decimal comma; the integer rule does
    // not, whatever the locale.
    QTest::newRow("German 1,5 up is no integer") << "de_DE"
                                                 << "1,5" << true << "2,5" << false;
    QTest::newRow("letters stay and are no integer") << "C"
                                                     << "abc" << true << "abc" << false;
}

void TestOffset::spinThenApply()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, up);
    QFETCH(QString, stepped);
    QFETCH(bool, applies);

    QLocale::setDefault(QLocale(locale));
    zvtest::ErrorRecorder errors;
    // 77 is the result of no row, so an offset of 77 afterwards means that nothing was written.
    DialogFixture f(77, TOffsetUnits::unMM10);
    QVERIFY(f.show());
    f.edit1()->setText(text);
    const QPoint at = up ? kSpinnerUp : kSpinnerDown;
    QTest::mousePress(f.spinner1(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(f.spinner1(), Qt::LeftButton, {}, at);
    QCOMPARE(f.edit1()->text(), stepped);
    // The spinner touches only the text.
    QCOMPARE(f.ruler.offset(), 77);

    QTest::mouseClick(f.button(QStringLiteral("btnPixel")), Qt::LeftButton);
    if (applies) {
        QVERIFY(errors.messages().isEmpty());
        // toInt() is good enough here, as the rows that apply step to plain decimals, -1 and 0.
        QCOMPARE(f.ruler.offset(), stepped.toInt());
        QCOMPARE(f.ruler.offsetUnit(), TOffsetUnits::unOnePixel);
    } else {
        QCOMPARE(errors.messages(), QStringList{conversionMessage(stepped)});
        QCOMPARE(f.ruler.offset(), 77);
        QCOMPARE(f.ruler.offsetUnit(), TOffsetUnits::unMM10);
        QVERIFY(f.dialog->isVisible());
    }
}

void TestOffset::closingKeepsTextAndRuler()
{
    DialogFixture f(3, TOffsetUnits::unOnePixel);
    QVERIFY(f.show());
    QVERIFY(f.activate());
    // Typing replaces a selection; without it the new digits would be added to the "3" already
    // there.
    f.edit1()->selectAll();
    QTest::keyClicks(f.edit1(), QStringLiteral("99"));
    QVERIFY(f.dialog->close());

    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.ruler.offset(), 3);
    // The same dialog object is shown again: closing only hid it, so the text typed before is
    // still there although it was never applied.
    QVERIFY(f.show());
    QCOMPARE(f.edit1()->text(), QStringLiteral("99"));
}

// In an ordinary QDialog Return can click a default button and Escape hides the window. Here the
// dialog must stay open, with neither the ruler nor the text touched.
void TestOffset::enterAndEscapeDoNothing()
{
    zvtest::ErrorRecorder errors;
    DialogFixture f(3, TOffsetUnits::unOnePixel);
    QVERIFY(f.show());
    QVERIFY(f.activate());
    QCOMPARE(QApplication::focusWidget(), f.edit1());
    f.edit1()->selectAll();
    QTest::keyClicks(f.edit1(), QStringLiteral("12"));

    QTest::keyClick(f.edit1(), Qt::Key_Return);
    // Qt gives the keypad's Enter a key code of its own, so both are tried.
    QTest::keyClick(f.edit1(), Qt::Key_Enter);
    QTest::keyClick(f.edit1(), Qt::Key_Escape);

    QVERIFY(f.dialog->isVisible());
    QCOMPARE(f.ruler.offset(), 3);
    QCOMPARE(f.edit1()->text(), QStringLiteral("12"));
    QVERIFY(errors.messages().isEmpty());
}

void TestOffset::applicationShortcutsWorkFromTheField_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("expected"); // what the ruler window shows afterwards

    QTest::newRow("Ctrl+Z centimetres, not undo") << QKeySequence("Ctrl+Z") << "units=unCM";
    QTest::newRow("Ctrl+X pixels, not cut") << QKeySequence("Ctrl+X") << "units=unPixel";
    QTest::newRow("Ctrl+C picas, not copy") << QKeySequence("Ctrl+C") << "units=unPica";
    QTest::newRow("Ctrl+I inches") << QKeySequence("Ctrl+I") << "units=unInches";
    QTest::newRow("Ctrl+A vertical, not select all") << QKeySequence("Ctrl+A") << "vertical";
    QTest::newRow("Ctrl+V foreground off, not paste") << QKeySequence("Ctrl+V") << "foreground off";
    QTest::newRow("Ctrl+U About box, not delete the line") << QKeySequence("Ctrl+U") << "about";
}

void TestOffset::applicationShortcutsWorkFromTheField()
{
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);
    TFormLineal form(kPixelsPerInch);
    form.ruler()->setUnits(TUnits::unInches);
    if (expected == QLatin1String("units=unInches"))
        form.ruler()->setUnits(TUnits::unCM);
    int aboutBoxes = 0;
    // Counts the requests for the About box and supplies no dialog, so no box opens that the test
    // would have to close.
    form.setAboutFactory([&aboutBoxes](TFormLineal *) -> QDialog * {
        ++aboutBoxes;
        return nullptr;
    });
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Built on the form's own ruler and declared after the form, so that it is destroyed before
    // that ruler.
    TFormOffset dialog(*form.ruler());
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *edit1 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    QCOMPARE(QApplication::focusWidget(), edit1);
    edit1->setText(QStringLiteral("25"));
    edit1->setCursorPosition(1);
    // Makes a paste visible: with the cursor after the 2, the field would become "29995".
    QApplication::clipboard()->setText(QStringLiteral("999"));

    QTest::keySequence(edit1, key);

    const QMetaEnum units = QMetaEnum::fromType<TUnits>();
    QString shown = QStringLiteral("units=") + units.valueToKey(int(form.ruler()->units()));
    // A unit is set in every row, so the other effects are looked for afterwards and replace it.
    // Ctrl+A, for example, leaves the inches alone and must still give "vertical".
    if (zvtest::item(form, QStringLiteral("Vertikal"))->checked())
        shown = QStringLiteral("vertical");
    else if (!zvtest::action(form, QStringLiteral("ActionVordergrund"))->checked())
        shown = QStringLiteral("foreground off");
    else if (aboutBoxes == 1)
        shown = QStringLiteral("about");
    QCOMPARE(shown, expected);
    // The field kept its text and its cursor; typing still goes to it.
    QCOMPARE(edit1->text(), QStringLiteral("25"));
    QCOMPARE(edit1->selectedText(), QString());
    // The cursor is still between 2 and 5, so the 7 makes "275"; had the text been selected, only
    // "7" would remain.
    QTest::keyClick(edit1, Qt::Key_7);
    QCOMPARE(edit1->text(), QStringLiteral("275"));
}

void TestOffset::tabOrder()
{
    DialogFixture f;
    QVERIFY(f.show());
    QVERIFY(f.activate());
    QCOMPARE(QApplication::focusWidget(), f.edit1());

    QStringList visited;
    // Four buttons and one more step, which shows that the focus wraps to Edit1. The spinner and
    // the disabled transparency group are no stops on the way.
    for (int i = 0; i < 5; ++i) {
        // The key goes to whichever widget has the focus now, since each Tab moves it on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    QCOMPARE(visited, (QStringList{"btnMM", "btnInch", "btnPixel", "btnPica", "Edit1"}));
}

void TestOffset::transparencyGroupIsInert()
{
    DialogFixture f;
    QVERIFY(f.show());
    QVERIFY(f.activate());
    auto *edit2 = f.child<QLineEdit>("Edit2");
    auto *spinner2 = f.child<FlatSpinner>("OvcFlatSpinner2");
    auto *ok = f.child<QPushButton>("btnTranparenz");
    // Checked before use, because child() gives null for a wrong name or type.
    QVERIFY(edit2 && spinner2 && ok);
    for (const char *name : {"Edit2", "OvcFlatSpinner2", "btnTranparenz", "Label1", "Label2"})
        QVERIFY2(!f.child<QWidget>(name)->isEnabled(), name);

    // Must be connected before the clicks below, as it counts only signals sent during its
    // lifetime.
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::mouseClick(spinner2, Qt::LeftButton, {}, kSpinnerUp);
    QTest::mouseClick(edit2, Qt::LeftButton);
    QTest::keyClicks(edit2, QStringLiteral("7"));

    QCOMPARE(clicks.count(), 0);
    // The text from creation: a working spinner or a typed 7 would have changed it.
    QCOMPARE(edit2->text(), QStringLiteral("50"));
    // Clicking disabled widgets must not take the focus from the offset field either.
    QCOMPARE(QApplication::focusWidget(), f.edit1());
    QVERIFY(f.dialog->isVisible());
}

ZV_TEST_MAIN(TestOffset)
#include "tst_offset.moc"
