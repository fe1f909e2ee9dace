// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/formstate.h"

#include "settings/inifilestore.h"
#include "settings/settingsschema.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// The platform's show states.
constexpr int ShowNormal = 1;
constexpr int ShowMinimized = 2;
constexpr int ShowMaximized = 3;
constexpr int ShowMinNoActive = 6;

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
    return left < qint64(screen.left()) + screen.width() && left + width > screen.left() &&
           top < qint64(screen.top()) + screen.height() && top + height > screen.top();
}
} // namespace

FormState::FormState(IniFileStore *storage, QWidget *form, int pixelsPerInch, Predicate isVertical,
                     QObject *parent)
    : QObject(parent), m_storage(storage), m_form(form), m_pixelsPerInch(pixelsPerInch),
      m_isVertical(std::move(isVertical)), m_screens(&allScreens),
      m_section(QString::fromLatin1(zvsettings::LinealSection))
{}

QRect FormState::outerGeometry() const
{
    return m_form->frameGeometry();
}

QRect FormState::normalOuterGeometry() const
{
    if (!(m_form->isMinimized() || m_form->isMaximized()) || m_form->normalGeometry().isEmpty())
        return outerGeometry();
    // Without a window manager a maximised window stays where and as large as it is: that is
    // its normal place, wherever it was moved since.
    if (!m_form->isMinimized() && m_form->screen()) {
        const QSize available = m_form->screen()->availableGeometry().size();
        const QRect outer = outerGeometry();
        if (outer.width() < available.width() || outer.height() < available.height())
            return outer;
    }
    const QRect outer = m_form->frameGeometry();
    const QRect inner = m_form->geometry();
    return m_form->normalGeometry().adjusted(outer.left() - inner.left(), outer.top() - inner.top(),
                                             outer.right() - inner.right(),
                                             outer.bottom() - inner.bottom());
}

void FormState::setOuterLength(int length, bool vertical)
{
    const QRect outer = m_form->frameGeometry();
    const QRect inner = m_form->geometry();
    if (vertical) {
        const int client = std::max(1, length - (outer.height() - inner.height()));
        m_form->resize(m_form->width(), client);
    } else {
        const int client = std::max(1, length - (outer.width() - inner.width()));
        m_form->resize(client, m_form->height());
    }
}

void FormState::RestoreState()
{
    m_saved = false;
    m_restored = false;

    zvsettings::WindowValues stored;
    stored.pixelsPerInch = m_pixelsPerInch;
    zvsettings::readRows(*m_storage, m_section, zvsettings::WindowRows, stored);
    if (stored.pixelsPerInch == m_pixelsPerInch && stored.normalPos) {
        const zvsettings::NormalPos &pos = *stored.normalPos;
        const bool vertical = m_isVertical && m_isVertical();

        // Lengths are taken as 64-bit differences: any pair of 32-bit numbers is safe.
        const std::optional<qint64> from = vertical ? pos.top : pos.left;
        const std::optional<qint64> to = vertical ? pos.bottom : pos.right;
        if (from && to) {
            const qint64 length = *to - *from;
            if (length > 0 && length <= MaxLength)
                setOuterLength(int(length), vertical);
        }

        // Read from 32-bit words, the corner fits an int.
        const QRect current = outerGeometry();
        const QPoint wanted(int(pos.left.value_or(current.left())),
                            int(pos.top.value_or(current.top())));
        const QList<QRect> screens = m_screens();
        const bool visible = std::any_of(screens.begin(), screens.end(), [&](const QRect &s) {
            return touches(s, wanted.x(), wanted.y(), current.width(), current.height());
        });
        if (visible && wanted != current.topLeft())
            m_form->move(wanted);

        if (stored.showCmd == ShowMinimized || stored.showCmd == ShowMinNoActive)
            m_form->setWindowState(Qt::WindowMinimized);
        else if (stored.showCmd == ShowMaximized)
            m_form->setWindowState(Qt::WindowMaximized);
    }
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
    now.normalPos = zvsettings::NormalPos::of(normalOuterGeometry());
    now.pixelsPerInch = m_pixelsPerInch;
    zvsettings::writeRows(*m_storage, m_section, zvsettings::WindowRows, now);
    m_saved = true;
}
