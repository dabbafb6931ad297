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
    AddrForm = create<TAddrForm>(pages_, *this);
    RetForm = create<TRetForm>(pages_, *this);
    DetForm = create<TDetForm>(pages_, *this);
    PrnForm = create<TPrnForm>(pages_, *this);
}

Wizard::~Wizard() = default;

void Wizard::start()
{
    show(IntroForm);
}

void Wizard::moveTo(WizardPage* from, WizardPage* to)
{
    from->hide();
    show(to);
}

void Wizard::quit()
{
    services_.quit();
}

void Wizard::show(WizardPage* page)
{
    current_ = page;
    centreOnScreen(page);
    page->show();
    page->raise();
    page->activateWindow();
    platform::runGuarded(dialogs(), [page] { page->FormActivate(); });
}
