// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AddressPages.h"

#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/Wizard.h"
#include "size/SizeUnit.h"

QString AddressPageNames::recordCaption(int number) const
{
    return QStringLiteral("%1 (Record #%2)").arg(QString::fromLatin1(caption)).arg(number);
}

QString AddressPageNames::newCaption() const
{
    return QString::fromLatin1(caption) + QStringLiteral(" (New)");
}

const AddressPageNames recipientPage{
    .name = "Recipient",
    .label = "recipient page",
    .recipient = true,
    .book = "Address.Fil",
    .memo = "AddressMemo",
    .choice = "AddrChoice",
    .fontName = "AddrFontName",
    .fontSize = "AddrFontSize",
    .save = "SaveBtn",
    .color = "SpeedButton4",
    .fontGroup = "GroupBox3",
    .caption = "Address",
    .noBookChoice = "No Addresses have been saved.",
    .storedFont = &settings::TConfigRec::AddrFont,
    .storedIndex = &settings::TConfigRec::AddrRecNo,
    .page = [](const app::Wizard& w) -> addressbook::AddressPage* { return w.AddrForm; },
    .current = [](const app::Wizard& w) { return w.AddrForm->CurAddrRec; },
    .previous = [](const app::Wizard& w) -> app::WizardPage* { return w.SizeForm; },
    .next = [](const app::Wizard& w) -> app::WizardPage* { return w.RetForm; },
};

const AddressPageNames returnPage{
    .name = "Return",
    .label = "return-address page",
    .recipient = false,
    .book = "Return.Fil",
    .memo = "ReturnMemo",
    .choice = "RetChoice",
    .fontName = "RetFontName",
    .fontSize = "RetFontSize",
    .save = "Button1",
    .color = "ColorBtn",
    .fontGroup = "GroupBox2",
    .caption = "Return Address",
    .noBookChoice = "No Return Addresses have been saved.",
    .storedFont = &settings::TConfigRec::RetFont,
    .storedIndex = &settings::TConfigRec::RetRecNo,
    .page = [](const app::Wizard& w) -> addressbook::AddressPage* { return w.RetForm; },
    .current = [](const app::Wizard& w) { return w.RetForm->CurRetRec; },
    .previous = [](const app::Wizard& w) -> app::WizardPage* { return w.AddrForm; },
    .next = [](const app::Wizard& w) -> app::WizardPage* { return w.DetForm; },
};
