// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddressPage.h"

// The recipient page: the recipient's address, its font, and the book "Address.Fil".
class TAddrForm : public AddressPage {
    Q_OBJECT

public:
    explicit TAddrForm(Wizard& wizard);

    void AddressMemoChange() { MemoChange(); }
    void AddrChoiceChange() { ChoiceChange(); }
    void AddrFontNameChange() { FontNameChange(); }
    void AddrFontSizeChange() { FontSizeChange(); }
    void SaveBtnClick() { SaveClick(); }
    void SpeedButton4Click() { ColorClick(); }

    QPlainTextEdit* AddressMemo = nullptr;
    std::int32_t& CurAddrRec = current_;
};
