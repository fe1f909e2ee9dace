// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/actions.h"

#include "platform/errors.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TAction::TAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
                 QWidget *owner)
    : QObject(owner), m_caption(caption), m_shortcut(shortcut), m_qaction(new QAction(owner))
{
    setObjectName(name);
    m_qaction->setObjectName(name + QLatin1String("Shortcut"));
    m_qaction->setShortcut(shortcut);
    // Application-wide so the shortcuts also work from the modeless offset dialog; a modal
    // dialog still blocks them.
    m_qaction->setShortcutContext(Qt::ApplicationShortcut);
    owner->addAction(m_qaction);
    connect(m_qaction, &QAction::triggered, this, &TAction::Execute);
}

void TAction::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    Q_EMIT checkedChanged(checked);
}

void TAction::setEnabled(bool enabled)
{
    m_qaction->setEnabled(enabled);
}

void TAction::Execute()
{
    runReporting([this] { Q_EMIT execute(); });
}

TMenuItem::TMenuItem(const QString &name, const QString &caption, QMenu *menu)
    : QObject(menu), m_caption(caption), m_qaction(new QAction(menu))
{
    setObjectName(name);
    if (isSeparator()) {
        m_qaction->setSeparator(true);
    } else {
        m_qaction->setText(caption);
        connect(m_qaction, &QAction::triggered, this, &TMenuItem::choose);
    }
    menu->addAction(m_qaction);
}

void TMenuItem::bindAction(TAction *action)
{
    m_action = action;
    updateText(action->shortcut());
    setChecked(action->checked());
    connect(action, &TAction::checkedChanged, this, [this](bool checked) {
        // The item follows only while it agreed with the action before the change.
        if (m_checked == !checked)
            setChecked(checked);
    });
}

void TMenuItem::setShortcutText(const QKeySequence &shortcut)
{
    updateText(shortcut);
}

void TMenuItem::updateText(const QKeySequence &shortcut)
{
    if (isSeparator())
        return;
    const QString keys = shortcut.toString(QKeySequence::NativeText);
    m_qaction->setText(keys.isEmpty() ? m_caption : m_caption + u'\t' + keys);
}

void TMenuItem::setChecked(bool checked)
{
    m_checked = checked;
    // Only a checked entry shows an indicator, so unchecked entries look like plain commands.
    m_qaction->setCheckable(checked);
    m_qaction->setChecked(checked);
}

bool TMenuItem::isVisible() const
{
    return m_qaction->isVisible();
}

void TMenuItem::setVisible(bool visible)
{
    m_qaction->setVisible(visible);
}

void TMenuItem::choose()
{
    // QMenu toggled the mark on the way here; the item's own state is the truth.
    setChecked(m_checked);
    if (m_action) {
        m_action->Execute();
        return;
    }
    runReporting([this] { Q_EMIT clicked(); });
}
