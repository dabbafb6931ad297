// SPDX-License-Identifier: GPL-3.0-or-later
// The real print dialog, closed by a timer as a user would close it.
#include "platform/qt/QtDialogs.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs `answer` on the print dialog once it is open. No print dialog within 15 seconds fails
// the test, and whatever modal dialog is open then is closed, so that the test cannot hang.
void whenDialogOpens(std::function<void(QPrintDialog*)> answer)
{
    auto* timer = new QTimer(qApp);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, ticks] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog && ++*ticks < 750)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            return answer(dialog);
        ADD_FAILURE() << "the print dialog did not open";
        if (auto* other = qobject_cast<QDialog*>(modal))
            other->reject();
    });
    timer->start(20);
}

TEST(PrintDialog, OffersPrintingToAFileAndHandsTheCopyCountToThePrinter)
{
    ScopedWorkDir dir;
    QPrinter printer(QPrinter::HighResolution);
    bool seen = false;
    whenDialogOpens([&seen](QPrintDialog* dialog) {
        seen = true;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(copies, nullptr);
        copies->setValue(3);
        dialog->accept();
    });
    platform::QtDialogs dialogs;
    EXPECT_TRUE(dialogs.print(printer));
    EXPECT_TRUE(seen);
    EXPECT_EQ(printer.copyCount(), 3);
}

TEST(PrintDialog, CancelPrintsNothing)
{
    ScopedWorkDir dir;
    QPrinter printer(QPrinter::HighResolution);
    whenDialogOpens([](QPrintDialog* dialog) { dialog->reject(); });
    platform::QtDialogs dialogs;
    EXPECT_FALSE(dialogs.print(printer));
}

} // namespace
