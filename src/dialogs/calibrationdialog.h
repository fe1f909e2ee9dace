// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/calibrationbar.h"
#include "measure/calibration.h"
#include "measure/resolutionsource.h"

#include <optional>
#include <QDialog>
#include <QMargins>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Kalibrieren...": matches a bar to a bank card or a stretch of a ruler, or takes the
// diagonal typed in or the size the monitor reports, and shows the resolution that results.
// OK hands back the calibration, or none for the desktop's resolution ("Zurücksetzen").
// The dialog stands wholly on the monitor it calibrates and keeps its size while it is open.
class CalibrationDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DefaultCentimetres = 10;
    static constexpr int DefaultInches = 4;
    // Kept free between the dialog and the monitor's edges, for the window's frame; at 96 ppi.
    static constexpr int MonitorMargin = 24;

    CalibrationDialog(const Monitor &monitor, double logicalPixelsPerInch,
                      std::optional<double> calibration, QWidget *parent = nullptr);

    // The resolution OK applies: a diagonal typed in, otherwise the bar's.
    double pixelsPerInch() const { return m_diagonal.value_or(m_pixelsPerInch); }
    std::optional<double> calibration() const;
    // The stretch the bar stands for, in inches.
    double referenceInches() const;

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    // Where the resolution the bar shows comes from.
    enum class Source : quint8 { Desktop, Stored, Bar, ReportedSize };

    int scaled(int length96) const;
    QLabel *monitorLabel(int width);
    void setAccessibleTexts();
    void placeOnMonitor();
    QMargins frameMarginsNow() const;
    zvcalib::Reference reference() const;
    void setUpLength(zvcalib::Reference reference);
    void offerFittingLengths();
    void setPixelsPerInch(double pixelsPerInch, Source source);
    void showValues();
    void showResult();
    void VorlageChange();
    void BalkenChange(int length);
    void DiagonaleChange(const QString &text);
    void MonitorClick();
    void ZuruecksetzenClick();

    Monitor m_monitor;
    double m_logical;
    int m_designPixelsPerInch;
    double m_pixelsPerInch;
    Source m_source;
    // The resolution of a diagonal typed in and not yet replaced by another choice.
    std::optional<double> m_diagonal;
    QMargins m_placedWith;

    QComboBox *Vorlage;
    QSpinBox *Laenge;
    CalibrationBar *Balken;
    QLabel *Hinweis;
    QLineEdit *Diagonale;
    QLabel *DiagonaleErgebnis;
    QPushButton *MonitorGroesse;
    QPushButton *Zuruecksetzen;
    QLabel *Ergebnis;
    QDialogButtonBox *Buttons;
};
