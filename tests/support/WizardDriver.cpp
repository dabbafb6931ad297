// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WizardDriver.h"

#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "size/SizeUnit.h"

#include <QAbstractButton>
#include <QPrinter>
#include <QTest>

#include <gtest/gtest.h>

WizardDriver::WizardDriver()
    : wizard({dialogs, [this] { ++quitRequests; }})
{
}

WizardDriver::~WizardDriver() = default;

void WizardDriver::start()
{
    wizard.start();
}

void WizardDriver::click(QWidget* page, const char* name)
{
    ASSERT_NE(page, nullptr) << name;
    auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << page->objectName().toStdString() << " has no " << name;
    ASSERT_TRUE(page->isVisible()) << page->objectName().toStdString() << " is not shown";
    QTest::mouseClick(button, Qt::LeftButton);
}

void WizardDriver::walkTo(app::WizardPage* page)
{
    ASSERT_NE(wizard.currentPage(), nullptr) << "the wizard was not started";
    while (wizard.currentPage() != page) {
        app::WizardPage* from = wizard.currentPage();
        ASSERT_NE(from, wizard.PrnForm) << "Next never showed " << page->objectName().toStdString();
        click(from, "NextBtn");
        ASSERT_NE(wizard.currentPage(), from)
            << "Next on " << from->objectName().toStdString()
            << " stayed: " << dialogs.shown().join(QStringLiteral(" | ")).toStdString();
    }
}

void WizardDriver::show(app::WizardPage* page)
{
    wizard.moveTo(*page);
}

void WizardDriver::answerPrintToFile(const QString& path)
{
    dialogs.answerPrint(true, [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    });
}

std::vector<app::WizardPage*> WizardDriver::pages() const
{
    return wizard.pages();
}

QStringList WizardDriver::visiblePages() const
{
    QStringList names;
    for (app::WizardPage* page : pages())
        if (page->isVisible())
            names << page->objectName();
    return names;
}
