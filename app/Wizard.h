// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"

#include <functional>
#include <memory>
#include <vector>

namespace size {
class TSizeForm;
}
namespace addressbook {
class TAddrForm;
class TRetForm;
} // namespace addressbook
namespace print {
class TPrnForm;
}

namespace app {

class WizardPage;
class TIntroForm;
class TDetForm;

// What the pages need from outside the window system's own widgets. The program passes
// the real ones; tests pass scripted fakes.
struct WizardServices {
    platform::Dialogs& dialogs;
    // Asks the event loop to end; the program then exits with code 0.
    std::function<void()> quit;
};

// The six pages and the order of the wizard. The pages are created hidden, in that order,
// and live until the program ends. A page moves on by asking the wizard for the page after
// it or the one before; no page knows its neighbours.
class Wizard {
public:
    explicit Wizard(WizardServices services);
    ~Wizard();
    Wizard(const Wizard&) = delete;
    Wizard& operator=(const Wizard&) = delete;

    // Shows the welcome page, which runs its activation.
    void start();
    // Hides `from` and shows the page after it, or the one before it, which runs its
    // activation.
    void moveToNext(const WizardPage& from);
    void moveToPrevious(const WizardPage& from);
    // Hides the page on show and shows `page`, which runs its activation.
    void moveTo(WizardPage& page);
    void quit();

    platform::Dialogs& dialogs() const { return services_.dialogs; }
    WizardPage* currentPage() const { return current_; }
    // The six pages in the wizard's order.
    std::vector<WizardPage*> pages() const;

    TIntroForm* IntroForm = nullptr;
    size::TSizeForm* SizeForm = nullptr;
    addressbook::TAddrForm* AddrForm = nullptr;
    addressbook::TRetForm* RetForm = nullptr;
    TDetForm* DetForm = nullptr;
    print::TPrnForm* PrnForm = nullptr;

private:
    // The page `step` places after `from` in the wizard's order (before it, for -1).
    WizardPage& pageBeside(const WizardPage& from, int step) const;
    void show(WizardPage& page);

    WizardServices services_;
    // In the wizard's order.
    std::vector<std::unique_ptr<WizardPage>> pages_;
    WizardPage* current_ = nullptr;
};

} // namespace app
