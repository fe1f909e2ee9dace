// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/calibrationdialog.h"

#include "platform/accessible.h"
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

namespace {
// Lets the user find a monitor's true resolution by matching a bar to a bank card or ruler, by
// typing the diagonal or by taking the size the monitor reports. Bar and buttons go through
// setPixelsPerInch(), which stores the value with its source, drops a typed diagonal and has
// showValues() refresh the fitting lengths, ticks, bar and result line. A typed diagonal is kept
// apart and takes precedence in calibration() while it is valid, without moving the bar.
// Programmatic changes to the input fields block their signals, so that one user action causes one
// refresh. The constructor fixes the window's size and centres it on the monitor.
constexpr double MinDiagonal = 1.0;
constexpr double MaxDiagonal = 300.0;
constexpr char DiagonalExample[] = "z. B. 23,8";

// Lengths at 96 pixels per inch.
constexpr int LayoutMargin = 11;
constexpr int LayoutSpacing = 6;
constexpr int FieldPadding = 16; // the diagonal's field around its example: frame and cursor

// Rounds to whole millimetres, so 527.4 is shown as 527.
QString millimetres(double value)
{
    return QLocale(QLocale::German).toString(value, 'f', 0);
}

// The entry's data carries the enum value, so the kind of reference does not depend on the entry's
// position.
zvcalib::Reference referenceAt(const QComboBox *box, int index)
{
    return zvcalib::Reference(box->itemData(index).toInt());
}

// A typed length beyond the range stops at its end. Qt's spin box refuses the keystroke that
// leaves the range instead, which turns 30 into 3 where the largest is 22.
class LengthSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // With a maximum of 22, typing "30 cm" is invalid for Qt; the text becomes "22 cm", the cursor
    // goes behind the 22 and the input counts as acceptable. Text that is no number, and numbers
    // not above the maximum, keep Qt's verdict.
    QValidator::State validate(QString &input, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(input, pos);
        const std::optional<qlonglong> typed = number(input);
        // More digits cannot bring a number above the range back into it: stop it there now.
        if (state != QValidator::Invalid || !typed || *typed <= maximum())
            return state;
        input = prefix() + textFromValue(maximum()) + suffix();
        pos = int(input.size() - suffix().size());
        return QValidator::Acceptable;
    }

    // One below the range is taken up to it when the field is left (more digits could still
    // have brought it in).
    void fixup(QString &input) const override
    {
        // With a minimum of 1, a "0 cm" left in the field becomes "1 cm". Anything else is left to
        // Qt.
        const std::optional<qlonglong> typed = number(input);
        if (typed && *typed < minimum())
            input = prefix() + textFromValue(minimum()) + suffix();
        else
            QSpinBox::fixup(input);
    }

private:
    // Reads the number between prefix and suffix: "12 cm" gives 12. Empty or other text gives no
    // value. The wide type lets an entry too large for an int still be compared with the maximum.
    std::optional<qlonglong> number(QString text) const
    {
        if (text.startsWith(prefix()))
            text.remove(0, prefix().size());
        if (text.endsWith(suffix()))
            text.chop(suffix().size());
        bool ok = false;
        const qlonglong value = locale().toLongLong(text.trimmed(), &ok);
        return ok ? std::optional<qlonglong>(value) : std::nullopt;
    }
};

// The card gets the centimetres' limit as well; its length field is hidden, but setUpLength()
// still needs a range for it.
int naturalMaximum(zvcalib::Reference reference)
{
    return reference == zvcalib::Reference::RulerInches ? zvcalib::MaxInches
                                                        : zvcalib::MaxCentimetres;
}

// Some styles make the text field of a combo box narrower than its size hint allows for at
// high resolutions, which cuts the longest entry: the box grows by what is missing.
void fitEntries(QComboBox *box)
{
    // The style is asked about the box at its size hint, since the layout has not yet given it a
    // real size.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.rect = QRect(QPoint(), box->sizeHint());
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    // The label is drawn one pixel inside the field on either side.
    const int missing = widest + 2 - field.width();
    // Widened by the shortfall alone: a field of 180 pixels for a text of 190 lacks 190 + 2 - 180
    // = 12.
    if (missing > 0)
        box->setMinimumWidth(option.rect.width() + missing);
}
} // namespace

