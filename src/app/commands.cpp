// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands.h"

#include "app/lineal.h"
#include "app/placement.h"
#include "features/freezesession.h"
#include "features/measuringtool.h"
#include "features/pixeltools.h"
#include "features/pointerreadout.h"
#include "features/rulerresolution.h"
#include "platform/actions.h"
#include "platform/errors.h"
#include "platform/heldkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QShortcut>
#include <vector>

namespace {
using F = TFormLineal;

// Two constant tables hold the commands and keys of the ruler window, and the functions after them
// turn the rows into Qt objects. buildCommands walks the command table to make menu entries,
// actions and shortcuts, and describeCommands then needs the objects it returned. addKeys and the
// event filter for modal dialogs bind further keys to the same kind of handler. A handler captures
// nothing and gets the form as its argument, so a row is plain data and one table can serve
// several windows. Commands are looked up by their enum value, which the compile-time checks
// protect.
constexpr CommandRow Commands[] = {
    {Command::Zentimeter, nullptr, "Zentimeter", "Zentimeter", "ActionCM", Qt::CTRL | Qt::Key_Z,
     [](F &f) { f.ZentimeterClick(); }, "Maßstab in Zentimetern", true},
    {Command::Inches, nullptr, "Inches", "Inches", "ActionInch", Qt::CTRL | Qt::Key_I,
     [](F &f) { f.InchesClick(); }, "Maßstab in Zoll", true},
    {Command::Pixel, nullptr, "Pixel", "Pixel", "ActionPixel", Qt::CTRL | Qt::Key_X,
     [](F &f) { f.PixelClick(); }, "Maßstab in Bildpunkten", true},
    {Command::Picas, nullptr, "Picas", "Picas", "ActionPica", Qt::CTRL | Qt::Key_C,
     [](F &f) { f.PicasClick(); }, "Maßstab in Pica-Punkten", true},
    {Command::Offset, "N1", "Offset", "Offset", "ActionOffset", Qt::CTRL | Qt::Key_O,
     [](F &f) { f.OffsetClick(); }, "Öffnet den Dialog, der den Nullpunkt des Maßstabs verschiebt",
     true},
    {Command::Vertikal, nullptr, "Vertikal", "Vertikal", "ActionVertikal", Qt::CTRL | Qt::Key_A,
     [](F &f) { f.VertikalClick(); }, "Schaltet zwischen senkrechtem und waagrechtem Lineal um",
     true},
    {Command::Vordergrund, nullptr, "Vordergrund", "Vordergrund", "ActionVordergrund",
     Qt::CTRL | Qt::Key_V, [](F &f) { f.VordergrundClick(); },
     "Hält das Lineal über allen anderen Fenstern", true},
    {Command::Farbe, "N2", "Farbe", "Farbe", "ActionFarbe", Qt::CTRL | Qt::Key_F,
     [](F &f) { f.FarbeClick(); }, "Wählt die Hintergrundfarbe des Lineals", true},
    {Command::Schrift, nullptr, "Schrift", "Schrift", "ActionSchrift", Qt::CTRL | Qt::Key_S,
     [](F &f) { f.SchriftClick(); }, "Wählt die Schrift der Zahlen", true},
    {Command::Titel, nullptr, "Titel", "Grösse", "ActionGroesse", Qt::CTRL | Qt::Key_G,
     [](F &f) { f.TitelClick(); }, "Zeigt oder verbirgt den Fensterrahmen", true},
    // Hidden, but its shortcut works.
    {Command::Transparenz, nullptr, "ActionTransparenz1", "Transparenz", "ActionTransparenz",
     Qt::CTRL | Qt::Key_T, [](F &f) { f.TransparenzClick(); }, "Öffnet den Offset-Dialog", false},
    {Command::Messlinie, "N4", "Messlinie", "Messlinie", "ActionMesslinie", Qt::CTRL | Qt::Key_M,
     [](F &f) { f.MesslinieClick(); },
     "Zeigt eine Linie und die Position des Mauszeigers auf dem Maßstab; Umschalt+Klick setzt "
     "eine Marke, von der aus gemessen wird",
     true, false},
    {Command::Kanten, nullptr, "Kanten", "Kanten finden", "ActionKanten", Qt::CTRL | Qt::Key_E,
     [](F &f) { f.pixelTools().toggleEdges(); },
     "Findet die nächste Kante auf beiden Seiten des Mauszeigers und misst den Abstand dazwischen",
     true, false},
    {Command::Lupe, nullptr, "Lupe", "Lupe", "ActionLupe", Qt::CTRL | Qt::Key_L,
     [](F &f) { f.pixelTools().toggleLoupe(); },
     "Zeigt die Bildpunkte um den Mauszeiger vergrößert", true, false},
    {Command::Einfrieren, nullptr, "Einfrieren", "Bildschirm einfrieren", "ActionEinfrieren",
     Qt::CTRL | Qt::Key_B, [](F &f) { f.freezeSession().toggle(); },
     "Zeigt ein Standbild des Bildschirms unter dem Lineal, auf dem Messlinie, Kanten finden und "
     "Lupe über allen Programmen messen; Strg+B oder Escape beendet es",
     true, false},
    {Command::MesswertKopieren, nullptr, "MesswertKopieren", "Messwert kopieren",
     "ActionMesswertKopieren", Qt::CTRL | Qt::SHIFT | Qt::Key_C,
     [](F &f) { f.measuringTool().copy(); },
     "Kopiert den Messwert der Messlinie, z. B. \"3,47 cm\", oder den Abstand der Kanten; auf "
     "dem eingefrorenen Bildschirm mit gemerkten Messungen diese als Tabelle",
     true},
    // Offered while the screen is frozen.
    {Command::MessbildSpeichern, nullptr, "MessbildSpeichern", "Messbild speichern...",
     "ActionMessbildSpeichern", Qt::CTRL | Qt::SHIFT | Qt::Key_S,
     [](F &f) { f.measuringTool().savePicture(&f); },
     "Speichert das eingefrorene Bild mit den gemerkten Messungen als PNG-Datei", true},
    {Command::Kalibrieren, nullptr, "Kalibrieren", "Kalibrieren...", "ActionKalibrieren",
     Qt::CTRL | Qt::Key_K, [](F &f) { f.rulerResolution().calibrate(&f); },
     "Passt den Maßstab an die wirkliche Größe auf diesem Bildschirm an", true},
    {Command::Ueber, "N3", "ueber", "ueber...", "ActionUeber", Qt::CTRL | Qt::Key_U,
     [](F &f) { f.ueberClick(); }, "Zeigt Version und Bildschirmauflösung", true},
    // The menu does not dispatch its key: the window closes on it.
    {Command::Beenden, nullptr, "Beenden", "Beenden", nullptr, Qt::ALT | Qt::Key_F4,
     [](F &f) { f.FormCloseClick(); }, "Beendet das Programm", true},
};
// The array takes its size from its rows, so a new enum value without a row stops the build here.
// CommandObjects sizes its arrays by the same count.
static_assert(std::size(Commands) == CommandCount);

// Compares the id of each row with its position. Offset has the value 4 and must stand in row 4;
// if it changed places with Vertikal, the check at i = 4 would find 5 and fail. Without this,
// commandRow would hand out the key and handler of another command.
constexpr bool inCommandOrder()
{
    for (int i = 0; i < CommandCount; ++i) {
        if (int(Commands[i].id) != i)
            return false;
    }
    return true;
}
static_assert(inCommandOrder(), "the table is indexed by Command");

// While the screen is frozen the arrows move the point being measured, else the ruler.
void moveBy(F &f, int dx, int dy)
{
    // Asked anew at each key press, so the same shortcuts change their target as soon as the
    // picture is frozen or released.
    if (f.freezeSession().frozen())
        f.measuringTool().nudge(dx, dy);
    else
        f.placement().moveBy(dx, dy);
}

// The rows are only walked, not indexed, so their order is free. A key must stand here once: with
// two shortcuts for one key in the same window, Qt reports an ambiguity and runs neither. Left and
// Up carry negative amounts, Right and Down positive ones, and Shift makes the step 10 instead of
// 1.
const KeyRow Keys[] = {
    {Qt::Key_Left, [](F &f) { moveBy(f, -1, 0); }},
    {Qt::Key_Right, [](F &f) { moveBy(f, 1, 0); }},
    {Qt::Key_Up, [](F &f) { moveBy(f, 0, -1); }},
    {Qt::Key_Down, [](F &f) { moveBy(f, 0, 1); }},
    {Qt::SHIFT | Qt::Key_Left, [](F &f) { moveBy(f, -10, 0); }},
    {Qt::SHIFT | Qt::Key_Right, [](F &f) { moveBy(f, 10, 0); }},
    {Qt::SHIFT | Qt::Key_Up, [](F &f) { moveBy(f, 0, -10); }},
    {Qt::SHIFT | Qt::Key_Down, [](F &f) { moveBy(f, 0, 10); }},
    {Qt::ALT | Qt::Key_Left, [](F &f) { f.placement().changeLength(Qt::Horizontal, -1); }},
    {Qt::ALT | Qt::Key_Right, [](F &f) { f.placement().changeLength(Qt::Horizontal, 1); }},
    {Qt::ALT | Qt::Key_Up, [](F &f) { f.placement().changeLength(Qt::Vertical, -1); }},
    {Qt::ALT | Qt::Key_Down, [](F &f) { f.placement().changeLength(Qt::Vertical, 1); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Left,
     [](F &f) { f.placement().changeLength(Qt::Horizontal, -10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Right,
     [](F &f) { f.placement().changeLength(Qt::Horizontal, 10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Up, [](F &f) { f.placement().changeLength(Qt::Vertical, -10); }},
    {Qt::SHIFT | Qt::ALT | Qt::Key_Down,
     [](F &f) { f.placement().changeLength(Qt::Vertical, 10); }},
    // The same where the window manager keeps Shift+Alt+arrows for itself (openbox sends the
    // window to another desktop); no common desktop's default keys take these.
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Left,
     [](F &f) { f.placement().changeLength(Qt::Horizontal, -10); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Right,
     [](F &f) { f.placement().changeLength(Qt::Horizontal, 10); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Up,
     [](F &f) { f.placement().changeLength(Qt::Vertical, -10); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_Down,
     [](F &f) { f.placement().changeLength(Qt::Vertical, 10); }},
    // The menu at the ruler's top-left corner.
    {Qt::SHIFT | Qt::Key_F10,
     [](F &f) { f.popupMenu()->popup(f.ruler()->mapToGlobal(QPoint(0, 0))); }},
    {Qt::Key_Menu, [](F &f) { f.popupMenu()->popup(f.ruler()->mapToGlobal(QPoint(0, 0))); }},
    // Cancels a box or a segment being drawn; else clears the read-out's marker; else ends the
    // frozen picture.
    {Qt::Key_Escape,
     [](F &f) {
         // One press undoes one layer. With a drag in progress and a marker set, the first Escape
         // ends the drag, the second clears the marker and the third reaches the freeze session.
         if (f.measuringTool().cancelDrag())
             return;
         if (f.readout()->marker())
             f.readout()->clearMarker();
         else
             f.freezeSession().escape();
     }},
};
// Gives each modal dialog, as it is first shown, shortcuts of its own for a few commands.
class DialogKeys : public QObject
{
public:
    // The form is the parent, so the filter is deleted with it and needs no other owner.
    DialogKeys(TFormLineal &form, std::vector<Command> commands)
        : QObject(&form), m_form(form), m_commands(std::move(commands))
    {
        // A filter on the application sees the events of other objects too, so dialogs created
        // later need not be registered.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    // Adds the shortcuts on the way and returns false on both paths, so the dialog still gets its
    // show event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        // A dialog can be shown many times. The mark on it keeps a second showing from adding the
        // same keys again, which would make them ambiguous and dead.
        static const char *const Given = "zvDialogKeys";
        // exec() makes a dialog modal before showing it, so the modality can be read here. A
        // dialog shown without modality is not marked and still gets its keys if it is modal the
        // next time.
        if (dialog && dialog->isWindow() && dialog->windowModality() != Qt::NonModal &&
            !dialog->property(Given).toBool()) {
            dialog->setProperty(Given, true);
            for (const Command command : m_commands) {
                // Owned by the dialog and active only in its window, so the key goes away with the
                // dialog.
                auto *shortcut = new QShortcut(QKeySequence(commandRow(command).key), dialog);
                // The handler pointer is copied out of the row. With the form as context, Qt cuts
                // the connection when the form goes.
                QObject::connect(shortcut, &QShortcut::activated, &m_form,
                                 [this, run = commandRow(command).run] { run(m_form); });
            }
        }
        return false;
    }

private:
    TFormLineal &m_form;
    std::vector<Command> m_commands;
};
} // namespace

// The span refers to a static array and stays valid as long as the program runs.
std::span<const CommandRow> commandTable()
{
    return Commands;
}

QString commandDescription(Command id)
{
    // The texts hold umlauts and ß as UTF-8; read as Latin-1, the ß in "Maßstab" would become two
    // characters.
    return QString::fromUtf8(commandRow(id).description);
}

std::span<const KeyRow> keyTable()
{
    return Keys;
}

// Makes the entries in table order, which is therefore the order of the menu. The returned
// pointers are for lookup only and do not own the objects.
CommandObjects buildCommands(TFormLineal &form, QMenu &menu)
{
    CommandObjects made;
    auto *held = new HeldKeys(&form);
    for (const CommandRow &row : commandTable()) {
        // For example Ctrl+L, which would switch the loupe on and off for as long as it is held.
        if (!row.repeatsWhenHeld)
            held->add(row.key);
    }
    for (const CommandRow &row : commandTable()) {
        // A separator is an item with the caption "-", such as N1 above Offset. It is not stored
        // in the result, which keeps one slot per command.
        if (row.separatorBefore)
            new TMenuItem(QString::fromLatin1(row.separatorBefore), QStringLiteral("-"), &menu);
        // Object name and caption are separate on purpose of lookup: the entry named Titel reads
        // "Grösse", so neither can be derived from the other.
        auto *menuItem =
            new TMenuItem(QString::fromLatin1(row.item), QString::fromUtf8(row.caption), &menu);
        made.items[std::size_t(row.id)] = menuItem;
        // Beenden is the one row without an action name. Its slot in made.actions stays null, so
        // callers must not use an action for it.
        if (row.action) {
            const QString name = QString::fromLatin1(row.action);
            auto *a = new TAction(name, name, QKeySequence(row.key), &form);
            QObject::connect(a, &TAction::execute, &form, [&form, run = row.run] { run(form); });
            made.actions[std::size_t(row.id)] = a;
            // Only the foreground action starts checked; the item takes its mark when bound.
            if (row.id == Command::Vordergrund)
                a->setChecked(true);
            menuItem->bindAction(a);
        } else {
            menuItem->setShortcutText(QKeySequence(row.key));
            QObject::connect(menuItem, &TMenuItem::clicked, &form,
                             [&form, run = row.run] { run(form); });
            // The menu does not dispatch the key; the window takes it also where no window
            // manager provides it.
            auto *shortcut = new QShortcut(QKeySequence(row.key), &form);
            // Click and key are two separate connections to one handler here; in the other branch
            // the action carries both.
            QObject::connect(shortcut, &QShortcut::activated, &form,
                             [&form, run = row.run] { run(form); });
        }
        // Hides the entry only. The action of a hidden row has been made on the form like the
        // others.
        menuItem->setVisible(row.visible);
    }
    return made;
}

// Called once for each window that should take these keys. The shortcuts belong to that window,
// while the handlers act on the form whichever window was active.
void addKeys(QWidget &window, TFormLineal &form)
{
    for (const KeyRow &row : keyTable()) {
        auto *shortcut = new QShortcut(QKeySequence(row.key), &window);
        // Limits the key to its own window, so the same key on the ruler and on the frozen picture
        // does not clash.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &form,
                         [&form, run = row.run] { runReporting([&form, run] { run(form); }); });
    }
}

// Pass all commands in one call. A second call would install a second filter, but the mark on a
// dialog is shared, so only the filter that runs first would add its keys.
void addDialogKeys(TFormLineal &form, std::initializer_list<Command> commands)
{
    // The filter attaches itself to the application object and cannot be made without one.
    if (QCoreApplication::instance())
        new DialogKeys(form, commands);
}

// Expects the result of buildCommands, with an entry in each slot.
void describeCommands(const CommandObjects &commands, bool pointerOnlyOnPicture)
{
    for (const CommandRow &row : commandTable()) {
        // A copy for this entry, so the addition for Messlinie leaves the table's description as
        // it is.
        QString text = commandDescription(row.id);
        // Over windows of other programs X does not see the pointer on a Wayland desktop.
        if (row.id == Command::Messlinie && pointerOnlyOnPicture)
            text += QStringLiteral(". Unter Wayland folgt sie dem Mauszeiger über anderen "
                                   "Programmen nur auf dem eingefrorenen Bildschirm (Bildschirm "
                                   "einfrieren, Strg+B)");
        QAction *a = commands.items[std::size_t(row.id)]->menuAction();
        a->setStatusTip(text);
        a->setWhatsThis(text);
    }
}
