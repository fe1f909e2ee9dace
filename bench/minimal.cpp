// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up: the smallest Qt Widgets program that shows a window and draws one
// number in a font, the set-up every ruler pays for.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {
class Number : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(255, 255, 128));
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(11);
        p.setFont(font);
        p.drawText(QPoint(2, 12), QStringLiteral("100"));
    }
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Number w;
    w.resize(422, 27);
    w.show();
    return app.exec();
}
