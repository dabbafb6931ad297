// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Wizard.h"

#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "size/SizeUnit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <stdexcept>

namespace app {

namespace {

template <typename Page>
Page* create(std::vector<std::unique_ptr<WizardPage>>& pages, Wizard& wizard)
{
    auto page = std::make_unique<Page>(wizard);
    Page* raw = page.get();
    pages.push_back(std::move(page));
    return raw;
}

void centreOnScreen(QWidget* page)
{
    const QScreen* screen = page->screen() ? page->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = page->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    page->move(frame.topLeft());
}

} // namespace

Wizard::Wizard(WizardServices services)
    : services_(std::move(services))
{
    IntroForm = create<TIntroForm>(pages_, *this);
    SizeForm = create<size::TSizeForm>(pages_, *this);
    AddrForm = create<addressbook::TAddrForm>(pages_, *this);
    RetForm = create<addressbook::TRetForm>(pages_, *this);
    DetForm = create<TDetForm>(pages_, *this);
    PrnForm = create<print::TPrnForm>(pages_, *this);
}

Wizard::~Wizard() = default;

void Wizard::start()
{
    show(*IntroForm);
}

std::vector<WizardPage*> Wizard::pages() const
{
    std::vector<WizardPage*> pages;
    for (const auto& page : pages_)
        pages.push_back(page.get());
    return pages;
}

WizardPage& Wizard::pageBeside(const WizardPage& from, int step) const
{
    const auto at = std::find_if(pages_.begin(), pages_.end(),
                                 [&from](const auto& page) { return page.get() == &from; });
    const auto index = std::distance(pages_.begin(), at) + step;
    // The welcome page has no Back button, the orientation page Finish instead of Next.
    if (at == pages_.end() || index < 0 || index >= std::ssize(pages_))
        throw std::logic_error("no page there in the wizard's order");
    return *pages_[std::size_t(index)];
}

void Wizard::moveToNext(const WizardPage& from)
{
    moveTo(pageBeside(from, 1));
}

void Wizard::moveToPrevious(const WizardPage& from)
{
    moveTo(pageBeside(from, -1));
}

void Wizard::moveTo(WizardPage& page)
{
    if (current_)
        current_->hide();
    show(page);
}

void Wizard::quit()
{
    services_.quit();
}

void Wizard::show(WizardPage& page)
{
    current_ = &page;
    centreOnScreen(&page);
    page.show();
    page.raise();
    page.activateWindow();
    platform::runGuarded(dialogs(), [&page] { page.FormActivate(); });
}

} // namespace app
