// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include "platform/qt/PrintFile.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace platform {

namespace {

// A message box centred on the screen once it has its final size: Qt places a box before its
// word-wrapped text has settled, too high for a long message.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!shown)
            return;
        const QRect available = shown->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        // A box larger than the screen keeps its top left corner on it.
        frame.moveTopLeft(
            {qMax(frame.left(), available.left()), qMax(frame.top(), available.top())});
        move(frame.topLeft());
    }
};

void showMessage(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    CentredMessageBox box(icon, caption, text, QMessageBox::Ok);
    // The text is shown as it is: a typed "<b>" or a file name in angle brackets is no markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            label->setMaximumWidth(screen->availableGeometry().width() / 2);
    }
    box.exec();
}

// Qt's dialog widgets by the names its forms give them.
template <typename Widget> Widget* part(QPrintDialog& dialog, const char* name)
{
    return dialog.findChild<Widget*>(QString::fromLatin1(name));
}

// Qt proposes the home folder when the program runs outside it, and a relative name would
// land there too; the program keeps its files in the working folder.
void proposeFileInWorkingFolder(QPrintDialog& dialog)
{
    if (auto* fileName = part<QLineEdit>(dialog, "filename"))
        fileName->setText(QDir::current().absoluteFilePath(QStringLiteral("print.pdf")));
}

// Takes the page range and page set out of reach each time the dialog is shown: on a CUPS
// printer Qt shows them whatever the dialog's options say, and a range without page 1
// printed nothing.
class PageRangeHider : public QObject {
public:
    explicit PageRangeHider(QPrintDialog& dialog)
        : dialog_(dialog)
    {
        dialog.installEventFilter(this);
    }
    ~PageRangeHider() override { dialog_.removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_ && event->type() == QEvent::Show) {
            for (const char* name : {"gbPrintRange", "pageSetLabel", "pageSetCombo"}) {
                if (auto* widget = part<QWidget>(dialog_, name))
                    widget->hide();
            }
        }
        return false;
    }

private:
    QPrintDialog& dialog_;
};

// Checks a file to print to before Qt's own checks, which open the file (and would wait for
// ever on a FIFO) and offer to overwrite it (an address book, say), and which then run as
// before. A relative name is made absolute in the working folder first.
void checkTheFileFirst(QPrintDialog& dialog, const QStringList& ownFiles)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* fileName = part<QLineEdit>(dialog, "filename");
    // Qt's own checks are a private step of its dialog.
    const QMetaMethod qtChecks =
        dialog.metaObject()->method(dialog.metaObject()->indexOfMethod("_q_checkFields()"));
    if (!buttons || !fileName || !qtChecks.isValid())
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(
        buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, fileName, ownFiles, qtChecks] {
            if (fileName->isEnabled()) {
                if (!fileName->text().isEmpty())
                    fileName->setText(QDir::current().absoluteFilePath(fileName->text()));
                if (const std::optional<QString> refusal =
                        printFileRefusal(fileName->text(), ownFiles)) {
                    QMessageBox box(QMessageBox::Warning, dialog.windowTitle(),
                                    *refusal + QLatin1Char('.'), QMessageBox::Ok, &dialog);
                    box.setTextFormat(Qt::PlainText);
                    box.exec();
                    return;
                }
            }
            qtChecks.invoke(&dialog);
        });
}

} // namespace

void QtDialogs::beep()
{
    QApplication::beep();
}

void QtDialogs::alert(const QString& text)
{
    showMessage(QMessageBox::Critical, QStringLiteral("Error"), text);
}

void QtDialogs::errorBox(const QString& message)
{
    showMessage(QMessageBox::Critical, applicationTitle(), message + QLatin1Char('.'));
}

std::optional<QColor> QtDialogs::chooseColor(const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtDialogs::print(QPrinter& printer, const QStringList& ownFiles)
{
    QPrintDialog dialog(&printer);
    // Printing to a PDF file stands in for a virtual printer, which Linux does not have. The
    // Properties button reaches the page size, the paper source and the driver's options.
    // Page ranges, selection and the like have no meaning for one envelope.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (printer.outputFileName().isEmpty())
        proposeFileInWorkingFolder(dialog);
    PageRangeHider hider(dialog);
    checkTheFileFirst(dialog, ownFiles);
    return dialog.exec() == QDialog::Accepted;
}

QString QtDialogs::applicationTitle()
{
    return QStringLiteral("Postwain");
}

} // namespace platform
