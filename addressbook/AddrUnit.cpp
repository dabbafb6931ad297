// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrUnit.h"

#include "addressbook/AddrBook.h"

namespace addressbook {

namespace {

const AddressPage::Table addrTable{
    .objectName = "AddrForm",
    .caption = "Address Envelope",
    .outerSize = {494, 471},
    .book = addressBookName,
    .fontField = &settings::TConfigRec::AddrFont,
    .indexField = &settings::TConfigRec::AddrRecNo,
    .fontGroupName = "GroupBox3",
    .fontGroupCaption = "Address Font",
    .fontLabelNames = {"Label6", "Label7", "Label8", "Label9", "Label10"},
    .addrBoxCaption = "Address",
    .addrBoxHeight = 297,
    .recordCaption = "Address (Record #",
    .newCaption = "Address (New)",
    .memoName = "AddressMemo",
    .choiceName = "AddrChoice",
    .fontNameName = "AddrFontName",
    .fontSizeName = "AddrFontSize",
    .saveName = "SaveBtn",
    .colorName = "SpeedButton4",
    .clearDelWidth = 83,
    .instructionNames = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label11"},
    .instructionTexts =
        {
            "1: The Address, in the panel above, will be printed exactly as shown.",
            "2: To Clear the Address panel, Click \"Clear Addr\". Then type new address.",
            "3: To save the Address, shown above, to the data base, Click \"Save Addr\".",
            "4: To see the next  address, in the data base,  Click \"Next Addr\".",
            "5:  To see the previous address, in the data base, Click \"Prev Addr\".",
            "6: To delete the current record, from the data base, Click \"Del Addr\".",
        },
    .noBookChoiceMessage = "No Addresses have been saved.",
};

} // namespace

TAddrForm::TAddrForm(app::Wizard& wizard)
    : AddressPage(wizard, addrTable)
{
    AddressMemo = memo();
}

} // namespace addressbook
