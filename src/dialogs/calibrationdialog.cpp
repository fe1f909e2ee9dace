// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/calibrationdialog.h"

#include "platform/accessible.h"

#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
struct BarKey
{
    int key;
    int step;
};
// Shift makes each step ten times as long.
constexpr BarKey BarKeys[] = {{Qt::Key_Right, 1}, {Qt::Key_Left, -1}};
constexpr int ShiftFactor = 10;

constexpr double MinDiagonal = 1.0;
constexpr double MaxDiagonal = 300.0;

QString centimetres(double millimetres)
{
    return QLocale(QLocale::German).toString(millimetres, 'f', 0);
}
} // namespace

CalibrationBar::CalibrationBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Balken"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CalibrationBar::setLength(int length)
{
    length = std::clamp(length, MinLength, MaxLength);
    if (length == m_length)
        return;
    m_length = length;
    updateGeometry();
    update();
}

void CalibrationBar::edit(int length)
{
    length = std::clamp(length, MinLength, MaxLength);
    if (length == m_length)
        return;
    setLength(length);
    Q_EMIT lengthEdited(m_length);
}

QSize CalibrationBar::sizeHint() const
{
    return QSize(m_length + 2 * Margin, Thickness);
}

void CalibrationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    const QRect bar(Margin, 6, m_length, Thickness - 12);
    p.fillRect(bar, QColor(255, 255, 128));
    // Both ends as one-pixel lines exactly where the bar starts and ends.
    p.fillRect(QRect(Margin, 0, 1, Thickness), Qt::black);
    p.fillRect(QRect(endX() - 1, 0, 1, Thickness), Qt::black);
    p.fillRect(QRect(Margin, Thickness / 2, m_length, 1), Qt::black);
    if (hasFocus()) {
        p.setPen(QPen(palette().highlight(), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CalibrationBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = event->position().toPoint().x();
    m_grab = std::abs(x - endX()) <= GrabDistance ? x - endX() : 0;
    edit(x - *m_grab - Margin);
}

void CalibrationBar::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (m_grab && event->buttons().testFlag(Qt::LeftButton))
        edit(x - *m_grab - Margin);
    setCursor(m_grab || std::abs(x - endX()) <= GrabDistance ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CalibrationBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_grab.reset();
}

void CalibrationBar::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    for (const BarKey &k : BarKeys) {
        if (event->key() == k.key && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            edit(m_length + k.step * (mods == Qt::ShiftModifier ? ShiftFactor : 1));
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

TFormKalibrieren::TFormKalibrieren(const Monitor &monitor, double logicalPixelsPerInch,
                                   std::optional<double> calibration, QWidget *parent)
    : QDialog(parent), m_monitor(monitor), m_logical(logicalPixelsPerInch),
      m_pixelsPerInch(calibration.value_or(logicalPixelsPerInch)),
      m_calibrated(calibration.has_value())
{
    setObjectName(QStringLiteral("FormKalibrieren"));
    setWindowTitle(QStringLiteral("Kalibrieren"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    const QLocale german(QLocale::German);

    const QString name = monitor.id.name.isEmpty() ? QStringLiteral("ohne Namen") : monitor.id.name;
    auto *monitorLabel = new QLabel(QStringLiteral("Monitor: %1, %2 x %3 Pixel")
                                        .arg(name)
                                        .arg(monitor.id.pixels.width())
                                        .arg(monitor.id.pixels.height()),
                                    this);
    auto *hint = new QLabel(
        QStringLiteral("Den Gegenstand an den Bildschirm halten und das rechte Ende des Balkens "
                       "ziehen, bis beide gleich lang sind. Pfeiltasten: 1 Pixel, mit Umschalt: "
                       "10 Pixel."),
        this);
    hint->setWordWrap(true);

    Vorlage = new QComboBox(this);
    Vorlage->setObjectName(QStringLiteral("Vorlage"));
    Vorlage->addItem(QStringLiteral("Bankkarte (85,60 mm breit)"),
                     int(zvcalib::Reference::BankCard));
    Vorlage->addItem(QStringLiteral("Lineal in Zentimetern"),
                     int(zvcalib::Reference::RulerCentimetres));
    Vorlage->addItem(QStringLiteral("Lineal in Zoll"), int(zvcalib::Reference::RulerInches));
    Laenge = new QSpinBox(this);
    Laenge->setObjectName(QStringLiteral("Laenge"));
    auto *vorlageRow = new QHBoxLayout;
    auto *vorlageLabel = new QLabel(QStringLiteral("&Vergleichen mit:"), this);
    vorlageLabel->setBuddy(Vorlage);
    vorlageRow->addWidget(vorlageLabel);
    vorlageRow->addWidget(Vorlage);
    vorlageRow->addWidget(Laenge);
    vorlageRow->addStretch();

    Balken = new CalibrationBar(this);

    Diagonale = new QDoubleSpinBox(this);
    Diagonale->setObjectName(QStringLiteral("Diagonale"));
    Diagonale->setLocale(german);
    Diagonale->setDecimals(1);
    Diagonale->setRange(MinDiagonal, MaxDiagonal);
    Diagonale->setSuffix(QStringLiteral(" Zoll"));
    DiagonaleUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    DiagonaleUebernehmen->setObjectName(QStringLiteral("DiagonaleUebernehmen"));
    DiagonaleUebernehmen->setAutoDefault(false);

    MonitorGroesse = new QPushButton(this);
    MonitorGroesse->setObjectName(QStringLiteral("MonitorGroesse"));
    MonitorGroesse->setAutoDefault(false);
    const bool reported = zvcalib::fromPhysicalSize(monitor.id.pixels, monitor.physicalSize) > 0.0;
    MonitorGroesse->setText(reported ? QStringLiteral("Grösse vom Monitor: %1 x %2 mm")
                                           .arg(centimetres(monitor.physicalSize.width()))
                                           .arg(centimetres(monitor.physicalSize.height()))
                                     : QStringLiteral("Der Monitor meldet keine Grösse"));
    MonitorGroesse->setEnabled(reported);
    Zuruecksetzen = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    Zuruecksetzen->setObjectName(QStringLiteral("Zuruecksetzen"));
    Zuruecksetzen->setAutoDefault(false);

    auto *grid = new QGridLayout;
    auto *diagonaleLabel = new QLabel(QStringLiteral("&Diagonale:"), this);
    diagonaleLabel->setBuddy(Diagonale);
    grid->addWidget(diagonaleLabel, 0, 0);
    grid->addWidget(Diagonale, 0, 1);
    grid->addWidget(DiagonaleUebernehmen, 0, 2);
    grid->addWidget(MonitorGroesse, 1, 0, 1, 3);
    grid->addWidget(Zuruecksetzen, 2, 0, 1, 3);
    grid->setColumnStretch(3, 1);

    Ergebnis = new QLabel(this);
    Ergebnis->setObjectName(QStringLiteral("Ergebnis"));

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The dialog grows and shrinks with the bar.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(monitorLabel);
    layout->addWidget(hint);
    layout->addLayout(vorlageRow);
    layout->addWidget(Balken);
    layout->addLayout(grid);
    layout->addWidget(Ergebnis);
    layout->addWidget(Buttons);
    // The hint wraps within the width the rest needs, not at its own whim.
    hint->setMinimumWidth(360);

    connect(Vorlage, &QComboBox::currentIndexChanged, this, &TFormKalibrieren::VorlageChange);
    connect(Laenge, &QSpinBox::valueChanged, this, [this] { showValues(); });
    connect(Balken, &CalibrationBar::lengthEdited, this, &TFormKalibrieren::BalkenChange);
    connect(DiagonaleUebernehmen, &QPushButton::clicked, this, &TFormKalibrieren::DiagonaleClick);
    // Return in the field takes the diagonal before OK closes the dialog.
    connect(Diagonale, &QDoubleSpinBox::editingFinished, this, &TFormKalibrieren::DiagonaleClick);
    connect(MonitorGroesse, &QPushButton::clicked, this, &TFormKalibrieren::MonitorClick);
    connect(Zuruecksetzen, &QPushButton::clicked, this, &TFormKalibrieren::ZuruecksetzenClick);

    setAccessibleTexts();
    VorlageChange();
    Balken->setFocus();
}

void TFormKalibrieren::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "Kalibrieren", "Passt den Maßstab an die wirkliche Größe auf diesem Monitor an"},
        {Vorlage, "Vergleichen mit", "Der Gegenstand, an dem der Balken gemessen wird"},
        {Laenge, "Länge der Vorlage",
         "Wie viele Zentimeter oder Zoll des Lineals der Balken zeigt"},
        {Balken, "Balken",
         "Sein rechtes Ende wird gezogen, bis er so lang ist wie der Gegenstand. Pfeiltasten: "
         "1 Pixel, mit Umschalt: 10 Pixel"},
        {Diagonale, "Diagonale", "Die Diagonale des Monitors in Zoll"},
        {DiagonaleUebernehmen, "Diagonale übernehmen", "Berechnet die Auflösung aus der Diagonale"},
        {MonitorGroesse, "Grösse vom Monitor", "Berechnet die Auflösung aus der gemeldeten Grösse"},
        {Zuruecksetzen, "Zurücksetzen", "Nimmt wieder die Auflösung des Desktops"},
        {Ergebnis, "Auflösung", "Die Auflösung, mit der das Lineal misst"},
    });
}

std::optional<double> TFormKalibrieren::calibration() const
{
    if (!m_calibrated)
        return std::nullopt;
    return zvcalib::normalized(m_pixelsPerInch);
}

double TFormKalibrieren::referenceInches() const
{
    return zvcalib::referenceInches(zvcalib::Reference(Vorlage->currentData().toInt()),
                                    Laenge->value());
}

void TFormKalibrieren::setPixelsPerInch(double pixelsPerInch, bool calibrated)
{
    if (!(pixelsPerInch > 0.0))
        return;
    m_pixelsPerInch =
        std::clamp(pixelsPerInch, zvcalib::MinPixelsPerInch, zvcalib::MaxPixelsPerInch);
    m_calibrated = calibrated;
    showValues();
}

void TFormKalibrieren::showValues()
{
    Balken->setLength(zvcalib::lengthInPixels(m_pixelsPerInch, referenceInches()));
    {
        const QSignalBlocker block(Diagonale);
        const QSize px = m_monitor.id.pixels;
        Diagonale->setValue(std::hypot(double(px.width()), double(px.height())) / m_pixelsPerInch);
        m_diagonalShown = Diagonale->value();
    }
    QString text = QStringLiteral("Auflösung: %1 Pixel pro Zoll")
                       .arg(zvcalib::formatPixelsPerInch(m_pixelsPerInch));
    if (!m_calibrated)
        text += QStringLiteral(" (vom Desktop)");
    Ergebnis->setText(text);
}

void TFormKalibrieren::VorlageChange()
{
    const auto reference = zvcalib::Reference(Vorlage->currentData().toInt());
    {
        const QSignalBlocker block(Laenge);
        Laenge->setVisible(reference != zvcalib::Reference::BankCard);
        if (reference == zvcalib::Reference::RulerInches) {
            Laenge->setRange(1, 12);
            Laenge->setSuffix(QStringLiteral(" Zoll"));
            Laenge->setValue(DefaultInches);
        } else {
            Laenge->setRange(1, 30);
            Laenge->setSuffix(QStringLiteral(" cm"));
            Laenge->setValue(DefaultCentimetres);
        }
    }
    showValues();
}

void TFormKalibrieren::BalkenChange(int length)
{
    setPixelsPerInch(zvcalib::fromLength(length, referenceInches()), true);
}

void TFormKalibrieren::DiagonaleClick()
{
    // Leaving the field untouched keeps what the bar gave.
    if (Diagonale->value() == m_diagonalShown)
        return;
    setPixelsPerInch(zvcalib::fromDiagonal(m_monitor.id.pixels, Diagonale->value()), true);
}

void TFormKalibrieren::MonitorClick()
{
    setPixelsPerInch(zvcalib::fromPhysicalSize(m_monitor.id.pixels, m_monitor.physicalSize), true);
}

void TFormKalibrieren::ZuruecksetzenClick()
{
    setPixelsPerInch(m_logical, false);
}
