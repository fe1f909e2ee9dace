// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/rulerresolution.h"

#include "dialogs/calibrationdialog.h"
#include "ruler/zvxyrul.h"
#include "settings/formsettings.h"

#include <QCoreApplication>
#include <QGuiApplication>

// Keeps a ruler's resolution in step with the monitor under its origin, and lets the user
// calibrate that monitor. Constructing it only connects the screen signals, so the ruler gets no
// value from here until update() first runs. m_calibrations has to stay declared before m_source,
// which is constructed from it.
RulerResolution::RulerResolution(TzvXYRul &ruler, double logicalPixelsPerInch, QObject *parent)
    : QObject(parent), m_ruler(ruler), m_source(logicalPixelsPerInch, m_calibrations)
{
    // A monitor plugged in or out may change what the origin stands on.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::screenAdded, this, &RulerResolution::update);
        connect(app, &QGuiApplication::screenRemoved, this, &RulerResolution::update);
    }
}

void RulerResolution::update()
{
    m_ruler.setPixelsPerInch(m_source.resolutionAt(m_ruler.mapToGlobal(QPoint(0, 0))));
}

void RulerResolution::calibrate(QWidget *dialogParent)
{
    const std::optional<Monitor> monitor =
        m_source.monitorWithSizeAt(m_ruler.mapToGlobal(QPoint(0, 0)));
    if (!monitor)
        return;
    CalibrationDialog dialog(*monitor, m_source.logicalPixelsPerInch(),
                             m_calibrations.calibration(monitor->id), dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before update() asks m_source again, so that the ruler gets the new value at once.
    m_calibrations.setCalibration(monitor->id, dialog.calibration());
    update();
}

void RulerResolution::addSettings(FormSettings &settings)
{
    // Both functions capture this, so the object must outlive their use. Restoring fills the store
    // alone; the ruler follows at the next update().
    settings.addSection({[this](IniFileStore &store) { m_calibrations.restore(store); },
                         [this](IniFileStore &store) { m_calibrations.save(store); }});
}
