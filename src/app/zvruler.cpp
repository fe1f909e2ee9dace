#include "app/zvruler.h"

#include "app/lineal.h"
#include "platform/errors.h"
#include "platform/screen.h"
#include "settings/inifilestore.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int runZvRuler(int argc, char **argv)
{
    // The pixel scale counts screen pixels and the window's sizes are screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));
    QCoreApplication::setApplicationName(QStringLiteral("zvruler"));

    // Qt's own dialogs and key names speak German, as the rest of the program does.
    QTranslator qtGerman;
    if (qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtGerman);

    const int pixelsPerInch = zvscreen::readPixelsPerInch();
    TFormLineal formLineal(pixelsPerInch, nullptr, IniFileStore::defaultFileName());

    QWidget formOffset(nullptr, Qt::Tool);
    formOffset.setWindowTitle(QStringLiteral("Offset / Tranparenz"));
    formOffset.resize(165, 86);
    formLineal.setOffsetDialog(&formOffset);

    formLineal.show();
    return app.exec();
}
