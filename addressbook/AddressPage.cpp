// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddressPage.h"

#include "addressbook/AddrBook.h"
#include "addressbook/BookText.h"
#include "addressbook/ButtonPictures.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Labels.h"
#include "platform/qt/MemoText.h"
#include "platform/qt/PushButton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStringListModel>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace addressbook {

namespace {

using platform::fsBold;
using platform::fsItalic;

// A font name is stored in a field of 31 characters.
constexpr qsizetype fontNameLength = 31;
// The point sizes that a size typed into the size box may have, and that the memo shows.
constexpr int smallestTypedSize = 1;
constexpr int largestTypedSize = 999;

QFont groupFont()
{
    return platform::pixelFont(QStringLiteral("Arial"), 13, true);
}

QPushButton* addButton(QWidget* parent, const char* name, const char* caption, QRect geometry)
{
    auto* b = new platform::PushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QToolButton* addPictureButton(QWidget* parent, const char* name, const QIcon& picture, int left,
                              bool toggles)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, 40, 25, 25);
    b->setIcon(picture);
    b->setIconSize(QSize(16, 16));
    b->setCheckable(toggles);
    // Picture buttons are for the mouse: they never take the focus.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// An editable drop-down box that takes its line edit when it is first shown: the line edit,
// its completer and the popup that an editable box prepares cost more than the rest of an
// address page, and start-up does not need them for a page that is not on show. `wire` then
// connects the line edit.
class FontBox : public QComboBox {
public:
    FontBox(QWidget* parent, std::function<void(QLineEdit*)> wire)
        : QComboBox(parent)
        , wire_(std::move(wire))
    {
        setInsertPolicy(QComboBox::NoInsert);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!isEditable()) {
            setEditable(true);
            // The box applies what has been typed so far; it neither completes nor adds items.
            setCompleter(nullptr);
            wire_(lineEdit());
        }
        QComboBox::showEvent(event);
    }

private:
    std::function<void(QLineEdit*)> wire_;
};

QComboBox* addFontBox(QWidget* parent, const char* name, QRect geometry,
                      std::function<void(QLineEdit*)> wire)
{
    auto* box = new FontBox(parent, std::move(wire));
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
}

// The choice list opens as a plain list under the box. The menu-like popup that some styles
// give a list that cannot be typed into measures every item before it opens, which a book of
// many thousand addresses makes slow.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The choice list changes only when the user picks an item: in its open list, or with the
// keys while it has the focus. A wheel turned over the closed box would pick the next record
// and replace what the memo holds; the wheel goes on to the page instead.
class ChoiceBox : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

    // A book can hold many thousand addresses: neither the box nor its list measures every
    // item. The box takes its popup's style and list when it is first shown, before it is
    // first filled; they cost start-up too much for a page that is not on show.
    void showEvent(QShowEvent* event) override
    {
        if (!styled_) {
            styled_ = true;
            setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            auto* listStyle = new ListPopupStyle;
            listStyle->setParent(this);
            setStyle(listStyle);
            if (auto* list = qobject_cast<QListView*>(view()))
                list->setUniformItemSizes(true);
        }
        QComboBox::showEvent(event);
    }

private:
    bool styled_ = false;
};

// A character as it looks, in quotes, or by its code point where it shows nothing of its own.
QString characterName(const QString& character)
{
    const char32_t code = character.toUcs4().value(0);
    const bool shows = QChar::isPrint(code) && !QChar::isSpace(code) && !QChar::isMark(code);
    if (shows)
        return QLatin1Char('"') + character + QLatin1Char('"');
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

QString outsideBookWarning(const QStringList& characters)
{
    QStringList names;
    for (const QString& character : characters)
        names << characterName(character);
    return QStringLiteral("WARNING! The %1 %2 cannot be stored in the address book and will be "
                          "replaced by \"?\".")
        .arg(characters.size() == 1 ? QStringLiteral("character") : QStringLiteral("characters"),
             names.join(QStringLiteral(", ")));
}

// The first `length` characters, a character outside the basic plane counting as one.
QString leftCharacters(const QString& text, qsizetype length)
{
    QString cut = text.left(length);
    if (!cut.isEmpty() && cut.back().isHighSurrogate() && cut.size() < text.size())
        cut.append(text.at(cut.size()));
    return cut;
}

} // namespace

