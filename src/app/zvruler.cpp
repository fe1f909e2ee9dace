#include "app/zvruler.h"

#include "platform/errors.h"
#include "platform/screen.h"
#include "ruler/zvxyrul.h"

int runZvRuler(int argc, char **argv)
{
    // The pixel scale counts screen pixels and the window's sizes are screen pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ZvApplication app(argc, argv);
    app.setTitle(QStringLiteral("Zelv Lineal"));
    const int ppi = zvscreen::readPixelsPerInch();
    TzvXYRul ruler(ppi);
    ruler.resize(422, 27);
    ruler.show();
    return app.exec();
}
