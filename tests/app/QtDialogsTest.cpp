// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs, closed by a timer once they are open.
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool wordWrap = false;
    int labelMaxWidth = 0;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QPoint centre;
    QRect screen;
};

// Opens a box through `open`, records what it shows, and closes it with its OK button.
template <typename Open> SeenBox whileOpen(Open open)
{
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (auto* b : box->buttons())
            seen.buttons << b->text().remove('&');
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.wordWrap = label->wordWrap();
            seen.labelMaxWidth = label->maximumWidth();
            seen.labelFormat = label->textFormat();
        }
        seen.centre = box->frameGeometry().center();
        seen.screen = box->screen()->availableGeometry();
        box->defaultButton()->click();
    });
    open();
    return seen;
}

} // namespace

TEST(QtDialogsTest, AlertIsTheErrorDialogWithOneOkButton)
{
    platform::QtDialogs dialogs;
    const QString longText(400, QLatin1Char('w'));
    const SeenBox seen = whileOpen([&] { dialogs.alert("Nothing to Save " + longText); });
    EXPECT_EQ(seen.caption, "Error");
    EXPECT_EQ(seen.text, "Nothing to Save " + longText);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(seen.wordWrap);
    EXPECT_EQ(seen.labelMaxWidth,
              QGuiApplication::primaryScreen()->availableGeometry().width() / 2);
}

TEST(QtDialogsTest, DefaultErrorBoxAddsAFullStopUnderTheApplicationTitle)
{
    platform::QtDialogs dialogs;
    const SeenBox seen = whileOpen([&] { dialogs.errorBox("File access denied"); });
    EXPECT_EQ(seen.caption, "Postwain");
    EXPECT_EQ(seen.text, "File access denied.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QStringList{"OK"});
}

// Markup is shown as typed: a "<b>" typed into a size edit, a file name in angle brackets.
TEST(QtDialogsTest, BoxesShowTheirTextAsPlainText)
{
    platform::QtDialogs dialogs;
    const SeenBox alert = whileOpen([&] { dialogs.alert("<b>x is not a valid number."); });
    EXPECT_EQ(alert.text, "<b>x is not a valid number.");
    EXPECT_EQ(alert.labelFormat, Qt::PlainText);
    const SeenBox error =
        whileOpen([&] { dialogs.errorBox("Cannot write the file \"<envelope>.pdf\""); });
    EXPECT_EQ(error.text, "Cannot write the file \"<envelope>.pdf\".");
    EXPECT_EQ(error.labelFormat, Qt::PlainText);
}

// Centred once the word wrap has settled, for one line and for many.
TEST(QtDialogsTest, BoxesAreCentredOnTheScreen)
{
    platform::QtDialogs dialogs;
    for (const int words : {3, 150, 400}) {
        const SeenBox seen = whileOpen([&] { dialogs.alert(QString("word ").repeated(words)); });
        EXPECT_LE((seen.centre - seen.screen.center()).manhattanLength(), 2)
            << words << " words: centre " << seen.centre.x() << "," << seen.centre.y()
            << " on a screen of " << seen.screen.width() << " x " << seen.screen.height();
    }
}
