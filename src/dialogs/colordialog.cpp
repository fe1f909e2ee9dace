// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/colordialog.h"

#include <QColorDialog>

namespace {
// Turns the stored custom-colour lines into slot numbers, lends them to Qt's colour dialog and
// writes them back as lines once the user confirms. In between, a slot is a qint64, so that -1 can
// mark an unset one without colliding with a 32-bit value.
constexpr qint64 Unset = -1;

QString slotName(int i)
{
    return QStringLiteral("Color") + QChar(u'A' + i);
}
} // namespace

TColorDialog::TColorDialog(const QString &name, QObject *owner) : QObject(owner)
{
    setObjectName(name);
}

// Lines may come in any order or be missing. Of several valid lines for one slot the last wins,
// but FFFFFFFF or unreadable hex is skipped and so does not clear an earlier value.
QList<qint64> TColorDialog::slotsFromLines(const QStringList &lines)
{
    QList<qint64> values(SlotCount, Unset);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        for (int i = 0; i < SlotCount; ++i) {
            if (name.compare(slotName(i), Qt::CaseInsensitive) != 0)
                continue;
            bool ok = false;
            const quint32 v = line.mid(eq + 1).trimmed().toUInt(&ok, 16);
            if (ok && v != 0xFFFFFFFFu)
                values[i] = v;
        }
    }
    return values;
}

QStringList TColorDialog::linesFromSlots(const QList<qint64> &values)
{
    QStringList lines;
    for (int i = 0; i < SlotCount; ++i) {
        const qint64 v = i < values.size() ? values[i] : Unset;
        const quint32 bits = v < 0 ? 0xFFFFFFFFu : quint32(v);
        // Six digits are a minimum: 255 gives 0000FF, while an unset slot keeps all eight Fs.
        lines.append(slotName(i) + u'=' +
                     QStringLiteral("%1").arg(bits, 6, 16, QLatin1Char('0')).toUpper());
    }
    return lines;
}

bool TColorDialog::Execute(QWidget *parent)
{
    QList<qint64> slotValues = slotsFromLines(m_customColors);
    const QColor unsetColor(Qt::white);
    for (int i = 0; i < SlotCount; ++i) {
        const QColor c = slotValues[i] < 0 ? unsetColor : zvcolor::toQColor(TColor(slotValues[i]));
        // Qt shares its custom colours across the application, so this component's own are loaded
        // before each dialog.
        QColorDialog::setCustomColor(i, c);
    }

    QColorDialog dialog(zvcolor::toQColor(m_color), parent);
    // Cancelling leaves both members as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;

    m_color = zvcolor::fromQColor(dialog.selectedColor());
    for (int i = 0; i < SlotCount; ++i) {
        const QColor now = QColorDialog::customColor(i);
        // A slot the user never touched keeps its "unset" value.
        if (slotValues[i] >= 0 || now != unsetColor)
            slotValues[i] = zvcolor::fromQColor(now);
    }
    m_customColors = linesFromSlots(slotValues);
    return true;
}
