#include "ruler/zvxyrul.h"
#include "testsupport.h"

class TestRuler : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void construction();
};

void TestRuler::construction()
{
    TzvXYRul r(96);
    QCOMPARE(r.positionH(), TPositionH::alhBottom);
}

ZV_TEST_MAIN(TestRuler)
#include "tst_ruler.moc"
