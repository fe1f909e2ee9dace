// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/offset.h"

#include "dialogs/designscale.h"
#include "platform/accessible.h"
#include "platform/colorvalue.h"
#include "platform/errors.h"
#include "platform/intconv.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"
#include "ui_offset.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {
// The dialog's texts are laid out for a character height of 11 pixels (at 96 pixels per inch,
// as all of its sizes).
constexpr int FontPixelSize = 11;
constexpr QSize ClientSize(165, 86);

// A key that one of the application's window-wide commands has, with Ctrl, Alt or Meta: plain
// and shifted keys stay the field's typing and cursor keys.
bool isApplicationShortcut(const QKeyEvent *key)
{
    if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QKeySequence pressed(key->keyCombination());
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows) {
        const QList<QAction *> actions = window->actions();
        for (const QAction *action : actions) {
            if (action->isEnabled() && action->shortcutContext() == Qt::ApplicationShortcut &&
                action->shortcuts().contains(pressed))
                return true;
        }
    }
    return false;
}
} // namespace

TFormOffset::TFormOffset(TzvXYRul &ruler, QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::FormOffset>()), m_ruler(ruler)
{
    m_ui->setupUi(this);
    // Sized for the desktop the ruler's font is made for.
    const int ppi = ruler.logicalPixelsPerInch();
    zvdesign::scaleDesignedGeometry(this, ppi);
    // A tool window with a close button only; deliberately not kept above other windows.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(zvscreen::scaledLength(ClientSize.width(), ppi),
                 zvscreen::scaledLength(ClientSize.height(), ppi));

    QFont dialogFont = font();
    dialogFont.setPixelSize(zvscreen::scaledLength(FontPixelSize, ppi));
    setFont(dialogFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, zvcolor::toQColor(zvcolor::clBtnFace, pal));
    setPalette(pal);
    // Labels grow with their text, so a wider font than the design's does not clip them.
    for (QLabel *label : {m_ui->Label1, m_ui->Label2})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());

    m_ui->OvcFlatSpinner1->setFocusedControl(m_ui->Edit1);
    m_ui->OvcFlatSpinner2->setFocusedControl(m_ui->Edit2);

    for (QPushButton *button : {m_ui->btnMM, m_ui->btnInch, m_ui->btnPixel, m_ui->btnPica})
        connect(button, &QPushButton::clicked, this,
                reportingErrors([this, button] { btnClick(button); }));

    // The fields would take Ctrl+Z, X, C, A, V and U as editing keys; the ruler's commands win.
    m_ui->Edit1->installEventFilter(this);
    m_ui->Edit2->installEventFilter(this);

    setAccessibleTexts();
    // The first activation puts the keyboard into the entry; later ones restore the last focus.
    m_ui->Edit1->setFocus();
    FormCreate();
}

void TFormOffset::setAccessibleTexts()
{
    zvaccess::setTexts({
        {this, "Offset / Transparenz", "Verschiebt den Nullpunkt des Maßstabs"},
        {m_ui->Edit1, "Offset", "Abstand des Nullpunkts vom linken oder oberen Rand, ganze Zahl"},
        {m_ui->OvcFlatSpinner1, "Offset ändern", "Erhöht oder verringert den Offset"},
        {m_ui->btnMM, "Offset in Zehntelmillimetern", "Übernimmt den Offset in 1/10 mm"},
        {m_ui->btnInch, "Offset in 1/128 Zoll", "Übernimmt den Offset in 1/128 Zoll"},
        {m_ui->btnPixel, "Offset in Bildpunkten", "Übernimmt den Offset in Bildpunkten"},
        {m_ui->btnPica, "Offset in Pica-Punkten", "Übernimmt den Offset in 1/144 Zoll"},
        {m_ui->Label2, "Transparenz", "Nicht verfügbar"},
        {m_ui->Edit2, "Transparenz in Prozent", "Nicht verfügbar"},
        {m_ui->OvcFlatSpinner2, "Transparenz ändern", "Nicht verfügbar"},
        {m_ui->Label1, "Prozent", "Einheit der Transparenz"},
        {m_ui->btnTranparenz, "Transparenz übernehmen", "Nicht verfügbar"},
    });
}

TFormOffset::~TFormOffset() = default;

bool TFormOffset::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride &&
        isApplicationShortcut(static_cast<QKeyEvent *>(event))) {
        // Not overridden: the shortcut goes to its command, not to the field.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormOffset::FormCreate()
{
    m_ui->Edit1->setText(QString::number(m_ruler.offset()));
}

std::optional<TOffsetUnits> TFormOffset::unitOfButton(const QObject *button) const
{
    if (button == nullptr)
        return std::nullopt;
    if (button == m_ui->btnMM)
        return TOffsetUnits::unMM10;
    if (button == m_ui->btnInch)
        return TOffsetUnits::unInch128;
    if (button == m_ui->btnPixel)
        return TOffsetUnits::unOnePixel;
    if (button == m_ui->btnPica)
        return TOffsetUnits::unOnePica;
    return std::nullopt;
}

void TFormOffset::btnClick(QObject *sender)
{
    const std::optional<TOffsetUnits> unit = unitOfButton(sender);
    if (!unit)
        return;
    const qint32 value = strToInt(m_ui->Edit1->text());
    // Both setters only mark the ruler dirty, so it paints once with both values.
    m_ruler.setOffset(value);
    m_ruler.setOffsetUnit(*unit);
    hide();
}