AddressPage::AddressPage(app::Wizard& wizard, const Table& table)
    : WizardPage(wizard, QString::fromLatin1(table.objectName), QString::fromLatin1(table.caption),
                 table.outerSize)
    , table_(table)
    , book_(table.book)
{
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    addButtonPanel({112, 392}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    buildFontGroup();
    buildAddressGroup();
    wire();
    FormCreate();
}

void AddressPage::FormCreate()
{
    current_ = 0;
}

void AddressPage::buildFontGroup()
{
    fontGroup_ = new QGroupBox(QString::fromLatin1(table_.fontGroupCaption), this);
    fontGroup_->setObjectName(QString::fromLatin1(table_.fontGroupName));
    fontGroup_->setGeometry(8, 0, 465, 81);
    fontGroup_->setFont(groupFont());
    platform::setTextColor(fontGroup_, Qt::black);

    // The font boxes react to text typed, not to the page filling them.
    const auto typing = [this](void (AddressPage::*handler)()) {
        return [this, handler](QLineEdit* edit) {
            platform::connectGuarded(edit, &QLineEdit::textEdited, this, handler, dialogs());
        };
    };
    fontName_ = addFontBox(fontGroup_, table_.fontNameName, {8, 40, 230, 24},
                           typing(&AddressPage::FontNameChange));
    fontSize_ = addFontBox(fontGroup_, table_.fontSizeName, {248, 40, 57, 24},
                           typing(&AddressPage::FontSizeChange));
    for (const int size : FontSizeTable)
        fontSize_->addItem(QString::number(size));
    fontSize_->setCurrentIndex(-1);

    colorBtn_ = addPictureButton(fontGroup_, table_.colorName, colorPicture(), 328, false);
    boldBtn_ = addPictureButton(fontGroup_, "BoldBtn", boldPicture(), 374, true);
    italicBtn_ = addPictureButton(fontGroup_, "ItalicBtn", italicPicture(), 420, true);

    static constexpr std::array<const char*, 5> captions = {"Type Face", "Size", "Color", "Bold",
                                                            "Italic"};
    static constexpr std::array<int, 5> lefts = {8, 256, 320, 372, 417};
    for (std::size_t i = 0; i < captions.size(); ++i)
        platform::addLabel(fontGroup_, table_.fontLabelNames[i], QString::fromLatin1(captions[i]),
                           {QPoint(lefts[i], 24), QSize()});
}

void AddressPage::buildAddressGroup()
{
    addrBox_ = new QGroupBox(QString::fromLatin1(table_.addrBoxCaption), this);
    addrBox_->setObjectName(QStringLiteral("AddrBox"));
    addrBox_->setGeometry(8, 88, 465, table_.addrBoxHeight);
    addrBox_->setFont(groupFont());
    platform::setTextColor(addrBox_, Qt::black);

    choice_ = new ChoiceBox(addrBox_);
    choice_->setObjectName(QString::fromLatin1(table_.choiceName));
    choice_->setGeometry(16, 16, 345, 24);
    // The list is filled in one step through its model.
    choices_ = new QStringListModel(choice_);
    choice_->setModel(choices_);

    memo_ = new QPlainTextEdit(addrBox_);
    memo_->setObjectName(QString::fromLatin1(table_.memoName));
    memo_->setGeometry(16, 40, 345, 137);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control, as in the other text boxes of the wizard.
    memo_->setTabChangesFocus(true);
    memoFont_ = {QStringLiteral("Arial"), 10, 0, fsBold};
    applyMemoFont();

    const int w = table_.clearDelWidth;
    clearBtn_ = addButton(addrBox_, "ClearBtn", "Clear Addr", {372, 16, w, 25});
    delBtn_ = addButton(addrBox_, "DelBtn", "Del Addr", {372, 56, w, 25});
    saveBtn_ = addButton(addrBox_, table_.saveName, "Save Addr", {372, 88, 83, 25});
    downBtn_ = addButton(addrBox_, "DownBtn", "Next Addr", {372, 128, 83, 25});
    upBtn_ = addButton(addrBox_, "UpBtn", "Prev Addr", {372, 160, 83, 25});

    const QFont instructionFont = platform::pixelFont(QStringLiteral("Arial"), 12);
    for (std::size_t i = 0; i < table_.instructionNames.size(); ++i) {
        platform::addLabel(addrBox_, table_.instructionNames[i],
                           QString::fromLatin1(table_.instructionTexts[i]),
                           {QPoint(16, 184 + int(i) * 16), QSize()}, platform::LabelWrap::OneLine,
                           instructionFont);
    }
}

void AddressPage::wire()
{
    onClick("BackBtn", &AddressPage::BackBtnClick);
    onClick("NextBtn", &AddressPage::NextBtnClick);
    onClick("CancelBtn", &AddressPage::CancelBtnClick);

    using platform::connectGuarded;
    connectGuarded(clearBtn_, &QPushButton::clicked, this, &AddressPage::ClearBtnClick, dialogs());
    connectGuarded(delBtn_, &QPushButton::clicked, this, &AddressPage::DelBtnClick, dialogs());
    connectGuarded(saveBtn_, &QPushButton::clicked, this, &AddressPage::SaveClick, dialogs());
    connectGuarded(downBtn_, &QPushButton::clicked, this, &AddressPage::DownBtnClick, dialogs());
    connectGuarded(upBtn_, &QPushButton::clicked, this, &AddressPage::UpBtnClick, dialogs());
    connectGuarded(colorBtn_, &QToolButton::clicked, this, &AddressPage::ColorClick, dialogs());
    connectGuarded(boldBtn_, &QToolButton::clicked, this, &AddressPage::BoldBtnClick, dialogs());
    connectGuarded(italicBtn_, &QToolButton::clicked, this, &AddressPage::ItalicBtnClick,
                   dialogs());
    // Only the user's picking an item is a choice; the page's own selecting is not.
    connectGuarded(choice_, &QComboBox::activated, this, &AddressPage::ChoiceChange, dialogs());
    // The font boxes react to an item picked, and to text typed once they take their line
    // edits (buildFontGroup); not to the page filling them.
    connectGuarded(fontName_, &QComboBox::activated, this, &AddressPage::FontNameChange, dialogs());
    connectGuarded(fontSize_, &QComboBox::activated, this, &AddressPage::FontSizeChange, dialogs());
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!emptyingMemo_)
            platform::runGuarded(dialogs(), [this] { MemoChange(); });
    });
}

