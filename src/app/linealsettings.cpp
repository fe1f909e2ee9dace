// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/linealsettings.h"

#include "app/lineal.h"
#include "dialogs/colordialog.h"
#include "features/pixeltools.h"
#include "features/rulerresolution.h"
#include "platform/actions.h"
#include "settings/formsettings.h"

using zvsettings::LinealValues;
using zvsettings::MesslinieValues;

namespace zvlineal {

// Carries the ruler window's state to and from its settings file. storedValues takes a snapshot of
// the widgets, and applyStoredValues sets the fields in which two such snapshots differ.
// bindSettings hands both to a FormSettings as callbacks and then adds the sections for the
// resolution, the read-out and the pixel tools.
LinealValues storedValues(const TFormLineal &form)
{
    const TzvXYRul *r = form.ruler();
    // Width and height are the ruler's own, not the window's outer size.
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

// Compares the two value sets, not the widgets' present state. With a width of 600 in was and 800
// in v, setWidthProperty(800) is called; with equal units setUnits is not called at all, even if
// the ruler's units have changed since.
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

std::unique_ptr<FormSettings> bindSettings(TFormLineal &form, OuterGeometry &outer,
                                           const QString &settingsFile)
{
    // The callbacks hold the form by reference, so the returned object must not be used after the
    // form is gone.
    auto settings = std::make_unique<FormSettings>(
        settingsFile, &form, outer, form.pixelsPerInch(),
        PropertyState::Access{[&form] { return storedValues(form); },
                              [&form](const LinealValues &values, const LinealValues &was) {
                                  applyStoredValues(form, values, was);
                              }});
    form.rulerResolution().addSettings(*settings);
    // Placed before the pixel tools, which switch the read-out on when they need it. The other way
    // round, a stored "off" here would switch it off again under a running tool.
    settings->addSection(FormSettings::rowsSection<MesslinieValues>(
        zvsettings::MesslinieSection, zvsettings::MesslinieRows,
        [&form] { return MesslinieValues{form.item(Command::Messlinie)->checked()}; },
        [&form](const MesslinieValues &values) {
            // The click switches to the other state, so it may run only when the stored state
            // differs; with both on it would turn the read-out off.
            if (values.active != form.item(Command::Messlinie)->checked())
                form.MesslinieClick();
        }));
    form.pixelTools().addSettings(*settings);
    return settings;
}

} // namespace zvlineal
