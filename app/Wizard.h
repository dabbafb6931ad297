// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"

#include <functional>
#include <memory>
#include <vector>

class WizardPage;
class TIntroForm;
class TAddrForm;
class TRetForm;
class TDetForm;
class TPrnForm;
namespace size {
class TSizeForm;
}

// What the pages need from outside the window system's own widgets. The program passes
// the real ones; tests pass scripted fakes.
struct WizardServices {
    platform::Dialogs& dialogs;
    // Asks the event loop to end; the program then exits with code 0.
    std::function<void()> quit;
};

// The six pages and the flow between them. The pages are created hidden, in the order of
// the wizard, and live until the program ends.
class Wizard {
public:
    explicit Wizard(WizardServices services);
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // Shows the welcome page, which runs its activation.
    void start();
    // Hides `from` and shows `to`, which runs its activation.
    void moveTo(WizardPage* from, WizardPage* to);
    void quit();

    platform::Dialogs& dialogs() const { return services_.dialogs; }
    const WizardServices& services() const { return services_; }
    WizardPage* currentPage() const { return current_; }

    TIntroForm* IntroForm = nullptr;
    size::TSizeForm* SizeForm = nullptr;
    TAddrForm* AddrForm = nullptr;
    TRetForm* RetForm = nullptr;
    TDetForm* DetForm = nullptr;
    TPrnForm* PrnForm = nullptr;

private:
    void show(WizardPage* page);

    WizardServices services_;
    std::vector<std::unique_ptr<WizardPage>> pages_;
    WizardPage* current_ = nullptr;
};