settings::TFontRec& AddressPage::storedFont() const
{
    return config().*table_.fontField;
}

std::int32_t& AddressPage::storedIndex() const
{
    return config().*table_.indexField;
}

QStringList AddressPage::memoLines() const
{
    // The raw text keeps no-break spaces, which a book may hold; only the line ends are
    // turned into the plain line breaks that the lines are split at.
    QString text = memo_->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return platform::memoLines(text);
}

void AddressPage::emptyMemo()
{
    shown_.reset();
    const QScopedValueRollback emptying(emptyingMemo_, true);
    memo_->clear();
}

void AddressPage::replaceChoices(const addressbook::LineList& firstLines)
{
    choices_->setStringList(fromBookLines(firstLines));
    choice_->setCurrentIndex(-1);
}

void AddressPage::setRecordCaption()
{
    addrBox_->setTitle(QString::fromLatin1(table_.recordCaption) + QString::number(current_ + 1) +
                       QLatin1Char(')'));
}

void AddressPage::fillFontNames(const QString& name)
{
    fontName_->clear();
    fontName_->addItems(platform::fontFamilies());
    fontName_->setCurrentIndex(fontName_->findText(name, Qt::MatchFixedString));
    fontName_->setEditText(name);
}

void AddressPage::applyMemoFont()
{
    QFont font = memo_->font();
    font.setFamily(memoFont_.name);
    // A size that no one could type (from a damaged settings record) is kept as it is, but
    // the memo goes on showing the size it had.
    if (memoFont_.size >= smallestTypedSize && memoFont_.size <= largestTypedSize)
        font.setPointSize(memoFont_.size);
    platform::applyFontStyle(font, memoFont_.style);
    memo_->setFont(font);
    platform::setTextColor(memo_, platform::colorFromValue(memoFont_.color));
}

