// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/formstate.h"

#include "platform/outergeometry.h"
#include "settings/inifilestore.h"
#include "settings/settingsschema.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// The platform's show states.
constexpr int ShowNormal = 1;
// SaveState() writes this value for a minimised window, while RestoreState() also takes
// ShowMinNoActive for minimised.
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowMinNoActive = 6;

// The default for m_screens, which setScreensProvider() can replace; asked at each restore, so it
// reflects the monitors connected at that moment.
QList<QRect> allScreens()
{
    QList<QRect> rects;
    for (const QScreen *s : QGuiApplication::screens())
        rects.append(s->geometry());
    return rects;
}

// In 64 bits: a stored corner near the end of the 32-bit range must not overflow.
bool touches(const QRect &screen, qint64 left, qint64 top, qint64 width, qint64 height)
{
    // The far edges are exclusive, so windows that merely adjoin a screen do not count. On a
    // screen from 0 to 1920, a window at -300 with width 300 ends at 0, and 0 > 0 fails.
    return left < qint64(screen.left()) + screen.width() && left + width > screen.left() &&
           top < qint64(screen.top()) + screen.height() && top + height > screen.top();
}
} // namespace

// Storage, form and outer geometry are kept by pointer or reference and not deleted here, so they
// must outlive their last use by this object.
FormState::FormState(IniFileStore *storage, QWidget *form, OuterGeometry &outer, int pixelsPerInch,
                     Predicate isVertical, QObject *parent)
    : QObject(parent), m_storage(storage), m_form(form), m_outer(outer),
      m_pixelsPerInch(pixelsPerInch), m_isVertical(std::move(isVertical)), m_screens(&allScreens),
      m_section(QString::fromLatin1(zvsettings::LinealSection))
{}

void FormState::RestoreState()
{
    // Both flags fall first: if reading the rows throws, m_restored stays false and SaveState()
    // will not write over the stored place.
    m_saved = false;
    m_restored = false;

    zvsettings::WindowValues stored;
    // Preset to the window's own resolution, so the comparison below holds unless the read changes
    // it.
    stored.pixelsPerInch = m_pixelsPerInch;
    zvsettings::readRows(*m_storage, m_section, zvsettings::WindowRows, stored);
    if (stored.pixelsPerInch == m_pixelsPerInch && stored.normalPos) {
        const zvsettings::NormalPos &pos = *stored.normalPos;
        const bool vertical = m_isVertical && m_isVertical();

        // Lengths are taken as 64-bit differences: any pair of 32-bit numbers is safe.
        const std::optional<qint64> from = vertical ? pos.top : pos.left;
        const std::optional<qint64> to = vertical ? pos.bottom : pos.right;
        // With left 100 and right 900 the length becomes 800. A missing edge, reversed edges or a
        // length over MaxLength leave the length alone, but the corner is still tried.
        if (from && to) {
            const qint64 length = *to - *from;
            if (length > 0 && length <= MaxLength) {
                if (vertical)
                    m_outer.setHeight(int(length));
                else
                    m_outer.setWidth(int(length));
            }
        }

        // Read from 32-bit words, the corner fits an int.
        const QRect current = m_outer.rect();
        // Each missing coordinate falls back to the current one, so a lone left or top still moves
        // the window along its axis.
        const QPoint wanted(int(pos.left.value_or(current.left())),
                            int(pos.top.value_or(current.top())));
        const QList<QRect> screens = m_screens();
        const bool visible = std::any_of(screens.begin(), screens.end(), [&](const QRect &s) {
            return touches(s, wanted.x(), wanted.y(), current.width(), current.height());
        });
        if (visible)
            m_outer.moveTo(wanted);

        // Applied even when the place was refused above. Other values, ShowNormal included, leave
        // the window state untouched.
        if (stored.showCmd == ShowMinimized || stored.showCmd == ShowMinNoActive)
            m_form->setWindowState(Qt::WindowMinimized);
        else if (stored.showCmd == ShowMaximized)
            m_form->setWindowState(Qt::WindowMaximized);
    }
    // Also set when nothing was applied, such as at another resolution, so that the next save can
    // store the present place.
    m_restored = true;
}

void FormState::SaveState()
{
    if (!m_restored)
        return;
    zvsettings::WindowValues now;
    if (m_form->isMinimized())
        now.showCmd = ShowMinimized;
    else if (m_form->isMaximized())
        now.showCmd = ShowMaximized;
    else
        now.showCmd = ShowNormal;
    now.normalPos = zvsettings::NormalPos::of(m_outer.normalRect());
    now.pixelsPerInch = m_pixelsPerInch;
    zvsettings::writeRows(*m_storage, m_section, zvsettings::WindowRows, now);
    m_saved = true;
}
