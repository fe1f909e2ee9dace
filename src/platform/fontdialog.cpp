// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fontdialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <iterator>

namespace {
// Shows a modal dialog made of an embedded QFontDialog, a colour list and OK and Cancel, and
// changes m_font only when it is accepted. Execute fills the list from this table, which
// textColors also hands out, and preselects m_font's values. The table's order is the order of the
// list.
constexpr TFontDialog::NamedColor TextColors[] = {
    {"Schwarz", zvcolor::fromRgb(0, 0, 0)},       {"Dunkelrot", zvcolor::fromRgb(128, 0, 0)},
    {"Grün", zvcolor::fromRgb(0, 128, 0)},         {"Oliv", zvcolor::fromRgb(128, 128, 0)},
    {"Marineblau", zvcolor::fromRgb(0, 0, 128)},   {"Lila", zvcolor::fromRgb(128, 0, 128)},
    {"Blaugrün", zvcolor::fromRgb(0, 128, 128)},   {"Grau", zvcolor::fromRgb(128, 128, 128)},
    {"Silber", zvcolor::fromRgb(192, 192, 192)},   {"Rot", zvcolor::fromRgb(255, 0, 0)},
    {"Hellgrün", zvcolor::fromRgb(0, 255, 0)},     {"Gelb", zvcolor::fromRgb(255, 255, 0)},
    {"Blau", zvcolor::fromRgb(0, 0, 255)},         {"Fuchsia", zvcolor::fromRgb(255, 0, 255)},
    {"Aquamarin", zvcolor::fromRgb(0, 255, 255)},  {"Weiß", zvcolor::fromRgb(255, 255, 255)},
};
constexpr int SwatchSize = 12;
} // namespace

TFontDialog::TFontDialog(const QString &name, int pixelsPerInch, QObject *owner)
    : QObject(owner), m_font(pixelsPerInch)
{
    setObjectName(name);
}

const TFontDialog::NamedColor *TFontDialog::textColors(int *count)
{
    *count = int(std::size(TextColors));
    return TextColors;
}

bool TFontDialog::Execute(QWidget *parent)
{
    // Lives on the stack and owns the widgets below as their parent, so the choices must be read
    // before Execute returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));

    auto *chooser = new QFontDialog(m_font.toQFont(), &dialog);
    chooser->setObjectName(QStringLiteral("FontChooser"));
    // The outer dialog brings its own buttons, and a native font dialog could not be embedded as a
    // child widget.
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // QDialog makes itself a window even with a parent; as a plain widget it takes its place in
    // the layout.
    chooser->setWindowFlags(Qt::Widget);

    auto *colorLabel = new QLabel(QStringLiteral("&Farbe:"), &dialog);
    auto *colors = new QComboBox(&dialog);
    colors->setObjectName(QStringLiteral("FontColor"));
    colorLabel->setBuddy(colors);
    int current = -1;
    for (int i = 0; i < int(std::size(TextColors)); ++i) {
        QPixmap swatch(SwatchSize, SwatchSize);
        swatch.fill(zvcolor::toQColor(TextColors[i].color));
        colors->addItem(QIcon(swatch), QString::fromUtf8(TextColors[i].name),
                        int(TextColors[i].color));
        // Compares stored values, not the colours seen: clWindowText (0x80000008), a TFont's
        // initial colour, does not match Schwarz (0) even where the palette draws it black, and
        // gets the extra entry below.
        if (TextColors[i].color == m_font.color())
            current = i;
    }
    if (current < 0) {
        // A colour outside the list stays choosable as it is.
        QPixmap swatch(SwatchSize, SwatchSize);
        swatch.fill(zvcolor::toQColor(m_font.color()));
        // The item keeps the unresolved value, so accepting it leaves a system colour a system
        // colour; only the swatch goes through the palette.
        colors->addItem(QIcon(swatch), QStringLiteral("Benutzerdefiniert"), int(m_font.color()));
        current = colors->count() - 1;
    }
    colors->setCurrentIndex(current);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(colors, 1);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(chooser);
    layout->addLayout(colorRow);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    // assignQFont leaves the colour alone, hence the separate setColor.
    m_font.assignQFont(chooser->currentFont());
    m_font.setColor(TColor(colors->currentData().toInt()));
    return true;
}
