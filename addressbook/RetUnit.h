// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddressPage.h"

namespace addressbook {

// The return-address page: the sender's address, its font, and the book "Return.Fil".
class TRetForm : public AddressPage {
    Q_OBJECT

public:
    explicit TRetForm(app::Wizard& wizard);

    // This page's names of the handlers that AddressPage shares and wires itself.
    void ReturnMemoChange() { MemoChange(); }
    void RetChoiceChange() { ChoiceChange(); }
    void RetFontNameChange() { FontNameChange(); }
    void RetFontSizeChange() { FontSizeChange(); }
    void Button1Click() { SaveClick(); }
    void ColorBtnClick() { ColorClick(); }

    QPlainTextEdit* ReturnMemo = nullptr;
    std::int32_t& CurRetRec = current_;
};

} // namespace addressbook
