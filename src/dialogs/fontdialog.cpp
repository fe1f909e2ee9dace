// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/fontdialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr TFontDialog::NamedColor TextColors[] = {
    {"Schwarz", zvcolor::fromRgb(0, 0, 0)},       {"Dunkelrot", zvcolor::fromRgb(128, 0, 0)},
    {"Grün", zvcolor::fromRgb(0, 128, 0)},        {"Oliv", zvcolor::fromRgb(128, 128, 0)},
    {"Marineblau", zvcolor::fromRgb(0, 0, 128)},  {"Lila", zvcolor::fromRgb(128, 0, 128)},
    {"Blaugrün", zvcolor::fromRgb(0, 128, 128)},  {"Grau", zvcolor::fromRgb(128, 128, 128)},
    {"Silber", zvcolor::fromRgb(192, 192, 192)},  {"Rot", zvcolor::fromRgb(255, 0, 0)},
    {"Hellgrün", zvcolor::fromRgb(0, 255, 0)},    {"Gelb", zvcolor::fromRgb(255, 255, 0)},
    {"Blau", zvcolor::fromRgb(0, 0, 255)},        {"Fuchsia", zvcolor::fromRgb(255, 0, 255)},
    {"Aquamarin", zvcolor::fromRgb(0, 255, 255)}, {"Weiß", zvcolor::fromRgb(255, 255, 255)},
};
constexpr int SwatchSize = 12;

// The chooser's own sample line; Qt gives it this name.
constexpr char SampleName[] = "qt_fontDialog_sampleEdit";

// The font in whole points at the resolution the ruler draws with, as the chooser lists sizes.
int pointsAt(const TFont &font)
{
    const int pixels = font.toQFont().pixelSize();
    return std::max(1, int(std::lround(pixels * 72.0 / font.pixelsPerInch())));
}

// What the user chose: only what they changed is taken. The chooser's round trip through point
// sizes and its own family names would change a font the user left alone.
TFont chosenFont(const TFont &before, const QFont &offered, const QFont &chosen)
{
    TFont result = before;
    result.assignQFont(chosen);
    if (chosen.family() == offered.family())
        result.setName(before.name());
    if (chosen.pointSizeF() == offered.pointSizeF() && chosen.pixelSize() == offered.pixelSize())
        result.setHeight(before.height());
    if (chosen.bold() == offered.bold() && chosen.italic() == offered.italic() &&
        chosen.underline() == offered.underline() && chosen.strikeOut() == offered.strikeOut())
        result.setStyle(before.style());
    return result;
}

// Return and Enter that reach the chooser unhandled (from its size and name fields) confirm
// the whole dialog.
class ReturnConfirms : public QObject
{
public:
    explicit ReturnConfirms(QDialog *dialog) : m_dialog(dialog) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                modifiers == Qt::NoModifier) {
                m_dialog->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog *m_dialog;
};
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
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QFontDialog::tr("Select Font"));

    // A stored family that fontconfig resolves to another face ("Arial" where Liberation Sans
    // stands in) is not in the chooser's list: offer the face that is drawn. Its size in the
    // points of the desktop's resolution, which Qt need not share with the ruler.
    const QFont drawn = m_font.toQFont();
    QFont shown = drawn;
    shown.setFamily(QFontInfo(drawn).family());
    shown.setPointSize(pointsAt(m_font));
    auto *chooser = new QFontDialog(shown, &dialog);
    chooser->setObjectName(QStringLiteral("FontChooser"));
    chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    chooser->setWindowFlags(Qt::Widget);
    // The chooser is a dialog of its own and would close only itself on Return in its lists or
    // on Escape; whatever closes it closes the whole dialog, and Return anywhere in it confirms.
    QObject::connect(chooser, &QDialog::accepted, &dialog, &QDialog::accept);
    QObject::connect(chooser, &QDialog::rejected, &dialog, &QDialog::reject);
    ReturnConfirms returnConfirms(&dialog);
    chooser->installEventFilter(&returnConfirms);
    const QFont offered = chooser->currentFont();

    // The sample shows what the ruler will draw: the font that OK would take, in its pixels.
    // The chooser's own sample turns points into pixels at Qt's idea of the screen.
    QFont chosen = offered;
    QFont preview;
    auto *sample = chooser->findChild<QLineEdit *>(QLatin1String(SampleName));
    const auto showPreview = [&] {
        preview = chosenFont(m_font, offered, chosen).toQFont();
        if (sample)
            sample->setFont(preview);
    };
    QObject::connect(chooser, &QFontDialog::currentFontChanged, &dialog, [&](const QFont &font) {
        // The chooser reports the sample's font as its own when it closes.
        if (font == preview)
            return;
        chosen = font;
        showPreview();
    });
    showPreview();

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
        if (TextColors[i].color == m_font.color())
            current = i;
    }
    if (current < 0) {
        // A colour outside the list stays choosable as it is.
        QPixmap swatch(SwatchSize, SwatchSize);
        swatch.fill(zvcolor::toQColor(m_font.color()));
        colors->addItem(QIcon(swatch), QStringLiteral("Benutzerdefiniert"), int(m_font.color()));
        current = colors->count() - 1;
    }
    colors->setCurrentIndex(current);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Return on the colour choice confirms as well.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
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
    TFont result = chosenFont(m_font, offered, chosen);
    result.setColor(TColor(colors->currentData().toInt()));
    m_font = result;
    return true;
}
