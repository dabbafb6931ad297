// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's yardstick: the least that a Qt Widgets program can do to show a
// window like the welcome page. One window of the welcome page's size, with a label and two
// buttons where the page has its text and its Next and Cancel, in Qt's default font and
// style.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    // The welcome page's client area.
    window.resize(341, 198);
    auto* label = new QLabel(QStringLiteral("Welcome"), &window);
    label->setGeometry(24, 8, 263, 44);
    auto* next = new QPushButton(QStringLiteral("Next"), &window);
    next->setGeometry(88, 136, 75, 25);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
    cancel->setGeometry(176, 136, 75, 25);
    window.show();
    return app.exec();
}
