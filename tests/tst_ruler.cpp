// SPDX-License-Identifier: GPL-3.0-or-later
#include "ruler/zvxyrul.h"
#include "testsupport.h"

#include <QMetaProperty>

// The ruler control's model: construction values, the orientation state machine, and the
// rule that only real changes ask for a repaint.
class TestRuler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The slots with a "_data" partner run once per table row; construction and propertiesByName
    // have none and run once.
    void construction();
    void stateMachine_data();
    void stateMachine();
    void loadingPairs_data();
    void loadingPairs();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void fontSizeFollowsResolution_data();
    void fontSizeFollowsResolution();
    void propertiesByName();
};

namespace {
struct State
{
    TPositionH h;
    TPositionV v;
    bool hRuler;
};

// Brings a new control into one of the six reachable states.
void enter(TzvXYRul &r, const QString &state)
{
    // The control must be new, that is in H-bottom: the branches do not reset it first. For
    // "H-bottom" the setter therefore changes nothing, and an unknown name leaves the control as
    // it was.
    if (state == "H-bottom")
        r.setPositionH(TPositionH::alhBottom);
    else if (state == "H-top")
        r.setPositionH(TPositionH::alhTop);
    else if (state == "H-none")
        r.setPositionH(TPositionH::alhNone);
    else if (state == "V-right")
        r.setPositionV(TPositionV::alvRight);
    else if (state == "V-left")
        r.setPositionV(TPositionV::alvLeft);
    else if (state == "V-none") {
        // V-none cannot be reached in one step. Setting V to none on a horizontal ruler changes
        // nothing, so the control has to become vertical first.
        r.setPositionV(TPositionV::alvLeft);
        r.setPositionV(TPositionV::alvNone);
    }
}
} // namespace

void TestRuler::construction()
{
    // The other tests build on these values: enter() relies on the start in H-bottom, and the
    // repaint test uses them as its "same" values.
    TzvXYRul r(96);
    QCOMPARE(r.positionH(), TPositionH::alhBottom);
    QCOMPARE(r.positionV(), TPositionV::alvNone);
    QVERIFY(r.hRuler());
    QCOMPARE(r.units(), TUnits::unCM);
    QCOMPARE(r.offset(), 0);
    QCOMPARE(r.offsetUnit(), TOffsetUnits::unOnePixel);
    QCOMPARE(r.color(), TColor(0x0080FFFF));
    QCOMPARE(r.width(), 200);
    QCOMPARE(r.height(), 19);
    QCOMPARE(r.rulerFont().name(), QStringLiteral("Arial"));
    QCOMPARE(r.rulerFont().size(), 8);
    // 8 points at 96 ppi are 8 * 96 / 72 = 10.67, rounded to 11. The negative sign is the usual
    // way to give the character height instead of the cell height.
    QCOMPARE(r.rulerFont().height(), -11);
    QCOMPARE(r.rulerFont().color(), zvcolor::clBlue);
    QCOMPARE(r.rulerFont().style(), TFont::TFontStyles());
}

void TestRuler::stateMachine_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<bool>("hRuler");
    QTest::addColumn<bool>("repaint");

    using H = TPositionH;
    using V = TPositionV;
    // The lambda fixes the column order in one place: start state, property, value, then the
    // expected h, v, hRuler and repaint.
    auto row = [](const char *name, const char *start, const char *prop, int value, H h, V v,
                  bool hRuler, bool repaint) {
        QTest::newRow(name) << QString::fromLatin1(start) << QString::fromLatin1(prop) << value
                            << int(h) << int(v) << hRuler << repaint;
    };
    // Choosing a side in one direction clears the other position to none and turns the ruler. At
    // no point are both positions set.
    row("new control, V := right", "H-bottom", "V", int(V::alvRight), H::alhNone, V::alvRight,
        false, true);
    row("V-right, H := bottom", "V-right", "H", int(H::alhBottom), H::alhBottom, V::alvNone, true,
        true);
    // Setting the ruler's own position to none removes the tick side but keeps the direction, so
    // hRuler stays true.
    row("new control, H := none gives H-none", "H-bottom", "H", int(H::alhNone), H::alhNone,
        V::alvNone, true, true);
    row("horizontal, V := none changes nothing", "H-top", "V", int(V::alvNone), H::alhTop,
        V::alvNone, true, false);
    // H-none and V-none both read (none, none) and differ in hRuler alone. A none for the other
    // direction must not turn the ruler, or this state would be lost.
    row("H-none, V := none changes nothing", "H-none", "V", int(V::alvNone), H::alhNone, V::alvNone,
        true, false);
    row("V-left, V := none gives V-none", "V-left", "V", int(V::alvNone), H::alhNone, V::alvNone,
        false, true);
    // The mirror case: the ruler is vertical, so H := none does not concern it and hRuler stays
    // false.
    row("V-none, H := none changes nothing", "V-none", "H", int(H::alhNone), H::alhNone, V::alvNone,
        false, false);
    row("V-right, H := none changes nothing", "V-right", "H", int(H::alhNone), H::alhNone,
        V::alvRight, false, false);
    row("H-bottom, H := bottom changes nothing", "H-bottom", "H", int(H::alhBottom), H::alhBottom,
        V::alvNone, true, false);
    // Only a real side, not none, brings a ruler without ticks into the other direction.
    row("V-none, H := top", "V-none", "H", int(H::alhTop), H::alhTop, V::alvNone, true, true);
    row("H-top, V := left", "H-top", "V", int(V::alvLeft), H::alhNone, V::alvLeft, false, true);
    row("V-left, V := right", "V-left", "V", int(V::alvRight), H::alhNone, V::alvRight, false,
        true);
}

