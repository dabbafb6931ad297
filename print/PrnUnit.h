// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WizardPage.h"
#include "platform/qt/Printer.h"

#include <QPrinter>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;

namespace platform {
class RadioGroup;
}

namespace print {

// The orientation page: how the envelope is fed into the printer, and the print run.
class TPrnForm : public app::WizardPage {
    Q_OBJECT

public:
    explicit TPrnForm(app::Wizard& wizard);
    ~TPrnForm() override;

    void FormActivate() override;
    void FinishBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
    void SaveConfig();
    void PrintEnv();

    QGroupBox* GroupBox1 = nullptr;
    platform::RadioGroup* Orientation = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    platform::RadioGroup* Position = nullptr;
    QLabel* Label2 = nullptr;

    // The program's printer: the print dialog and every print of the run use it, so the
    // choices made in the dialog and the orientation last set stay for a later print. It is
    // made at its first use, from the system's default printer: making it asks CUPS about
    // its queues, which start-up does not wait for.
    QPrinter& printer();

    // How the print run reaches the printer; tests put a fake in place of Qt's.
    using PrinterFactory = std::function<std::unique_ptr<platform::Printer>(QPrinter&)>;
    void setPrinterFactory(PrinterFactory factory) { printerFactory_ = std::move(factory); }

private:
    std::unique_ptr<QPrinter> printer_;
    PrinterFactory printerFactory_;
    // Set from the start of a print run to its end: the page's buttons do nothing meanwhile.
    bool printing_ = false;
};

} // namespace print
