// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/formstate.h"

#include "platform/colorvalue.h"
#include "platform/intconv.h"
#include "settings/inifilestore.h"
#include "settings/valuecodec.h"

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
      m_isVertical(std::move(isVertical)), m_screens(&allScreens)
{
    setObjectName(QStringLiteral("OvcFormState"));
}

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

    const QString ppiText = m_storage->readString(m_section, QStringLiteral("PixelsPerInch"),
                                                  QString::number(m_pixelsPerInch));
    if (parseInteger(ppiText.trimmed()).value_or(m_pixelsPerInch) == m_pixelsPerInch) {
        const QString normalPos =
            m_storage->readString(m_section, QStringLiteral("NormalPos"), QString());
        if (!normalPos.isEmpty()) {
            const zvsettings::NormalPos pos = zvsettings::decodeNormalPos(normalPos);
            const bool vertical = m_isVertical && m_isVertical();

            // Lengths are taken as 64-bit differences: any pair of 32-bit numbers is safe.
            const std::optional<qint32> from = vertical ? pos.top : pos.left;
            const std::optional<qint32> to = vertical ? pos.bottom : pos.right;
            if (from && to) {
                const qint64 length = qint64(*to) - *from;
                if (length > 0 && length <= MaxLength)
                    setOuterLength(int(length), vertical);
            }

            const QRect current = outerGeometry();
            const QPoint wanted(pos.left.value_or(current.left()), pos.top.value_or(current.top()));
            const QList<QRect> screens = m_screens();
            const bool visible = std::any_of(screens.begin(), screens.end(), [&](const QRect &s) {
                return touches(s, wanted.x(), wanted.y(), current.width(), current.height());
            });
            if (visible && wanted != current.topLeft())
                m_form->move(wanted);

            const qint32 showCmd = zvsettings::decodeInteger(
                m_storage->readString(m_section, QStringLiteral("ShowCmd"), QString()));
            if (showCmd == ShowMinimized || showCmd == ShowMinNoActive)
                m_form->setWindowState(Qt::WindowMinimized);
            else if (showCmd == ShowMaximized)
                m_form->setWindowState(Qt::WindowMaximized);
        }
    }
    m_restored = true;
}

void FormState::SaveState()
{
    if (!m_restored)
        return;
    int showCmd = ShowNormal;
    if (m_form->isMinimized())
        showCmd = ShowMinimized;
    else if (m_form->isMaximized())
        showCmd = ShowMaximized;

    m_storage->writeString(m_section, QStringLiteral("Flags"), QStringLiteral("0"));
    m_storage->writeString(m_section, QStringLiteral("ShowCmd"), QString::number(showCmd));
    m_storage->writeString(m_section, QStringLiteral("NormalPos"),
                           zvsettings::encodeNormalPos(normalOuterGeometry()));
    m_storage->writeString(m_section, QStringLiteral("PixelsPerInch"),
                           QString::number(m_pixelsPerInch));
    m_storage->writeString(m_section, QStringLiteral("Color"), QString::number(zvcolor::clBtnFace));
    m_saved = true;
}
