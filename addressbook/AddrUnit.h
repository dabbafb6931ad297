// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddressPage.h"

namespace addressbook {

// The recipient page: the recipient's address, its font, and the book "Address.Fil".
class TAddrForm : public AddressPage {
    Q_OBJECT

public:
    explicit TAddrForm(app::Wizard& wizard);

    // This page's names of the handlers that AddressPage shares and wires itself.
    void AddressMemoChange() { MemoChange(); }
    void AddrChoiceChange() { ChoiceChange(); }
    void AddrFontNameChange() { FontNameChange(); }
    void AddrFontSizeChange() { FontSizeChange(); }
    void SaveBtnClick() { SaveClick(); }
    void SpeedButton4Click() { ColorClick(); }

    QPlainTextEdit* AddressMemo = nullptr;
    std::int32_t& CurAddrRec = current_;
};

} // namespace addressbook