void AddressPage::FormActivate()
{
    const settings::TFontRec& font = storedFont();
    const QString name = fromBookText(font.Name.text());
    fillFontNames(name);
    fontSize_->setCurrentIndex(-1);
    fontSize_->setEditText(QString::number(font.Size));

    if (!name.isEmpty())
        memoFont_.name = name;
    memoFont_.color = font.Color;
    memoFont_.style = font.Style;
    memoFont_.size = font.Size;
    applyMemoFont();
    if (memoFont_.style & fsBold)
        boldBtn_->setChecked(true);
    if (memoFont_.style & fsItalic)
        italicBtn_->setChecked(true);

    if (!addressbook::Exists(book_))
        return;
    emptyMemo();
    const addressbook::LineList firstLines = addressbook::FirstLines(book_);
    if (firstLines.empty())
        return;
    replaceChoices(firstLines);
    const std::int32_t count = std::int32_t(firstLines.size());
    std::int32_t index = storedIndex();
    if (index < 0 || index > count - 1)
        index = 0;
    showAsCurrent(index);
}

void AddressPage::ShowAddress(std::int32_t index)
{
    if (!addressbook::Exists(book_))
        return;
    shown_.reset();
    const addressbook::TAddrRec record = addressbook::ReadRecord(book_, index);
    choice_->setCurrentIndex(index);
    emptyMemo();
    for (const std::string& line : addressbook::RecordToLines(record))
        memo_->appendPlainText(fromBookText(line));
    shown_ = record;
}

void AddressPage::showAsCurrent(std::int32_t index)
{
    // The index is the current one while the record's lines go into the memo, whose change
    // sets the caption; a read that fails leaves it on the record that the memo still shows.
    const std::int32_t previous = current_;
    current_ = index;
    try {
        ShowAddress(index);
    } catch (...) {
        current_ = previous;
        throw;
    }
}

// What every handler that shows a record of the book ends with: the record as the current
// one, Del Addr enabled, the record caption.
void AddressPage::showRecord(std::int32_t index)
{
    showAsCurrent(index);
    delBtn_->setEnabled(true);
    setRecordCaption();
}

// After a Del Addr that deleted nothing: the choice list, the memo and the current index
// from the book as it is, as an activation shows them.
void AddressPage::showBookAgain(const addressbook::LineList& firstLines, std::int32_t index)
{
    replaceChoices(firstLines);
    emptyMemo();
    const auto count = std::int32_t(firstLines.size());
    if (count == 0)
        return;
    if (index < 0 || index > count - 1)
        index = 0;
    showRecord(index);
}

void AddressPage::MemoChange()
{
    setRecordCaption();
}

void AddressPage::ClearBtnClick()
{
    emptyMemo();
    delBtn_->setEnabled(false);
    addrBox_->setTitle(QString::fromLatin1(table_.newCaption));
    choice_->setCurrentIndex(-1);
}

void AddressPage::SaveClick()
{
    if (memo_->document()->isEmpty()) {
        showAlert(QStringLiteral("Nothing to Save"));
        return;
    }
    const QStringList lines = memoLines();
    const addressbook::BuiltRecord built = addressbook::LinesToRecord(toBookLines(lines));
    if (built.overflow)
        showAlert(QStringLiteral("WARNING! Only seven address lines will be saved."));
    // The record is stored as it is; the user learns which characters become "?".
    if (const QStringList outside = charactersOutsideBook(lines); !outside.isEmpty())
        showAlert(outsideBookWarning(outside));
    const addressbook::AppendResult appended = addressbook::AppendRecord(
        book_, built.record, [this](std::int32_t index) { current_ = index; });
    replaceChoices(appended.firstLines);
    showRecord(current_);
}

void AddressPage::DownBtnClick()
{
    if (!addressbook::Exists(book_)) {
        showAlert(QStringLiteral("No Addresses have been saved."));
        return;
    }
    const std::int32_t count = addressbook::RecordCount(book_);
    std::int32_t index = current_;
    if (index < count - 1)
        ++index;
    else
        dialogs().beep();
    showRecord(index);
}

