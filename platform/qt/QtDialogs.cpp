// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>

namespace platform {

namespace {

void showMessage(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setWordWrap(true);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            label->setMaximumWidth(screen->availableGeometry().width() / 2);
    }
    box.exec();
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

bool QtDialogs::print(QPrinter& printer)
{
    QPrintDialog dialog(&printer);
    // Printing to a PDF file stands in for a virtual printer, which Linux does not have;
    // page ranges, selection and the like have no meaning for one envelope.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

QString QtDialogs::applicationTitle()
{
    return QStringLiteral("Postwain");
}

} // namespace platform
