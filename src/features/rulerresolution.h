// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "measure/calibrationstore.h"
#include "measure/resolutionsource.h"

#include <QObject>

class FormSettings;
class QWidget;
class TzvXYRul;

// The resolution the ruler measures with: the calibration of the monitor that holds the scale's
// origin, where the user made one, else the desktop's logical resolution. It follows monitors
// plugged in and out; the window tells it when the ruler moved. "Kalibrieren..." makes a
// monitor's calibration, kept in [Kalibrierung].
class RulerResolution : public QObject
{
    Q_OBJECT

public:
    RulerResolution(TzvXYRul &ruler, double logicalPixelsPerInch, QObject *parent = nullptr);

    // The monitors' resolutions: tests hand in fixed monitors.
    ResolutionSource &source() { return m_source; }
    CalibrationStore &calibrations() { return m_calibrations; }

    // Gives the ruler the resolution at its origin now.
    void update();
    // The dialog on the monitor the ruler stands on: that is the glass the object is held to.
    void calibrate(QWidget *dialogParent);
    void addSettings(FormSettings &settings);

private:
    TzvXYRul &m_ruler;
    CalibrationStore m_calibrations;
    ResolutionSource m_source;
};
