// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/calibration.h"
#include "measure/resolutionsource.h"

#include <optional>
#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The bar whose length the user matches against an object held to the glass. Its end follows
// the mouse; the arrow keys lengthen and shorten it by 1 pixel, with Shift by 10.
class CalibrationBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Margin = 12; // before the bar's start and after its end
    static constexpr int Thickness = 36;
    static constexpr int MinLength = 20;
    static constexpr int MaxLength = 8000;
    // How close to the end a press grabs the end instead of putting it under the pointer.
    static constexpr int GrabDistance = 8;

    explicit CalibrationBar(QWidget *parent = nullptr);

    int length() const { return m_length; }
    // Sets the length the resolution gives; no signal.
    void setLength(int length);
    int endX() const { return Margin + m_length; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user changed the length.
    void lengthEdited(int length);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void edit(int length);

    int m_length = 100;
    std::optional<int> m_grab; // pointer minus end while the end is dragged
};

// "Kalibrieren...": matches a bar to a bank card or a stretch of a ruler, or takes the
// diagonal typed in or the size the monitor reports, and shows the resolution that results.
// OK hands back the calibration, or none for the desktop's resolution ("Zurücksetzen").
class TFormKalibrieren : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DefaultCentimetres = 10;
    static constexpr int DefaultInches = 4;

    TFormKalibrieren(const Monitor &monitor, double logicalPixelsPerInch,
                     std::optional<double> calibration, QWidget *parent = nullptr);

    double pixelsPerInch() const { return m_pixelsPerInch; }
    std::optional<double> calibration() const;
    // The stretch the bar stands for, in inches.
    double referenceInches() const;

private:
    void setAccessibleTexts();
    void setPixelsPerInch(double pixelsPerInch, bool calibrated);
    void showValues();
    void VorlageChange();
    void BalkenChange(int length);
    void DiagonaleClick();
    void MonitorClick();
    void ZuruecksetzenClick();

    Monitor m_monitor;
    double m_logical;
    double m_pixelsPerInch;
    bool m_calibrated;
    double m_diagonalShown = 0.0;

    QComboBox *Vorlage;
    QSpinBox *Laenge;
    CalibrationBar *Balken;
    QDoubleSpinBox *Diagonale;
    QPushButton *DiagonaleUebernehmen;
    QPushButton *MonitorGroesse;
    QPushButton *Zuruecksetzen;
    QLabel *Ergebnis;
    QDialogButtonBox *Buttons;
};
