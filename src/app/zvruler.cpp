// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/zvruler.h"

#include "app/application.h"
#include "app/commandline.h"
#include "app/lineal.h"
#include "dialogs/about.h"
#include "dialogs/offset.h"
#include "dialogs/programpicture.h"
#include "platform/quitsignals.h"
#include "platform/screen.h"
#include "platform/standardstreams.h"
#include "settings/inifilestore.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
// A Wayland client cannot place its own window, and dragging and snapping are all about placing
// it: prefer X11 through XWayland when it is there and the user chose no platform.
void preferX11OnWayland()
{
    const bool wayland =
        qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (wayland && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}
} // namespace

int runZvRuler(int argc, char **argv)
{
    const StandardStreams streams = StandardStreams::keepOpen();
    const CommandLine commandLine = parseCommandLine(argc, argv, streams.output);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    preferX11OnWayland();
    // The pixel scale counts screen pixels and the window's sizes are screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ZvApplication app(argc, argv);
    // From here on a kill, Ctrl+C or a closing terminal closes the window and ends the program.
    QuitSignals quitSignals;
    app.setTitle(QStringLiteral("Zelv Lineal"));
    QCoreApplication::setApplicationName(QStringLiteral("zvruler"));
    // Lets a desktop shell match the window to the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zvruler"));

    // Qt's own dialogs and key names speak German, as the rest of the program does.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtGerman);

    const int pixelsPerInch = zvscreen::readPixelsPerInch();
    TFormLineal formLineal(pixelsPerInch, nullptr,
                           commandLine.settingsFile.isEmpty() ? IniFileStore::defaultFileName()
                                                              : commandLine.settingsFile,
                           ScreenAccess::forThisSession());

    // No parent: the dialog is an ordinary window, not kept above the ruler.
    formLineal.setOffsetDialogFactory([](TzvXYRul &ruler) -> std::unique_ptr<QWidget> {
        return std::make_unique<TFormOffset>(ruler);
    });

    // The About box shows the resolution the ruler measures with.
    formLineal.setAboutFactory([](TFormLineal *owner) -> QDialog * {
        return new TAboutBox1(owner->ruler()->pixelsPerInch(), owner, {}, owner->pixelsPerInch());
    });
    QApplication::setWindowIcon(zvpicture::programIcon());
    app.setMessageAnchor(formLineal.ruler());
    return runWindow(app, formLineal, quitSignals);
}

int runWindow(ZvApplication &app, TFormLineal &form, QuitSignals &quitSignals)
{
    bool signalled = false;
    const auto onSignal = [&app, &signalled] {
        if (!signalled) {
            signalled = true;
            app.setReporter(&writeErrorToStderr);
        }
        // Every loop ends, a dialog's and a message box's too; the close follows outside them,
        // so it never runs inside a close that is already under way.
        QCoreApplication::exit(0);
    };
    const QMetaObject::Connection connection =
        QObject::connect(&quitSignals, &QuitSignals::received, &app, onSignal);
    // One may have come while the window was made, in a message box of its own.
    if (quitSignals.requests() > 0)
        onSignal();
    form.show();
    const int status = signalled ? 0 : app.exec();
    if (signalled && form.isVisible())
        form.close();
    const bool saved = form.finishSettings();
    QObject::disconnect(connection);
    if (!saved)
        return 1;
    return signalled ? 0 : status;
}
