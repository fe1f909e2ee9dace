// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/messagebox.h"

#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>

namespace {
// At 96 ppi, in Qt's message box: the text's width where Qt starts to wrap it (a box 500 wide),
// the icon's size, and a button's icon.
constexpr int WrapWidth = 427;
constexpr int IconSize = 32;
constexpr int ButtonIconSize = 16;

QStyle::StandardPixmap standardPixmap(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::NoIcon:
        break;
    }
    return QStyle::SP_CustomBase;
}
} // namespace

namespace zvmessage {

void fitToResolution(QMessageBox &box, int ppi, int monitorWidth)
{
    if (ppi <= 0 || ppi == zvscreen::DesignPixelsPerInch)
        return;
    const auto scaled = [ppi](int length96) { return zvscreen::scaledLength(length96, ppi); };
    if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // A text that fits unwrapped keeps its own width; a longer one wraps where it would at 96
        // ppi, scaled. The box takes its width from the label's minimum.
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString &line : box.text().split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        label->setMinimumWidth(std::min({widest, scaled(WrapWidth), monitorWidth / 2}));
    }
    const QStyle::StandardPixmap pixmap = standardPixmap(box.icon());
    auto *iconLabel = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    if (iconLabel && pixmap != QStyle::SP_CustomBase) {
        const int size = scaled(IconSize);
        QPixmap icon = box.style()->standardIcon(pixmap, nullptr, &box).pixmap(size, size);
        // A style without a large enough drawing gives its largest.
        if (!icon.isNull() && icon.height() < size)
            icon = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        iconLabel->setPixmap(icon);
    }
    for (QAbstractButton *button : box.buttons())
        button->setIconSize(QSize(scaled(ButtonIconSize), scaled(ButtonIconSize)));
}

} // namespace zvmessage

PlacedMessageBox::PlacedMessageBox(Icon icon, const QString &title, const QString &text,
                                   StandardButtons buttons, QWidget *parent, QPoint anchor)
    : QMessageBox(icon, title, text, buttons, parent), m_anchor(anchor)
{
    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        zvmessage::fitToResolution(*this, int(std::lround(screen->logicalDotsPerInchY())),
                                   screen->availableGeometry().width());
}

void PlacedMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    zvscreen::centreOnMonitorAt(*this, m_anchor);
}