void TestRuler::stateMachine()
{
    QFETCH(QString, start);
    QFETCH(QString, property);
    QFETCH(int, value);
    TzvXYRul r(96);
    enter(r, start);
    // Taken after enter(), because the steps there may have asked for repaints themselves.
    const int before = r.repaintRequests();
    if (property == "H")
        r.setPositionH(TPositionH(value));
    else
        r.setPositionV(TPositionV(value));
    QTEST(int(r.positionH()), "h");
    QTEST(int(r.positionV()), "v");
    QTEST(r.hRuler(), "hRuler");
    // This asks whether there was a repaint at all, not how many; settersRepaintOnlyOnChange
    // checks the exact count.
    QTEST(r.repaintRequests() > before, "repaint");
}

void TestRuler::loadingPairs_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("expected");

    // H first goes through H-none and then turns to V-right. V first turns at once, and the later
    // H := none is ignored.
    QTest::newRow("(none, right) into a new control")
        << "H-bottom" << int(TPositionH::alhNone) << int(TPositionV::alvRight) << "V-right";
    QTest::newRow("(top, none) into V-right")
        << "V-right" << int(TPositionH::alhTop) << int(TPositionV::alvNone) << "H-top";
    // The pair (none, none) does not name a direction, so the result depends on the start: H-none
    // here, V-none in the row below, where the control was vertical.
    QTest::newRow("(none, none) into a new control")
        << "H-bottom" << int(TPositionH::alhNone) << int(TPositionV::alvNone) << "H-none";
    QTest::newRow("(none, none) into V-left")
        << "V-left" << int(TPositionH::alhNone) << int(TPositionV::alvNone) << "V-none";
    QTest::newRow("(bottom, none) into V-none")
        << "V-none" << int(TPositionH::alhBottom) << int(TPositionV::alvNone) << "H-bottom";
}

// Stored pairs give the same state whichever of the two is written first.
void TestRuler::loadingPairs()
{
    QFETCH(QString, start);
    QFETCH(int, h);
    QFETCH(int, v);
    QFETCH(QString, expected);

    TzvXYRul hFirst(96), vFirst(96), reference(96);
    enter(hFirst, start);
    enter(vFirst, start);
    // The expected state is reached by enter() on a third control, so this test rests on the
    // single steps that stateMachine checks.
    enter(reference, expected);
    hFirst.setPositionH(TPositionH(h));
    hFirst.setPositionV(TPositionV(v));
    vFirst.setPositionV(TPositionV(v));
    vFirst.setPositionH(TPositionH(h));
    for (TzvXYRul *r : {&hFirst, &vFirst}) {
        QCOMPARE(r->positionH(), reference.positionH());
        QCOMPARE(r->positionV(), reference.positionV());
        // Needed besides the two positions, since H-none and V-none cannot be told apart without
        // it.
        QCOMPARE(r->hRuler(), reference.hRuler());
    }
}

