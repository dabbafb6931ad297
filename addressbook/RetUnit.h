// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddressPage.h"

// The return-address page: the sender's address, its font, and the book "Return.Fil".
class TRetForm : public AddressPage {
    Q_OBJECT

public:
    explicit TRetForm(Wizard& wizard);

    void ReturnMemoChange() { MemoChange(); }
    void RetChoiceChange() { ChoiceChange(); }
    void RetFontNameChange() { FontNameChange(); }
    void RetFontSizeChange() { FontSizeChange(); }
    void Button1Click() { SaveClick(); }
    void ColorBtnClick() { ColorClick(); }

    QPlainTextEdit* ReturnMemo = nullptr;
    std::int32_t& CurRetRec = current_;
};
