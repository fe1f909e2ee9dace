// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <initializer_list>
#include <QKeyCombination>
#include <QString>
#include <QtGlobal>
#include <span>

class QMenu;
class QWidget;
class TAction;
class TFormLineal;
class TMenuItem;

// Every command of the ruler window, in menu order.
enum class Command : quint8 {
    Zentimeter,
    Inches,
    Pixel,
    Picas,
    Offset,
    Vertikal,
    Vordergrund,
    Farbe,
    Schrift,
    Titel,
    Transparenz,
    Messlinie,
    Kanten,
    Lupe,
    Einfrieren,
    MesswertKopieren,
    MessbildSpeichern,
    Kalibrieren,
    Ueber,
    Beenden,
};
constexpr int CommandCount = int(Command::Beenden) + 1;

// One row per command: its action (shortcut, handler, a check mark only the program changes)
// and its menu entry. The object names make the settings file's keys (Vertikal.Checked,
// ActionVordergrund.Checked), so they stay as they are.
struct CommandRow
{
    Command id;
    const char *separatorBefore; // object name of a separator line above the entry, if any
    const char *item;            // the menu entry's object name
    const char *caption;         // UTF-8
    const char *action;          // the action's object name; none: the entry runs the handler
    QKeyCombination key;         // without an action the key is only shown; the window binds it
    // The window's handler, or for what goes beyond the window's own commands the feature that
    // answers it.
    void (*run)(TFormLineal &form);
    const char *description; // status tip and what a screen reader says; UTF-8
    bool visible;
    // Whether a held key runs it again and again; a switch that turns something on and off
    // would only flicker.
    bool repeatsWhenHeld = true;
};

// Indexed by Command.
std::span<const CommandRow> commandTable();
inline const CommandRow &commandRow(Command id)
{
    return commandTable()[std::size_t(id)];
}
QString commandDescription(Command id);

// Keys that act only while the ruler window is active and have no menu entry.
struct KeyRow
{
    QKeyCombination key;
    void (*run)(TFormLineal &form);
};
std::span<const KeyRow> keyTable();

// What the table makes: a menu entry for every command, in the menu, and an action with its
// shortcut on the form for every command that has one. Indexed by Command.
struct CommandObjects
{
    std::array<TAction *, CommandCount> actions{};
    std::array<TMenuItem *, CommandCount> items{};
};
CommandObjects buildCommands(TFormLineal &form, QMenu &menu);
// The keys without a menu entry, on one of the program's windows, acting on the form.
void addKeys(QWidget &window, TFormLineal &form);
// A modal dialog takes the application's shortcuts from every other window: these commands' keys
// work in every modal dialog of the program all the same (the loupe while a dialog is matched
// against the glass).
void addDialogKeys(TFormLineal &form, std::initializer_list<Command> commands);
// Each entry's status tip, which a screen reader also says: its row's description, and where the
// pointer over other programs is seen only on the frozen picture, the read-out's says so.
void describeCommands(const CommandObjects &commands, bool pointerOnlyOnPicture);
