// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "addressbook/LineList.h"
#include "app/WizardPage.h"
#include "platform/qt/TextFont.h"
#include "settings/ConfigRec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QToolButton;

namespace addressbook {

// The address page of either book: the recipient page and the return-address page are one
// implementation, told apart by a table of differences. The page edits an address in its
// memo, chooses the memo's font and keeps addresses in its book.
class AddressPage : public app::WizardPage {
    Q_OBJECT

public:
    // Everything that sets one address page apart from the other.
    struct Table {
        const char* objectName;
        const char* caption;
        QSize outerSize;
        const char* book;
        settings::TFontRec settings::TConfigRec::*fontField;
        std::int32_t settings::TConfigRec::*indexField;

        const char* fontGroupName;
        const char* fontGroupCaption;
        std::array<const char*, 5> fontLabelNames;
        const char* addrBoxCaption;
        int addrBoxHeight;
        const char* recordCaption; // followed by the record number and ")"
        const char* newCaption;

        const char* memoName;
        const char* choiceName;
        const char* fontNameName;
        const char* fontSizeName;
        const char* saveName;
        const char* colorName;
        int clearDelWidth;

        std::array<const char*, 6> instructionNames;
        std::array<const char*, 6> instructionTexts;
        const char* noBookChoiceMessage;
    };

    // The point sizes of the size box's items, in their order.
    static constexpr std::array<int, 12> FontSizeTable = {6,  8,  10, 12, 14, 16,
                                                          18, 20, 22, 24, 26, 28};

    AddressPage(app::Wizard& wizard, const Table& table);

    // The memo's font and lines, as the print run takes them.
    platform::TextFont memoFont() const { return memoFont_; }
    QStringList memoLines() const;

    void FormActivate() override;
    void ShowAddress(std::int32_t index);

    void ClearBtnClick();
    void DownBtnClick();
    void UpBtnClick();
    void DelBtnClick();
    void BoldBtnClick();
    void ItalicBtnClick();
    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();

protected:
    // The handlers that each page knows by names of its own (AddressMemoChange on one,
    // ReturnMemoChange on the other, ...); the page wires these.
    void MemoChange();
    void ChoiceChange();
    void FontNameChange();
    void FontSizeChange();
    void SaveClick();
    void ColorClick();

    QPlainTextEdit* memo() const { return memo_; }

    // The index of the current record in the book: the one shown, saved or chosen last.
    std::int32_t current_ = 0;

private:
    void FormCreate();
    void buildFontGroup();
    void buildAddressGroup();
    void wire();

    settings::TFontRec& storedFont() const;
    std::int32_t& storedIndex() const;

    void emptyMemo();
    void replaceChoices(const LineList& firstLines);
    void showAsCurrent(std::int32_t index);
    void showRecord(std::int32_t index);
    void showBookAgain(const LineList& firstLines, std::int32_t index);
    void setRecordCaption();
    void fillFontNames(const QString& name);
    int selectedSizePosition() const;
    void setStyleFromButtons();
    void applyMemoFont();

    const Table& table_;
    const std::string book_;

    QGroupBox* fontGroup_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* colorBtn_ = nullptr;
    QToolButton* boldBtn_ = nullptr;
    QToolButton* italicBtn_ = nullptr;
    QGroupBox* addrBox_ = nullptr;
    QComboBox* choice_ = nullptr;
    QStringListModel* choices_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* clearBtn_ = nullptr;
    QPushButton* delBtn_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* downBtn_ = nullptr;
    QPushButton* upBtn_ = nullptr;

    // The record on show as it was read from the book, which is what Del Addr may delete;
    // nothing when no record is on show or its read failed.
    std::optional<TAddrRec> shown_;
    platform::TextFont memoFont_;
    // The colour that the colour dialog opens on: the one last chosen in it.
    QColor dialogColor_ = Qt::black;
    // Emptying the memo does not count as a change of it.
    bool emptyingMemo_ = false;
};

} // namespace addressbook