// A logical resolution outside 1 to 10000, or one that is not a number, fails the comparisons, and
// the dialog is then laid out for the design resolution. That rounded figure serves layout only;
// measuring starts from the stored calibration or the unrounded logical value.
CalibrationDialog::CalibrationDialog(const Monitor &monitor, double logicalPixelsPerInch,
                                     std::optional<double> calibration, QWidget *parent)
    : QDialog(parent), m_monitor(monitor), m_logical(logicalPixelsPerInch),
      m_designPixelsPerInch(logicalPixelsPerInch >= 1.0 && logicalPixelsPerInch < 10000.0
                                ? int(std::lround(logicalPixelsPerInch))
                                : zvscreen::DesignPixelsPerInch),
      m_pixelsPerInch(calibration.value_or(logicalPixelsPerInch)),
      m_source(calibration ? Source::Stored : Source::Desktop)
{
    setObjectName(QStringLiteral("FormKalibrieren"));
    setWindowTitle(QStringLiteral("Kalibrieren"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Sized for the desktop the ruler measures on, whichever screen Qt takes the dialog for.
    QFont dialogFont = font();
    // A point is 1/72 inch, so 9 points become 12 pixels at 96 pixels per inch and 18 at 144. A
    // font already set in pixels reports a negative point size and is kept.
    if (dialogFont.pointSizeF() > 0.0)
        dialogFont.setPixelSize(
            std::max(1, int(std::lround(dialogFont.pointSizeF() * m_designPixelsPerInch / 72.0))));
    // Set before any child is created: the children inherit it, and several widths and heights
    // below are measured from their font metrics.
    setFont(dialogFont);

    // As wide as the monitor allows, so that every length that fits on it fits on the bar.
    const int width = std::max(m_monitor.geometry.width() - 2 * scaled(MonitorMargin),
                               scaled(CalibrationBar::Margin) * 4);
    const int margin = scaled(LayoutMargin);
    // The room between the layout's margins, given to the bar as its fixed width and to the
    // monitor's label as its limit.
    const int inner = width - 2 * margin;

    auto *hint = new QLabel(
        QStringLiteral("Den Gegenstand an den Bildschirm halten und das rechte Ende des Balkens "
                       "ziehen, bis beide gleich lang sind. Pfeiltasten: 1 Pixel, mit Umschalt: "
                       "10 Pixel."),
        this);
    hint->setObjectName(QStringLiteral("Anleitung"));
    hint->setWordWrap(true);

    Vorlage = new QComboBox(this);
    Vorlage->setObjectName(QStringLiteral("Vorlage"));
    // The card has to stay the first entry: offerFittingLengths() takes a first fitting index
    // other than 0 to mean that the card does not fit.
    Vorlage->addItem(QStringLiteral("Bankkarte (85,60 mm breit)"),
                     int(zvcalib::Reference::BankCard));
    Vorlage->addItem(QStringLiteral("Lineal in Zentimetern"),
                     int(zvcalib::Reference::RulerCentimetres));
    Vorlage->addItem(QStringLiteral("Lineal in Zoll"), int(zvcalib::Reference::RulerInches));
    // Only after all entries are in, since it measures the longest of them.
    fitEntries(Vorlage);
    Laenge = new LengthSpinBox(this);
    Laenge->setObjectName(QStringLiteral("Laenge"));
    // Hidden for the card, it keeps its room: the row and the bar below it stay where they are.
    QSizePolicy keepRoom = Laenge->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Laenge->setSizePolicy(keepRoom);
    auto *vorlageRow = new QHBoxLayout;
    auto *vorlageLabel = new QLabel(QStringLiteral("&Vergleichen mit:"), this);
    vorlageLabel->setBuddy(Vorlage);
    vorlageRow->addWidget(vorlageLabel);
    vorlageRow->addWidget(Vorlage);
    vorlageRow->addWidget(Laenge);
    vorlageRow->addStretch();

    Balken = new CalibrationBar(m_designPixelsPerInch, inner, this);
    Hinweis = new QLabel(this);
    Hinweis->setObjectName(QStringLiteral("Hinweis"));
    Hinweis->setTextFormat(Qt::PlainText);
    // One line, there or not, so that nothing below it moves.
    Hinweis->setFixedHeight(Hinweis->fontMetrics().height());

    Diagonale = new QLineEdit(this);
    Diagonale->setObjectName(QStringLiteral("Diagonale"));
    Diagonale->setPlaceholderText(QString::fromLatin1(DiagonalExample));
    Diagonale->setMaxLength(8);
    Diagonale->setFixedWidth(
        Diagonale->fontMetrics().horizontalAdvance(QString::fromLatin1(DiagonalExample)) +
        scaled(FieldPadding));
    auto *diagonaleLabel = new QLabel(QStringLiteral("&Diagonale:"), this);
    diagonaleLabel->setBuddy(Diagonale);
    DiagonaleErgebnis = new QLabel(this);
    DiagonaleErgebnis->setObjectName(QStringLiteral("DiagonaleErgebnis"));
    DiagonaleErgebnis->setTextFormat(Qt::PlainText);
    auto *diagonaleRow = new QHBoxLayout;
    diagonaleRow->addWidget(diagonaleLabel);
    diagonaleRow->addWidget(Diagonale);
    diagonaleRow->addWidget(new QLabel(QStringLiteral("Zoll"), this));
    diagonaleRow->addSpacing(scaled(LayoutSpacing));
    diagonaleRow->addWidget(DiagonaleErgebnis, 1);

    MonitorGroesse = new QPushButton(this);
    MonitorGroesse->setObjectName(QStringLiteral("MonitorGroesse"));
    // Otherwise Enter would press this button while it has the focus, instead of OK.
    MonitorGroesse->setAutoDefault(false);
    // A result of 0 means that the reported size is of no use; the button then says so and stays
    // disabled.
    const bool reported = zvcalib::fromPhysicalSize(monitor.id.pixels, monitor.physicalSize) > 0.0;
    MonitorGroesse->setText(reported ? QStringLiteral("Grösse vom Monitor: %1 x %2 mm")
                                           .arg(millimetres(monitor.physicalSize.width()))
                                           .arg(millimetres(monitor.physicalSize.height()))
                                     : QStringLiteral("Der Monitor meldet keine Grösse"));
    MonitorGroesse->setEnabled(reported);
    Zuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    Zuruecksetzen->setObjectName(QStringLiteral("Zuruecksetzen"));
    Zuruecksetzen->setAutoDefault(false);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(MonitorGroesse);
    buttonRow->addWidget(Zuruecksetzen);
    buttonRow->addStretch();

    Ergebnis = new QLabel(this);
    Ergebnis->setObjectName(QStringLiteral("Ergebnis"));
    Ergebnis->setTextFormat(Qt::PlainText);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(scaled(LayoutSpacing));
    layout->addWidget(monitorLabel(inner));
    layout->addWidget(hint);
    layout->addLayout(vorlageRow);
    layout->addWidget(Balken);
    layout->addWidget(Hinweis);
    layout->addLayout(diagonaleRow);
    layout->addLayout(buttonRow);
    layout->addWidget(Ergebnis);
    layout->addWidget(Buttons);

    // Connected only now: adding the first entry already changes the current index, and the slots
    // use widgets that did not exist at that point.
    connect(Vorlage, &QComboBox::currentIndexChanged, this, &CalibrationDialog::VorlageChange);
    // A new number on the ruler leaves the resolution as it is; the bar changes its length to
    // match.
    connect(Laenge, &QSpinBox::valueChanged, this, [this] { showValues(); });
    connect(Balken, &CalibrationBar::lengthEdited, this, &CalibrationDialog::BalkenChange);
    connect(Diagonale, &QLineEdit::textChanged, this, &CalibrationDialog::DiagonaleChange);
    connect(MonitorGroesse, &QPushButton::clicked, this, &CalibrationDialog::MonitorClick);
    connect(Zuruecksetzen, &QPushButton::clicked, this, &CalibrationDialog::ZuruecksetzenClick);

    // Needs all the widgets created above, as it reads their pointers.
    setAccessibleTexts();
    // Called by hand because the first entry was chosen before the connections. It fills the
    // length field, ticks, bar and result before the height is measured.
    VorlageChange();
    Balken->setFocus();

    // One size while the dialog is open: texts and lengths change, the window does not.
    setFixedWidth(width);
    // The instructions wrap, so the height depends on the width. Without a height for that width,
    // the size hint serves.
    const int height = heightForWidth(width);
    setFixedHeight(height > 0 ? height : sizeHint().height());
    placeOnMonitor();
}

int CalibrationDialog::scaled(int length96) const
{
    // Follows the desktop's resolution and not the calibrated one, so the layout stays put while
    // the user calibrates.
    return zvscreen::scaledLength(length96, m_designPixelsPerInch);
}

QLabel *CalibrationDialog::monitorLabel(int width)
{
    // Runs of spaces and line breaks in the name become single spaces; a name of nothing else
    // counts as empty.
    const QString name = m_monitor.id.name.simplified();
    const QString prefix = QStringLiteral("Monitor: ");
    const QString suffix = QStringLiteral(", %1 x %2 Pixel")
                               .arg(m_monitor.id.pixels.width())
                               .arg(m_monitor.id.pixels.height());
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("Monitor"));
    label->setTextFormat(Qt::PlainText);
    const QFontMetrics metrics = label->fontMetrics();
    // What the fixed texts leave over is for the name, so the pixel counts behind it are not the
    // part that gets cut.
    const int room = width - metrics.horizontalAdvance(prefix + suffix);
    // A long name is shortened in its middle, where names of one maker differ least.
    const QString shown = name.isEmpty() ? QStringLiteral("ohne Namen")
                                         : metrics.elidedText(name, Qt::ElideMiddle, room);
    label->setText(prefix + shown + suffix);
    // The full name remains readable as a tooltip once it has been shortened.
    if (shown != name && !name.isEmpty())
        label->setToolTip(name);
    return label;
}

void CalibrationDialog::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "Kalibrieren", "Passt den Maßstab an die wirkliche Größe auf diesem Monitor an"},
        {Vorlage, "Vergleichen mit", "Der Gegenstand, an dem der Balken gemessen wird"},
        {Laenge, "Länge der Vorlage",
         "Wie viele Zentimeter oder Zoll des Lineals der Balken zeigt"},
        {Balken, "Balken",
         "Sein rechtes Ende wird gezogen, bis er so lang ist wie der Gegenstand. Pfeiltasten: "
         "1 Pixel, mit Umschalt: 10 Pixel"},
        {Hinweis, "Hinweis", "Welche Längen nicht auf diesen Monitor passen"},
        {Diagonale, "Diagonale",
         "Die Diagonale des Monitors in Zoll; OK nimmt die Auflösung, die sie ergibt"},
        {DiagonaleErgebnis, "Auflösung aus der Diagonale",
         "Die Auflösung, die die Diagonale ergibt"},
        {MonitorGroesse, "Grösse vom Monitor", "Berechnet die Auflösung aus der gemeldeten Grösse"},
        {Zuruecksetzen, "Zurücksetzen", "Nimmt wieder die Auflösung des Desktops"},
        {Ergebnis, "Auflösung", "Die Auflösung, mit der das Lineal misst"},
    });
}

