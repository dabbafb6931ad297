// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/RetUnit.h"

#include "addressbook/AddrBook.h"

namespace addressbook {

namespace {

const AddressPage::Table retTable{
    .objectName = "RetForm",
    .caption = "Return Address",
    .outerSize = {493, 471},
    .book = returnBookName,
    .fontField = &settings::TConfigRec::RetFont,
    .indexField = &settings::TConfigRec::RetRecNo,
    .fontGroupName = "GroupBox2",
    .fontGroupCaption = "Return Address Font",
    .fontLabelNames = {"Label2", "Label3", "Label4", "Label5", "Label6"},
    .addrBoxCaption = "Return Address",
    .addrBoxHeight = 293,
    .recordCaption = "Return Address (Record #",
    .newCaption = "Return Address (New)",
    .memoName = "ReturnMemo",
    .choiceName = "RetChoice",
    .fontNameName = "RetFontName",
    .fontSizeName = "RetFontSize",
    .saveName = "Button1",
    .colorName = "ColorBtn",
    .clearDelWidth = 81,
    .instructionNames = {"Label1", "Label7", "Label8", "Label9", "Label10", "Label11"},
    .instructionTexts =
        {
            "1: The Return Address, in the panel above, will be printed exactly as shown.",
            "2: To Clear the Return Address panel, Click \"Clear Addr\". Then type new address.",
            "3: To save the Return Address, shown above, to the data base, Click \"Save Addr\".",
            "4: To see the next  Return Address, in the data base,  Click \"Next Addr\".",
            "5:  To see the previous Return Address, in the data base, Click \"Prev Addr\".",
            "6: To delete the current record, from the data base, Click \"Del Addr\".",
        },
    .noBookChoiceMessage = "No Return Addresses have been saved.",
};

} // namespace

TRetForm::TRetForm(app::Wizard& wizard)
    : AddressPage(wizard, retTable)
{
    ReturnMemo = memo();
}

} // namespace addressbook
