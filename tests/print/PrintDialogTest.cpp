// SPDX-License-Identifier: GPL-3.0-or-later
// The real print dialog, closed by a timer as a user would close it.
#include "platform/qt/QtDialogs.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

const QStringList ownFiles{"Postwain.Cfg", "Address.Fil", "Return.Fil", "XXX.XXX"};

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

template <typename Widget> Widget* part(QPrintDialog* dialog, const char* name)
{
    auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Chooses "Print to File (PDF)", the last entry of the printer list, and types `name`.
void printToFile(QPrintDialog* dialog, const QString& name)
{
    auto* printers = part<QComboBox>(dialog, "printers");
    printers->setCurrentIndex(printers->count() - 1);
    ASSERT_EQ(printers->currentText(), "Print to File (PDF)");
    part<QLineEdit>(dialog, "filename")->setText(name);
}

// Presses Print. A message box that opens instead is closed, and its text returned.
QString pressPrint(QPrintDialog* dialog)
{
    auto box = std::make_shared<QString>();
    QTimer::singleShot(0, [box] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *box = message->text();
            message->defaultButton() ? message->defaultButton()->click() : message->reject();
        }
    });
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return *box;
}

TEST(PrintDialog, OffersTheDriverSettingsAndPrintingToAFileButNoPageRange)
{
    ScopedWorkDir dir;
    QPrinter printer(QPrinter::HighResolution);
    bool seen = false;
    whenDialogOpens([&seen](QPrintDialog* dialog) {
        seen = true;
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintToFile));
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintShowPageSize));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        // Outside the home folder Qt proposed the home folder; the file goes to the working one.
        EXPECT_EQ(part<QLineEdit>(dialog, "filename")->text(),
                  QDir::current().absoluteFilePath("print.pdf"));

        // With the options shown, for each printer, CUPS queues included, and the PDF file:
        // the driver's settings can be reached, the page range and page set cannot.
        for (auto* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            if (button->text().startsWith("&Options"))
                button->click();
        ASSERT_TRUE(part<QWidget>(dialog, "copies")->isVisibleTo(dialog));
        auto* printers = part<QComboBox>(dialog, "printers");
        for (int i = 0; i < printers->count(); ++i) {
            if (printers->itemText(i).isEmpty())
                continue; // the separator
            printers->setCurrentIndex(i);
            const std::string name = printers->itemText(i).toStdString();
            EXPECT_TRUE(part<QPushButton>(dialog, "properties")->isVisibleTo(dialog)) << name;
            for (const char* unreachable :
                 {"printRange", "pagesRadioButton", "pagesLineEdit", "pageSetCombo"})
                EXPECT_FALSE(part<QWidget>(dialog, unreachable)->isVisibleTo(dialog))
                    << unreachable << " on " << name;
        }

        auto* copies = part<QSpinBox>(dialog, "copies");
        ASSERT_NE(copies, nullptr);
        copies->setValue(3);
        printToFile(dialog, "print.pdf");
        EXPECT_EQ(pressPrint(dialog), QString());
    });
    platform::QtDialogs dialogs;
    EXPECT_TRUE(dialogs.print(printer, ownFiles));
    EXPECT_TRUE(seen);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    EXPECT_TRUE(printer.pageRanges().isEmpty());
}

TEST(PrintDialog, ARelativeNameIsAFileInTheWorkingFolder)
{
    ScopedWorkDir dir;
    QPrinter printer(QPrinter::HighResolution);
    whenDialogOpens([](QPrintDialog* dialog) {
        printToFile(dialog, "envelope.pdf");
        EXPECT_EQ(pressPrint(dialog), QString());
    });
    platform::QtDialogs dialogs;
    EXPECT_TRUE(dialogs.print(printer, ownFiles));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QDir::current().absoluteFilePath("envelope.pdf"));
}

// Refused in the dialog before Qt's own checks, which open the file (and waited for ever on a
// FIFO) and offered to overwrite an address book. The dialog stays open for another name.
TEST(PrintDialog, TheProgramsOwnFilesAndWhatIsNoRegularFileAreRefused)
{
    ScopedWorkDir dir;
    writeBytes("Address.Fil", std::vector<unsigned char>(357, 'a'));
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    const QString working = QDir::currentPath();
    const struct {
        const char* typed;
        QString message;
    } cases[] = {
        {"Address.Fil", "Cannot print to \"" + working +
                            "/Address.Fil\", which is Postwain's own file \"Address.Fil\"; "
                            "choose another file."},
        {"XXX.XXX", "Cannot print to \"" + working +
                        "/XXX.XXX\", which is Postwain's own file \"XXX.XXX\"; choose another "
                        "file."},
        {"pipe", "Cannot print to \"" + working +
                     "/pipe\", which is not a regular file; choose another file."},
        {"/dev/full", "Cannot print to \"/dev/full\", which is not a regular file; choose "
                      "another file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QPrinter printer(QPrinter::HighResolution);
        whenDialogOpens([&c](QPrintDialog* dialog) {
            printToFile(dialog, QString::fromLatin1(c.typed));
            EXPECT_EQ(pressPrint(dialog), c.message);
            EXPECT_TRUE(dialog->isVisible());
            printToFile(dialog, "envelope.pdf");
            EXPECT_EQ(pressPrint(dialog), QString());
        });
        platform::QtDialogs dialogs;
        EXPECT_TRUE(dialogs.print(printer, ownFiles));
        EXPECT_EQ(printer.outputFileName(), QDir::current().absoluteFilePath("envelope.pdf"));
    }
    EXPECT_EQ(readBytes("Address.Fil"), std::vector<unsigned char>(357, 'a'));
    EXPECT_FALSE(fileExists("XXX.XXX"));
    EXPECT_FALSE(fileExists("envelope.pdf")) << "nothing is written before the print";
}

TEST(PrintDialog, CancelPrintsNothing)
{
    ScopedWorkDir dir;
    QPrinter printer(QPrinter::HighResolution);
    whenDialogOpens([](QPrintDialog* dialog) { dialog->reject(); });
    platform::QtDialogs dialogs;
    EXPECT_FALSE(dialogs.print(printer, ownFiles));
}

} // namespace
