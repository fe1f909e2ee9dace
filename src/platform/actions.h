// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;

// A command with a shortcut and a check mark that only the program changes: executing it never
// toggles anything by itself (unlike a checkable QAction). Its shortcut works wherever the
// owning window's application is active and no modal dialog blocks the window.
class TAction : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ checked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(QString Caption READ caption)

public:
    TAction(const QString &name, const QString &caption, const QKeySequence &shortcut,
            QWidget *owner);

    QString caption() const { return m_caption; }
    QKeySequence shortcut() const { return m_shortcut; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    // A disabled action's shortcut does nothing.
    void setEnabled(bool enabled);

    void Execute();

Q_SIGNALS:
    void execute();
    void checkedChanged(bool checked);

private:
    QString m_caption;
    QKeySequence m_shortcut;
    bool m_checked = false;
    QAction *m_qaction;
};

// An entry of a popup menu. It shows its own caption, the shortcut of its action (or its own),
// and its own check mark; choosing it executes the bound action or emits clicked().
class TMenuItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ checked WRITE setChecked)
    Q_PROPERTY(QString Caption READ caption)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)

public:
    // A caption of "-" makes a separator.
    TMenuItem(const QString &name, const QString &caption, QMenu *menu);

    // Takes the action's shortcut and check mark; afterwards the item follows the action's
    // check mark whenever the two agreed before it changed.
    void bindAction(TAction *action);
    // A shortcut shown in the menu that the menu itself does not dispatch.
    void setShortcutText(const QKeySequence &shortcut);

    QString caption() const { return m_caption; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked);
    bool isVisible() const;
    void setVisible(bool visible);
    bool isSeparator() const { return m_caption == QLatin1String("-"); }
    TAction *action() const { return m_action; }
    QAction *menuAction() const { return m_qaction; }

Q_SIGNALS:
    void clicked();

private:
    void updateText(const QKeySequence &shortcut);
    void choose();

    QString m_caption;
    bool m_checked = false;
    TAction *m_action = nullptr;
    QAction *m_qaction;
};
