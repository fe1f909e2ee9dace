// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/scalefixture.h"

#include <QTest>

namespace zvtest {

zvscale::TextBox fixedTextBox(QStringView text, int overhang)
{
    if (text.isEmpty())
        return {};
    const int advance = FixedCharWidth * int(text.size());
    return {advance, QRect(1, 3, advance - 2 + overhang, 8)};
}

FixedCanvas::FixedCanvas(int fontHeight, int overhang) : m_overhang(overhang)
{
    TFont font(96);
    font.setHeight(fontHeight);
    setFont(font);
}

zvscale::Scale scaleInState(TUnits units, const QString &state, int length, int cross,
                            double pixelsPerInch)
{
    zvscale::Scale s;
    s.units = units;
    s.hRuler = state.startsWith(u'H');
    s.positionH = state == QLatin1String("H-bottom") ? TPositionH::alhBottom
                  : state == QLatin1String("H-top")  ? TPositionH::alhTop
                                                     : TPositionH::alhNone;
    s.positionV = state == QLatin1String("V-right")  ? TPositionV::alvRight
                  : state == QLatin1String("V-left") ? TPositionV::alvLeft
                                                     : TPositionV::alvNone;
    s.width = s.hRuler ? length : cross;
    s.height = s.hRuler ? cross : length;
    s.measuringPixelsPerInch = pixelsPerInch;
    return s;
}

void addUnitStateRows()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("state");
    const char *unitNames[] = {"cm", "inch", "pixel", "pica"};
    for (int u = 0; u < 4; ++u)
        for (const char *state : {"H-bottom", "H-top", "H-none", "V-right", "V-left", "V-none"})
            QTest::addRow("%s %s", unitNames[u], state) << u << QString::fromLatin1(state);
}

} // namespace zvtest
