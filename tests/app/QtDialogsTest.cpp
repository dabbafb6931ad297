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
        }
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
