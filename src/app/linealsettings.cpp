// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linealsettings.h"

#include "app/lineal.h"
#include "app/pixeltools.h"
#include "dialogs/colordialog.h"
#include "measure/messlinie.h"
#include "platform/actions.h"
#include "settings/formsettings.h"

using zvsettings::LinealValues;
using zvsettings::MesslinieValues;

namespace zvlineal {

LinealValues storedValues(const TFormLineal &form)
{
    const TzvXYRul *r = form.ruler();
    return {.vertical = form.item(Command::Vertikal)->checked(),
            .color = r->color(),
            .font = r->rulerFont(),
            .offset = r->offset(),
            .offsetUnit = r->offsetUnit(),
            .positionH = r->positionH(),
            .positionV = r->positionV(),
            .width = r->width(),
            .height = r->height(),
            .units = r->units(),
            .foreground = form.action(Command::Vordergrund)->checked(),
            .customColors = form.colorDialog()->customColors()};
}

void applyStoredValues(TFormLineal &form, const LinealValues &v, const LinealValues &was)
{
    TzvXYRul *r = form.ruler();
    if (v.vertical != was.vertical)
        form.item(Command::Vertikal)->setChecked(v.vertical);
    if (v.color != was.color)
        r->setColor(v.color);
    if (v.font != was.font)
        r->setRulerFont(v.font);
    if (v.offset != was.offset)
        r->setOffset(v.offset);
    if (v.offsetUnit != was.offsetUnit)
        r->setOffsetUnit(v.offsetUnit);
    if (v.positionH != was.positionH)
        r->setPositionH(v.positionH);
    if (v.positionV != was.positionV)
        r->setPositionV(v.positionV);
    // The window's layout fits the ruler to the client area again at once.
    if (v.width != was.width)
        r->setWidthProperty(v.width);
    if (v.height != was.height)
        r->setHeightProperty(v.height);
    if (v.units != was.units)
        r->setUnits(v.units);
    // The check mark only: the window keeps the layer of its design.
    if (v.foreground != was.foreground)
        form.action(Command::Vordergrund)->setChecked(v.foreground);
    if (v.customColors != was.customColors)
        form.colorDialog()->setCustomColors(v.customColors);
}

} // namespace zvlineal

void TFormLineal::restoreSettings(const QString &settingsFile)
{
    m_settings = std::make_unique<FormSettings>(
        settingsFile, this, m_pixelsPerInch,
        PropertyState::Access{[this] { return zvlineal::storedValues(*this); },
                              [this](const LinealValues &values, const LinealValues &was) {
                                  zvlineal::applyStoredValues(*this, values, was);
                              }});
    m_settings->addSection({[this](IniFileStore &store) { m_calibrations.restore(store); },
                            [this](IniFileStore &store) { m_calibrations.save(store); }});
    m_settings->addSection(FormSettings::rowsSection<MesslinieValues>(
        zvsettings::MesslinieSection, zvsettings::MesslinieRows,
        [this] { return MesslinieValues{item(Command::Messlinie)->checked()}; },
        [this](const MesslinieValues &values) {
            if (values.active != item(Command::Messlinie)->checked())
                MesslinieClick();
        }));
    m_pixelTools->addSettings(*m_settings);
    m_settings->restore();
    // The size rule for the restored orientation, before the window is shown: a resize
    // made while the first resize event is delivered would not reach the ruler. The
    // stored width and height of the ruler give way to the window's client area. They
    // make the normal place, which a restored maximised state then covers.
    const Qt::WindowStates restoredState = windowState();
    setWindowState(Qt::WindowNoState);
    FormResize();
    keepUsableLength();
    fitRuler();
    setWindowState(restoredState);
}