// Before the window manager has framed the window both rectangles are equal and the margins are 0.
// Comparing them with m_placedWith shows when a frame has arrived.
QMargins CalibrationDialog::frameMarginsNow() const
{
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    return {client.left() - outer.left(), client.top() - outer.top(),
            outer.right() - client.right(), outer.bottom() - client.bottom()};
}

void CalibrationDialog::placeOnMonitor()
{
    // Recorded before move(), whose move event compares against it; with the old margins still
    // stored, that event would place the dialog again.
    m_placedWith = frameMarginsNow();
    const QRect area = m_monitor.geometry;
    QRect outer(QPoint(0, 0), size().grownBy(m_placedWith));
    outer.moveCenter(area.center());
    // Larger than the monitor, the frame's corner and title still stand on it.
    outer.moveLeft(std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
    // The inner minimum pulls the frame up from the bottom edge, and the outer maximum wins if
    // both cannot be met. A frame 1200 high on a monitor from 0 to 1079 is centred at -60, the
    // minimum gives -120 and the maximum 0.
    outer.moveTop(std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
    // For a window, move() sets the frame's corner and not the client area's, which is why the
    // frame was counted in.
    move(outer.topLeft());
}

void CalibrationDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // A window manager frames the dialog after it was placed: place it again with its frame.
    if (frameMarginsNow() != m_placedWith)
        placeOnMonitor();
}

// No value means the desktop's resolution, without a calibration. A valid diagonal comes first
// because it is not written to m_pixelsPerInch; a stored calibration the user left alone is given
// back, normalized.
std::optional<double> CalibrationDialog::calibration() const
{
    if (m_diagonal)
        return zvcalib::normalized(*m_diagonal);
    if (m_source == Source::Desktop)
        return std::nullopt;
    return zvcalib::normalized(m_pixelsPerInch);
}

zvcalib::Reference CalibrationDialog::reference() const
{
    return referenceAt(Vorlage, Vorlage->currentIndex());
}

double CalibrationDialog::referenceInches() const
{
    return zvcalib::referenceInches(reference(), Laenge->value());
}

void CalibrationDialog::setUpLength(zvcalib::Reference reference)
{
    // Range and value may each emit valueChanged, which would run showValues() with the field half
    // set up.
    const QSignalBlocker block(Laenge);
    Laenge->setVisible(reference != zvcalib::Reference::BankCard);
    const bool inches = reference == zvcalib::Reference::RulerInches;
    // The full range goes in before the value: offerFittingLengths() may have lowered the maximum
    // for the previous reference, and setValue() would be cut to it. The callers lower it again
    // afterwards.
    Laenge->setRange(1, naturalMaximum(reference));
    Laenge->setSuffix(inches ? QStringLiteral(" Zoll") : QStringLiteral(" cm"));
    Laenge->setValue(inches ? DefaultInches : DefaultCentimetres);
}

void CalibrationDialog::offerFittingLengths()
{
    const int room = Balken->maxLength();
    auto *model = qobject_cast<QStandardItemModel *>(Vorlage->model());
    int firstFitting = -1;
    for (int i = 0; i < Vorlage->count(); ++i) {
        const bool fits =
            zvcalib::largestFitting(referenceAt(Vorlage, i), m_pixelsPerInch, room) > 0;
        // A disabled entry cannot be picked by the user, and its tooltip tells why.
        if (model) {
            model->item(i)->setEnabled(fits);
            model->item(i)->setToolTip(fits ? QString()
                                            : QStringLiteral("Passt nicht auf diesen Monitor"));
        }
        if (fits && firstFitting < 0)
            firstFitting = i;
    }
    int largest = zvcalib::largestFitting(reference(), m_pixelsPerInch, room);
    // The chosen reference no longer fits in any length, so the first one that does takes its
    // place. If none fits, the choice stays and the note below reports it.
    if (largest == 0 && firstFitting >= 0) {
        {
            // The signal would run VorlageChange() and through showValues() this method again, in
            // the middle of its work.
            const QSignalBlocker block(Vorlage);
            Vorlage->setCurrentIndex(firstFitting);
        }
        setUpLength(reference());
        largest = zvcalib::largestFitting(reference(), m_pixelsPerInch, room);
    }

    QString note;
    const bool ruler = reference() != zvcalib::Reference::BankCard;
    const QString unit = reference() == zvcalib::Reference::RulerInches ? QStringLiteral("Zoll")
                                                                        : QStringLiteral("cm");
    if (ruler) {
        const QSignalBlocker block(Laenge);
        // Lowering the maximum also lowers a larger value in the field, silently here; the caller
        // reads it afterwards. At least 1 keeps the range from being empty.
        Laenge->setMaximum(std::max(largest, 1));
    }
    // There is room for one line, so the first case that applies wins: nothing of the chosen
    // reference fits, the ruler is cut short, or the card is ruled out while another reference is
    // chosen.
    if (largest == 0)
        note = ruler ? QStringLiteral("Schon 1 %1 passt nicht auf diesen Monitor.").arg(unit)
                     : QStringLiteral("Die Bankkarte passt nicht auf diesen Monitor.");
    else if (ruler && largest < naturalMaximum(reference()))
        note = QStringLiteral("Mehr als %1 %2 passen nicht auf diesen Monitor.")
                   .arg(largest)
                   .arg(unit);
    else if (firstFitting != 0)
        note = QStringLiteral("Die Bankkarte passt nicht auf diesen Monitor.");
    Hinweis->setText(note);
}

void CalibrationDialog::setPixelsPerInch(double pixelsPerInch, Source source)
{
    // Written as a negation so that a value that is not a number is turned away too. Nothing
    // changes then, and a typed diagonal stays.
    if (!(pixelsPerInch > 0.0))
        return;
    m_pixelsPerInch =
        std::clamp(pixelsPerInch, zvcalib::MinPixelsPerInch, zvcalib::MaxPixelsPerInch);
    m_source = source;
    // Another choice replaces a diagonal typed before it.
    m_diagonal.reset();
    {
        // Clearing the field would otherwise run DiagonaleChange(); its result label is therefore
        // cleared by hand below.
        const QSignalBlocker block(Diagonale);
        Diagonale->clear();
    }
    DiagonaleErgebnis->clear();
    showValues();
}

// The order matters: offerFittingLengths() may switch the reference or lower the number, and the
// ticks and the bar must be drawn from what is then set. The bar holds whole pixels within its
// limits, but its silent setLength() does not write that rounding back to m_pixelsPerInch.
void CalibrationDialog::showValues()
{
    offerFittingLengths();
    Balken->setScale(reference(), Laenge->value());
    Balken->setLength(zvcalib::lengthInPixels(m_pixelsPerInch, referenceInches()));
    showResult();
}

void CalibrationDialog::showResult()
{
    QString text = QStringLiteral("Auflösung: %1 Pixel pro Zoll")
                       .arg(zvcalib::formatPixelsPerInch(pixelsPerInch()));
    // The diagonal is asked first because m_source still names the choice made before it. A value
    // from the bar or from a stored calibration gets no addition.
    if (m_diagonal)
        text += QStringLiteral(" (berechnet aus der Diagonale)");
    else if (m_source == Source::Desktop)
        text += QStringLiteral(" (vom Desktop)");
    else if (m_source == Source::ReportedSize)
        text += QStringLiteral(" (berechnet aus der Grösse vom Monitor)");
    Ergebnis->setText(text);
}

void CalibrationDialog::VorlageChange()
{
    setUpLength(reference());
    showValues();
}

void CalibrationDialog::BalkenChange(int length)
{
    // The card's 85.60 mm are about 3.37 inches, so a bar of 337 pixels means about 100 pixels per
    // inch. The refresh that follows sets the bar again from the clamped resolution.
    setPixelsPerInch(zvcalib::fromLength(length, referenceInches()), Source::Bar);
}

// Runs at each change of the text. The previous diagonal is dropped first, so empty or unusable
// text leaves the resolution chosen before it in force.
void CalibrationDialog::DiagonaleChange(const QString &text)
{
    m_diagonal.reset();
    DiagonaleErgebnis->clear();
    QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        // A decimal point is read as the comma it stands for.
        typed.replace(QLatin1Char('.'), QLatin1Char(','));
        QLocale german(QLocale::German);
        german.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double inches = german.toDouble(typed, &ok);
        // The 0 stands for each kind of refusal: no number, a number out of range, or no
        // resolution from the monitor's pixels. On 1920 x 1080 pixels, "23.8" is read as 23,8, and
        // the diagonal of about 2203 pixels gives about 92.6 pixels per inch.
        const double ppi = ok && inches >= MinDiagonal && inches <= MaxDiagonal
                               ? zvcalib::fromDiagonal(m_monitor.id.pixels, inches)
                               : 0.0;
        if (ppi > 0.0) {
            m_diagonal = std::clamp(ppi, zvcalib::MinPixelsPerInch, zvcalib::MaxPixelsPerInch);
            DiagonaleErgebnis->setText(QStringLiteral("ergibt %1 Pixel pro Zoll")
                                           .arg(zvcalib::formatPixelsPerInch(*m_diagonal)));
        } else {
            DiagonaleErgebnis->setText(QStringLiteral("1 bis 300 Zoll"));
        }
    }
    // Only the result line is refreshed: the bar keeps showing m_pixelsPerInch, which a diagonal
    // does not touch.
    showResult();
}

void CalibrationDialog::MonitorClick()
{
    // The same calculation as in the constructor, which enables the button only if it gives a
    // positive result.
    setPixelsPerInch(zvcalib::fromPhysicalSize(m_monitor.id.pixels, m_monitor.physicalSize),
                     Source::ReportedSize);
}

void CalibrationDialog::ZuruecksetzenClick()
{
    // Takes the logical resolution unrounded. With the desktop as source, calibration() then
    // returns no value.
    setPixelsPerInch(m_logical, Source::Desktop);
}