void TestRuler::settersRepaintOnlyOnChange_data()
{
    // sameValue has to equal the value a new control starts with, see construction(). If a default
    // changes, the row must change with it, or the first step would count a repaint.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("sameValue");
    QTest::addColumn<QVariant>("otherValue");
    QTest::newRow("Units") << QByteArray("Units") << QVariant::fromValue(TUnits::unCM)
                           << QVariant::fromValue(TUnits::unPica);
    QTest::newRow("Offset") << QByteArray("Offset") << QVariant(0) << QVariant(-7);
    QTest::newRow("OffsetUnit") << QByteArray("OffsetUnit")
                                << QVariant::fromValue(TOffsetUnits::unOnePixel)
                                << QVariant::fromValue(TOffsetUnits::unMM10);
    QTest::newRow("PositionH") << QByteArray("PositionH")
                               << QVariant::fromValue(TPositionH::alhBottom)
                               << QVariant::fromValue(TPositionH::alhTop);
    // Going to the left side changes both the position and the direction of the ruler, yet it must
    // count as one repaint and not two.
    QTest::newRow("PositionV") << QByteArray("PositionV")
                               << QVariant::fromValue(TPositionV::alvNone)
                               << QVariant::fromValue(TPositionV::alvLeft);
    QTest::newRow("Color") << QByteArray("Color") << QVariant(0x0080FFFF) << QVariant(0);
}

void TestRuler::settersRepaintOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, sameValue);
    QFETCH(QVariant, otherValue);
    TzvXYRul r(96);
    const int before = r.repaintRequests();
    // setProperty returns false for a name that is not a declared property, so a misspelt row
    // fails here instead of passing as "no repaint".
    QVERIFY(r.setProperty(property, sameValue));
    QCOMPARE(r.repaintRequests(), before);
    QVERIFY(r.setProperty(property, otherValue));
    QCOMPARE(r.repaintRequests(), before + 1);
    // Writing the same new value again shows that the comparison is made with the current value
    // and not with the initial one.
    QVERIFY(r.setProperty(property, otherValue));
    QCOMPARE(r.repaintRequests(), before + 1);
}

void TestRuler::fontSizeFollowsResolution_data()
{
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("height");
    // The height is 8 * ppi / 72, rounded and negative: 13.33 gives -13 at 120 ppi, and 144 ppi
    // gives exactly -16.
    QTest::newRow("96 ppi") << 96 << -11;
    QTest::newRow("120 ppi") << 120 << -13;
    QTest::newRow("144 ppi") << 144 << -16;
}

void TestRuler::fontSizeFollowsResolution()
{
    QFETCH(int, ppi);
    TzvXYRul r(ppi);
    QTEST(r.rulerFont().height(), "height");
    // The size must come back as 8 in spite of the rounding: 13 * 72 / 120 = 7.8 is again 8.
    QCOMPARE(r.rulerFont().size(), 8);
}

void TestRuler::propertiesByName()
{
    TzvXYRul r(96);
    const QMetaObject *mo = r.metaObject();
    for (const char *name : {"PositionH", "PositionV", "Units", "Offset", "OffsetUnit", "Color",
                             "Font", "Width", "Height"}) {
        // indexOfProperty gives -1 for an unknown name, and it is case-sensitive, so this pins the
        // exact spelling of the names.
        const int index = mo->indexOfProperty(name);
        QVERIFY2(index >= 0, name);
        QVERIFY2(mo->property(index).isWritable(), name);
    }
    const QMetaProperty hRuler = mo->property(mo->indexOfProperty("HRuler"));
    // A missing name would give an invalid QMetaProperty, which also reports itself as not
    // writable. Without this check the next line could pass for the wrong reason.
    QVERIFY(hRuler.isValid());
    QVERIFY(!hRuler.isWritable());
    // The direction follows from the positions alone. Writing it must fail and, as the next line
    // checks, leave the ruler horizontal.
    QVERIFY(!r.setProperty("HRuler", false));
    QVERIFY(r.hRuler());

    // Enumerations are read and written by their identifiers.
    const QMetaProperty units = mo->property(mo->indexOfProperty("Units"));
    QVERIFY(units.isEnumType());
    QCOMPARE(QByteArray(units.enumerator().valueToKey(int(TUnits::unPica))), "unPica");
    QVERIFY(r.setProperty("Units", QVariant::fromValue(TUnits::unInches)));
    QCOMPARE(r.units(), TUnits::unInches);
    // The enumeration must keep a one-byte underlying type; dropping it from the declaration would
    // fail here.
    QCOMPARE(sizeof(TUnits), size_t(1));
}

ZV_TEST_MAIN(TestRuler)
#include "tst_ruler.moc"