void AddressPage::UpBtnClick()
{
    if (!addressbook::Exists(book_)) {
        showAlert(QStringLiteral("No Addresses have been saved."));
        return;
    }
    std::int32_t index = current_;
    if (index > 0)
        --index;
    else
        dialogs().beep();
    showRecord(index);
}

void AddressPage::ChoiceChange()
{
    if (!addressbook::Exists(book_)) {
        showAlert(QString::fromLatin1(table_.noBookChoiceMessage));
        return;
    }
    showRecord(choice_->currentIndex());
}

void AddressPage::DelBtnClick()
{
    if (!addressbook::Exists(book_))
        return;
    if (!shown_) {
        // No record of the book is on show (none was read, or its read failed): nothing that
        // the user chose. The page shows the book as it is instead.
        dialogs().beep();
        showBookAgain(addressbook::FirstLines(book_), current_);
        return;
    }
    // Only the record on show goes: another copy of the program may have changed the book
    // since it was read, and moved another record to its index.
    const addressbook::DeleteResult result = addressbook::DeleteRecord(book_, current_, *shown_);
    if (!result.deleted) {
        showAlert(QStringLiteral("The address book \"%1\" was changed by another copy of "
                                 "Postwain. The page now shows the book as it is.")
                      .arg(QString::fromLatin1(table_.book)));
        showBookAgain(result.firstLines, result.expectedAt >= 0 ? result.expectedAt : current_);
        return;
    }
    replaceChoices(result.firstLines);
    // The stored index, not the index of the record just deleted.
    current_ = std::int32_t(std::max<std::int64_t>(std::int64_t(storedIndex()) - 1, 0));
    emptyMemo();
    const std::int32_t count = addressbook::RecordCount(book_);
    if (count == 0)
        return;
    if (current_ > count - 1)
        current_ = 0;
    showRecord(current_);
}

void AddressPage::FontNameChange()
{
    const QString text = fontName_->currentText();
    if (text.isEmpty())
        return;
    memoFont_.name = leftCharacters(text, fontNameLength);
    applyMemoFont();
}

int AddressPage::selectedSizePosition() const
{
    // Typing into the box leaves no item selected, even while the text happens to be that of
    // the item selected before.
    const int position = fontSize_->currentIndex();
    return position >= 0 && fontSize_->itemText(position) == fontSize_->currentText() ? position
                                                                                      : -1;
}

void AddressPage::FontSizeChange()
{
    const int position = selectedSizePosition();
    if (position >= 0 && position < int(FontSizeTable.size())) {
        memoFont_.size = FontSizeTable[std::size_t(position)];
    } else {
        // A typed size: a whole number of points applies as soon as it is complete; anything
        // else (a blank box, a sign, a fraction, a size out of range) changes nothing.
        bool isNumber = false;
        const int typed = fontSize_->currentText().trimmed().toInt(&isNumber);
        if (!isNumber || typed < smallestTypedSize || typed > largestTypedSize)
            return;
        memoFont_.size = typed;
    }
    applyMemoFont();
}

void AddressPage::ColorClick()
{
    const std::optional<QColor> chosen = dialogs().chooseColor(dialogColor_);
    if (!chosen)
        return;
    dialogColor_ = *chosen;
    memoFont_.color = platform::valueFromColor(*chosen);
    applyMemoFont();
}

void AddressPage::setStyleFromButtons()
{
    memoFont_.style = 0;
    if (boldBtn_->isChecked())
        memoFont_.style |= fsBold;
    if (italicBtn_->isChecked())
        memoFont_.style |= fsItalic;
    applyMemoFont();
}

void AddressPage::BoldBtnClick()
{
    setStyleFromButtons();
}

void AddressPage::ItalicBtnClick()
{
    setStyleFromButtons();
}

void AddressPage::NextBtnClick()
{
    settings::TFontRec& font = storedFont();
    font.Name.assign(toBookText(memoFont_.name));
    font.Size = memoFont_.size;
    font.Color = memoFont_.color;
    font.Style = memoFont_.style;
    storedIndex() = current_;
    moveToNext();
}

void AddressPage::BackBtnClick()
{
    moveToPrevious();
}

void AddressPage::CancelBtnClick()
{
    quit();
}

} // namespace addressbook
