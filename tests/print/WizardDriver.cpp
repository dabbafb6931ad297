// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/print/WizardDriver.h"

#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "settings/ConfigFile.h"
#include "size/SizeUnit.h"
#include "tests/support/TempDir.h"

#include <QPrinter>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstring>

WizardDriver::WizardDriver() = default;
WizardDriver::~WizardDriver() = default;

void WizardDriver::start()
{
    wizard = std::make_unique<Wizard>(WizardServices{dialogs, [this] { ++quitRequests; }});
    wizard->start();
}

void WizardDriver::click(WizardPage* page, const char* button)
{
    auto* target = page->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(target, nullptr) << button;
    ASSERT_TRUE(page->isVisible()) << page->objectName().toStdString();
    QTest::mouseClick(target, Qt::LeftButton);
}

void WizardDriver::walkToPrnForm()
{
    click(wizard->IntroForm, "NextBtn");
    click(wizard->SizeForm, "NextBtn");
    click(wizard->AddrForm, "NextBtn");
    click(wizard->RetForm, "NextBtn");
    click(wizard->DetForm, "NextBtn");
    ASSERT_EQ(wizard->currentPage(), wizard->PrnForm);
}

void WizardDriver::answerPrintToFile(const QString& path)
{
    dialogs.answerPrint(true, [path](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    });
}

std::vector<unsigned char> recordBytes(const settings::TConfigRec& config)
{
    std::vector<unsigned char> bytes(sizeof config);
    std::memcpy(bytes.data(), &config, sizeof config);
    return bytes;
}

void writeSettingsFile(void (*change)(settings::TConfigRec&))
{
    settings::TConfigRec config{};
    settings::ApplyDefaults(config);
    change(config);
    writeBytes(settings::configFileName, recordBytes(config));
}

std::vector<unsigned char> firstRunSettingsBytes()
{
    std::vector<unsigned char> bytes(120, 0);
    const auto put = [&bytes](std::size_t at, std::initializer_list<unsigned char> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + std::ptrdiff_t(at));
    };
    put(0, {0x83, 0x00, 0x00, 0x00, 0x00, 0x50});
    put(6, {0x82, 0x00, 0x00, 0x00, 0x00, 0x68});
    put(12, {0x06, 'S', 'y', 's', 't', 'e', 'm'});
    put(52, {0x0A});
    put(56, {0x06, 'S', 'y', 's', 't', 'e', 'm'});
    put(96, {0x0A});
    return bytes;
}
