// SPDX-License-Identifier: GPL-3.0-or-later
// The two address pages, driven through their widgets under the offscreen platform.
#include "addressbook/AddrBook.h"
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "platform/core/FileFaults.h"
#include "size/SizeUnit.h"
#include "tests/support/AddressPages.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileStep;

namespace {

// Expected memo text of record i in a book built by bookOf. The argument counts from zero while
// captions count from one, so shownRecord(2), "Name 2\nStreet 2", goes with recordCaption(3).
QString shownRecord(int i)
{
    return QStringLiteral("Name %1\nStreet %1").arg(i);
}

// Runs each test body for both pages: the parameter row supplies the widget names, the book path,
// the expected texts and pointers to the settings members, so a body names neither page. A test
// first writes the book and the stored settings, then calls show(), because activation is what
// reads them. After that it works through the widgets and compares the memo, caption, choice list,
// current index, dialog log and raw book bytes.
class PageTest : public testing::TestWithParam<AddressPageNames> {
protected:
    void SetUp() override { driver.start(); }

    const AddressPageNames& kind() const { return GetParam(); }
    addressbook::AddressPage* page() const { return kind().page(wizard); }
    std::int32_t current() const { return kind().current(wizard); }
    settings::TConfigRec& config() { return wizard.IntroForm->Config; }
    // The row holds a pointer to member that picks this page's font out of the shared settings
    // record. The result is a reference, so a test can set the font before show() and read back
    // what Next stored.
    settings::TFontRec& storedFont() { return config().*kind().storedFont; }
    std::int32_t& storedIndex() { return config().*kind().storedIndex; }

    // May be called several times in one test. A later call activates the page again, which
    // reloads the font, the index and the memo from the settings and the book and drops unsaved
    // changes.
    void show() { driver.show(page()); }
    void writeBook(const Bytes& bytes) { writeBytes(kind().book, bytes); }
    Bytes bookBytes() { return readBytes(kind().book); }

    // A missing widget is recorded as a non-fatal failure and null is returned, so a caller that
    // needs to stop there has to assert the pointer itself.
    template <typename T> T* child(const char* name) const
    {
        T* widget = page()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QPlainTextEdit* memo() const { return child<QPlainTextEdit>(kind().memo); }
    QComboBox* choice() const { return child<QComboBox>(kind().choice); }
    QComboBox* fontName() const { return child<QComboBox>(kind().fontName); }
    QComboBox* fontSize() const { return child<QComboBox>(kind().fontSize); }
    QGroupBox* addrBox() const { return child<QGroupBox>("AddrBox"); }
    QString caption() const { return addrBox()->title(); }
    QString recordCaption(int number) const { return kind().recordCaption(number); }

    void click(const char* name) { driver.click(page(), name); }
    void save() { click(kind().save); }

    // Picks an item of a drop-down box in its open list, as the user does.
    static void pick(QComboBox* box, int index)
    {
        // The row is set on the open list's view, not on the box, so the box changes when Return
        // accepts the row, along the path a user's choice takes.
        box->showPopup();
        QAbstractItemView* view = box->view();
        view->setCurrentIndex(view->model()->index(index, box->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with its own checks.
        ASSERT_FALSE(view->isVisible());
        ASSERT_EQ(box->currentIndex(), index);
    }
    // Selecting everything first makes the first key replace the old text. An empty text sends no
    // keys at all, so the old text then stays in the box, still selected.
    static void retype(QComboBox* box, const QString& text)
    {
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
    }

    QStringList choiceItems() const
    {
        QStringList items;
        for (int i = 0; i < choice()->count(); ++i)
            items << choice()->itemText(i);
        return items;
    }

    // Members are built in the order written and destroyed in reverse, so the directory exists
    // before the driver starts and outlives it. The two references below point into the driver and
    // must stay after it.
    ScopedWorkDir dir;
    WizardDriver driver;
    app::Wizard& wizard = driver.wizard;
    FakeDialogs& dialogs = driver.dialogs;
};

INSTANTIATE_TEST_SUITE_P(Page, PageTest, testing::Values(recipientPage, returnPage), byRowName);

// Where one widget is expected. The geometry is relative to the parent, and a null parent stands
// for the page itself.
struct Placement {
    const char* name;
    const char* parent;
    QRect geometry;
};

TEST_P(PageTest, ControlsHaveTheirNamesPlacesAndTexts)
{
    const bool r = kind().recipient;
    // These two buttons are two pixels narrower on the return page; the other buttons in the box
    // are 83 wide on both.
    const int clearDel = r ? 83 : 81;
    const Placement placements[] = {
        {kind().fontGroup, nullptr, {8, 0, 465, 81}},
        {kind().fontName, kind().fontGroup, {8, 40, 230, 24}},
        {kind().fontSize, kind().fontGroup, {248, 40, 57, 24}},
        {kind().color, kind().fontGroup, {328, 40, 25, 25}},
        {"BoldBtn", kind().fontGroup, {374, 40, 25, 25}},
        {"ItalicBtn", kind().fontGroup, {420, 40, 25, 25}},
        {"AddrBox", nullptr, {8, 88, 465, r ? 297 : 293}},
        {kind().choice, "AddrBox", {16, 16, 345, 24}},
        {kind().memo, "AddrBox", {16, 40, 345, 137}},
        {"ClearBtn", "AddrBox", {372, 16, clearDel, 25}},
        {"DelBtn", "AddrBox", {372, 56, clearDel, 25}},
        {kind().save, "AddrBox", {372, 88, 83, 25}},
        {"DownBtn", "AddrBox", {372, 128, 83, 25}},
        {"UpBtn", "AddrBox", {372, 160, 83, 25}},
        {"Panel1", nullptr, {112, 392, 268, 41}},
    };
    for (const Placement& p : placements) {
        auto* widget = child<QWidget>(p.name);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
        const QString parent = p.parent ? QString::fromLatin1(p.parent) : page()->objectName();
        EXPECT_EQ(widget->parentWidget()->objectName(), parent) << p.name;
    }
    EXPECT_EQ(page()->windowTitle(), r ? "Address Envelope" : "Return Address");
    EXPECT_EQ(child<QGroupBox>(kind().fontGroup)->title(),
              r ? "Address Font" : "Return Address Font");
    EXPECT_EQ(caption(), kind().caption);

    const char* fontLabels[] = {"Type Face", "Size", "Color", "Bold", "Italic"};
    const int lefts[] = {8, 256, 320, 372, 417};
    for (int i = 0; i < 5; ++i) {
        // The font labels are numbered in one run that starts differently per page: Label6 to
        // Label10 on the recipient page, Label2 to Label6 on the return page.
        const std::string name = "Label" + std::to_string((r ? 6 : 2) + i);
        auto* label = child<QLabel>(name.c_str());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), fontLabels[i]);
        EXPECT_EQ(label->pos(), QPoint(lefts[i], 24));
        EXPECT_EQ(label->parentWidget()->objectName(), kind().fontGroup);
    }

    const QString what = r ? "Address" : "Return Address";
    // The two pages differ in letter case here: the recipient page writes "address" small in
    // instructions 4 and 5 but "Address" in the others. The doubled blanks in the texts below are
    // part of what is compared.
    const QString next = r ? "address" : "Return Address";
    const QStringList instructions = {
        "1: The " + what + ", in the panel above, will be printed exactly as shown.",
        "2: To Clear the " + what + " panel, Click \"Clear Addr\". Then type new address.",
        "3: To save the " + what + ", shown above, to the data base, Click \"Save Addr\".",
        "4: To see the next  " + next + ", in the data base,  Click \"Next Addr\".",
        "5:  To see the previous " + next + ", in the data base, Click \"Prev Addr\".",
        "6: To delete the current record, from the data base, Click \"Del Addr\".",
    };
    // The instruction labels take the numbers the font labels leave free. On the return page
    // Label2 to Label6 are font labels, so its second instruction is Label7.
    const QStringList names =
        r ? QStringList{"Label1", "Label2", "Label3", "Label4", "Label5", "Label11"}
          : QStringList{"Label1", "Label7", "Label8", "Label9", "Label10", "Label11"};
    for (int i = 0; i < 6; ++i) {
        QLabel* label = nullptr;
        // Searching inside the address box keeps the font labels out. If several labels share the
        // name the last one found is used, and with none the pointer stays null for the assertion
        // below.
        for (QLabel* l : addrBox()->findChildren<QLabel*>(names[i]))
            label = l;
        ASSERT_TRUE(label) << names[i].toStdString();
        EXPECT_EQ(label->text(), instructions[i]);
        EXPECT_EQ(label->pos(), QPoint(16, 184 + 16 * i));
        EXPECT_EQ(label->font().pixelSize(), 12);
        EXPECT_FALSE(label->font().bold());
    }

    QStringList sizes;
    for (int i = 0; i < fontSize()->count(); ++i)
        sizes << fontSize()->itemText(i);
    // Other tests pick sizes by position in this list, so its order matters to them: item 0 is 6,
    // item 5 is 16 and item 11 is 28.
    EXPECT_EQ(sizes.join(' '), "6 8 10 12 14 16 18 20 22 24 26 28");
    EXPECT_TRUE(child<QToolButton>("BoldBtn")->isCheckable());
    EXPECT_TRUE(child<QToolButton>("ItalicBtn")->isCheckable());
    EXPECT_FALSE(child<QToolButton>("BoldBtn")->icon().isNull());
    EXPECT_FALSE(child<QToolButton>(kind().color)->icon().isNull());
    EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    // The form's own memo pointer must be the same widget that the lookup by name finds.
    EXPECT_EQ(memo(), r ? wizard.AddrForm->AddressMemo : wizard.RetForm->ReturnMemo);
}

TEST_P(PageTest, FirstRunWithoutABook)
{
    show();
    EXPECT_EQ(fontName()->currentText(), "System");
    EXPECT_EQ(fontSize()->currentText(), "10");
    // The list does contain "10", yet no item is selected: the size stands in the edit field as
    // text, so currentText() and currentIndex() disagree here.
    EXPECT_EQ(fontSize()->currentIndex(), -1);
    QStringList names;
    for (int i = 0; i < fontName()->count(); ++i)
        names << fontName()->itemText(i);
    EXPECT_FALSE(names.isEmpty());
    // Installed fonts differ between machines, so the expected order is made from the list itself
    // instead of from fixed names.
    QStringList sorted = names;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(page()->memoFont(), (platform::TextFont{"System", 10, 0, 0}));
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_EQ(choice()->count(), 0);

    click("DownBtn");
    click("UpBtn");
    EXPECT_EQ(dialogs.take(), (QStringList{"beep", "alert: No Addresses have been saved.", "beep",
                                           "alert: No Addresses have been saved."}));
    // Without a book, Del Addr is silent where Next and Prev raise an alert, and it must not
    // create the file either.
    click("DelBtn");
    EXPECT_TRUE(dialogs.take().isEmpty());
    EXPECT_FALSE(fileExists(kind().book));

    memo()->setPlainText("Ann Smith\nMain St 1");
    save();
    EXPECT_TRUE(dialogs.take().isEmpty());
    // The first save creates the book, holding exactly one record. That record has index 0 but is
    // captioned as number 1.
    EXPECT_EQ(bookBytes(), recordBytes({"Ann Smith", "Main St 1"}));
    EXPECT_EQ(caption(), recordCaption(1));
    EXPECT_EQ(choiceItems(), QStringList{"Ann Smith"});
    EXPECT_EQ(choice()->currentIndex(), 0);
    EXPECT_EQ(current(), 0);
}

// A choice list left from a book that has since gone: each page has its own message.
TEST_P(PageTest, ChoiceWithoutTheBookShowsThePagesMessage)
{
    writeBook(bookOf(2));
    show();
    ::unlink(kind().book);
    pick(choice(), 1);
    EXPECT_EQ(dialogs.take(),
              (QStringList{"beep", QStringLiteral("alert: ") + kind().noBookChoice}));
    // The box itself has moved to item 1 by now, as pick() asserts, but the record could not be
    // read, so the memo still shows record 0.
    EXPECT_EQ(memo()->toPlainText(), shownRecord(0));
}

// One memo text and what saving it must do. The stored lines are the book's single-byte
// characters, while the memo text and the shown text are UTF-8. The shown text is compared only
// when a record is written.
struct SaveCase {
    const char* name;
    const char* memoText;
    QStringList alerts;
    std::vector<std::string> stored; // empty with `written` false: nothing written
    bool written;
    const char* shown;
    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

// Has to be defined above the table that copies it, because objects in one source file are
// initialised in the order they are written.
const QStringList warning{"beep", "alert: WARNING! Only seven address lines will be saved."};
// Line breaks alone still write a record, one without lines, while a truly empty memo writes
// nothing. Unstorable characters count after cutting: a check mark at position 51 of a line or on
// line eight raises no warning of its own, and one that occurs twice is named once. The stored ó
// is written as octal \363 because a hex escape would also swallow the "d" after it.
const SaveCase saveCases[] = {
    {"EmptySecondLine",
     "Ann Smith\n\nMain St 1",
     {},
     {"Ann Smith", "Main St 1"},
     true,
     "Ann Smith\nMain St 1"},
    {"EightLines",
     "1\n2\n3\n4\n5\n6\n7\n8",
     warning,
     {"1", "2", "3", "4", "5", "6", "7"},
     true,
     "1\n2\n3\n4\n5\n6\n7"},
    {"SevenLinesAndTwoLineBreaks",
     "1\n2\n3\n4\n5\n6\n7\n\n",
     warning,
     {"1", "2", "3", "4", "5", "6", "7"},
     true,
     "1\n2\n3\n4\n5\n6\n7"},
    {"SevenLinesAndOneLineBreak",
     "1\n2\n3\n4\n5\n6\n7\n",
     {},
     {"1", "2", "3", "4", "5", "6", "7"},
     true,
     "1\n2\n3\n4\n5\n6\n7"},
    {"LongLineIsCut",
     "12345678901234567890123456789012345678901234567890XYZ",
     {},
     {"12345678901234567890123456789012345678901234567890"},
     true,
     "12345678901234567890123456789012345678901234567890"},
    {"OnlyLineBreaks", "\n\n", {}, {}, true, ""},
    // Characters the book cannot hold are named, then stored as "?" all the same.
    {"CharactersOutsideTheSet",
     "\u0141\u00f3d\u017a\nMain St \u2713\u2713",
     {"beep", "alert: WARNING! The characters \"\u0141\", \"\u017a\", \"\u2713\" cannot be "
              "stored in the address book and will be replaced by \"?\"."},
     {"?\363d?", "Main St ??"},
     true,
     "?\u00f3d?\nMain St ??"},
    {"InvisibleAndOutsideTheBasicPlane",
     "a\u200bb \U0001F600",
     {"beep", "alert: WARNING! The characters U+200B, \"\U0001F600\" cannot be stored in the "
              "address book and will be replaced by \"?\"."},
     {"a?b ?"},
     true,
     "a?b ?"},
    {"OnlyWhatTheRecordKeepsCounts",
     "e\u0301 ?\n12345678901234567890123456789012345678901234567890\u2713\n3\n4\n5\n6\n7\n\u2713",
     warning,
     {"\xe9 ?", "12345678901234567890123456789012345678901234567890", "3", "4", "5", "6", "7"},
     true,
     "\u00e9 ?\n12345678901234567890123456789012345678901234567890\n3\n4\n5\n6\n7"},
    {"EightLinesWarnFirst",
     "\u2713\n2\n3\n4\n5\n6\n7\n8",
     warning + QStringList{"beep", "alert: WARNING! The character \"\u2713\" cannot be stored "
                                   "in the address book and will be replaced by \"?\"."},
     {"?", "2", "3", "4", "5", "6", "7"},
     true,
     "?\n2\n3\n4\n5\n6\n7"},
    {"EmptyMemo", "", {"beep", "alert: Nothing to Save"}, {}, false, ""},
};

TEST_P(PageTest, SaveCasesOnBothPages)
{
    for (const SaveCase& c : saveCases) {
        SCOPED_TRACE(c.name);
        const Bytes old = bookOf(2);
        // Each row starts from a fresh two-record book and a new activation, so the record saved
        // by the row before does not carry over.
        writeBook(old);
        show();
        dialogs.forgetSetUp();
        memo()->setPlainText(QString::fromUtf8(c.memoText));
        save();
        EXPECT_EQ(dialogs.take(), c.alerts);
        Bytes expected = old;
        if (c.written) {
            const Bytes r = recordBytes(c.stored);
            // Saving appends, even though the page was showing record 0: the two old records stay
            // as they were and the new one becomes index 2, captioned as number 3. If nothing is
            // written, the expected bytes stay equal to the old book.
            expected.insert(expected.end(), r.begin(), r.end());
            // After a save the memo shows the record as stored, so empty lines, cut characters and
            // replaced letters are already gone from it.
            EXPECT_EQ(memo()->toPlainText(), QString::fromUtf8(c.shown));
            EXPECT_EQ(caption(), recordCaption(3));
            EXPECT_EQ(current(), 2);
            // Has to be an ASSERT, since the next check reads item 2.
            ASSERT_EQ(choice()->count(), 3);
            // The stored bytes of these cases read the same in Windows-1252 and Latin-1.
            EXPECT_EQ(choice()->itemText(2),
                      c.stored.empty() ? QString() : QString::fromLatin1(c.stored[0]));
            EXPECT_EQ(choice()->currentIndex(), 2);
        }
        EXPECT_EQ(bookBytes(), expected);
    }
}

TEST_P(PageTest, NextAddrAtTheLastAndPrevAddrAtTheFirstBeepAndShowTheRecordAgain)
{
    writeBook(bookOf(3));
    show();
    EXPECT_EQ(memo()->toPlainText(), shownRecord(0));
    // Makes the redisplay visible. Without other text in the memo, a button that only beeped would
    // look the same as one that read the record again.
    memo()->setPlainText("unsaved");
    click("UpBtn");
    EXPECT_EQ(dialogs.take(), QStringList{"beep"});
    EXPECT_EQ(memo()->toPlainText(), shownRecord(0));
    EXPECT_EQ(caption(), recordCaption(1));

    click("DownBtn");
    click("DownBtn");
    EXPECT_TRUE(dialogs.take().isEmpty());
    EXPECT_EQ(memo()->toPlainText(), shownRecord(2));
    EXPECT_EQ(choice()->currentIndex(), 2);
    memo()->setPlainText("unsaved");
    click("DownBtn");
    EXPECT_EQ(dialogs.take(), QStringList{"beep"});
    EXPECT_EQ(memo()->toPlainText(), shownRecord(2));
    EXPECT_EQ(caption(), recordCaption(3));
    EXPECT_EQ(current(), 2);

    click("UpBtn");
    EXPECT_EQ(memo()->toPlainText(), shownRecord(1));
    EXPECT_EQ(caption(), recordCaption(2));
}

TEST_P(PageTest, ClearThenTypingTurnsTheCaptionBackToTheRecord)
{
    writeBook(bookOf(3));
    // Set before show(), which takes the current index from the settings.
    storedIndex() = 1;
    show();
    auto* del = child<QPushButton>("DelBtn");
    click("ClearBtn");
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_EQ(caption(), kind().newCaption());
    EXPECT_FALSE(del->isEnabled());
    EXPECT_EQ(choice()->currentIndex(), -1);
    // Clear Addr empties the view but keeps the position. That is why typing below brings back the
    // caption of record 2, although the text belongs to no record, and why Del Addr stays
    // disabled.
    EXPECT_EQ(current(), 1);

    QTest::keyClicks(memo(), "N");
    EXPECT_EQ(caption(), recordCaption(2));
    EXPECT_FALSE(del->isEnabled());
    // Moves from index 1 to 2, the last record, so a record is on show again and can be deleted.
    click("DownBtn");
    EXPECT_TRUE(del->isEnabled());
}

TEST_P(PageTest, PickingAnItemShowsItsRecord)
{
    writeBook(bookOf(4));
    show();
    // Puts the page into the cleared state, with no item chosen and Del Addr disabled, so the pick
    // has to restore both.
    click("ClearBtn");
    pick(choice(), 3);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(memo()->toPlainText(), shownRecord(3));
    EXPECT_EQ(caption(), recordCaption(4));
    EXPECT_TRUE(child<QPushButton>("DelBtn")->isEnabled());
}

// A wheel turned over the closed choice list picks nothing, so typing in the memo stays;
// the keys still pick while the list has the focus.
TEST_P(PageTest, AWheelOverTheClosedChoiceListPicksNothing)
{
    writeBook(bookOf(3));
    show();
    memo()->setPlainText("unsaved");
    const QPointF at = choice()->rect().center();
    // A delta of 120 is one notch. The notches go down, up and down, so a box that obeyed them
    // would end on item 1, not back on item 0 where it started.
    for (const int delta : {-120, 120, -120}) {
        QWheelEvent wheel(at, choice()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(choice(), &wheel);
    }
    EXPECT_EQ(memo()->toPlainText(), "unsaved");
    EXPECT_EQ(choice()->currentIndex(), 0);
    EXPECT_EQ(current(), 0);
    EXPECT_TRUE(dialogs.take().isEmpty());

    choice()->setFocus();
    QTest::keyClick(choice(), Qt::Key_Down);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(memo()->toPlainText(), shownRecord(1));
}

// Return presses a focused push button, as Space does; in the memo it still starts a line.
// The picture buttons never take the focus, so a click on Bold leaves it in the memo.
TEST_P(PageTest, KeysReachTheFocusedButtonAndPictureButtonsTakeNoFocus)
{
    show();
    // Keyboard focus takes effect only in an active window; before that, focusWidget() may not
    // return the memo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page()));
    memo()->setFocus();
    QTest::keyClicks(memo(), "Ann");
    // Sent to whichever widget has the focus, not to the memo by name, so it also proves that the
    // focus is where it should be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(memo(), "Leeds");
    EXPECT_EQ(memo()->toPlainText(), "Ann\nLeeds");
    // Return in the memo must not have pressed Save Addr as a default button would.
    EXPECT_FALSE(fileExists(kind().book));

    click("BoldBtn");
    EXPECT_EQ(QApplication::focusWidget(), memo());

    auto* saveButton = child<QPushButton>(kind().save);
    saveButton->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), saveButton);
    // Key_Enter is the key on the number pad, a different code from the Key_Return used above.
    QTest::keyClick(saveButton, Qt::Key_Enter);
    EXPECT_EQ(bookBytes(), recordBytes({"Ann", "Leeds"}));

    QList<QWidget*> chain;
    QWidget* w = page();
    // The focus chain is a ring, so the walk starts at the page and stops on reaching it again. It
    // is a do loop because the end condition already holds at the start. Widgets that Tab does not
    // reach are passed over.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
        w = w->nextInFocusChain();
    } while (w != page());
    for (const char* name : {kind().color, "BoldBtn", "ItalicBtn"}) {
        auto* picture = child<QToolButton>(name);
        EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus) << name;
        EXPECT_FALSE(chain.contains(picture)) << name;
    }
    EXPECT_TRUE(chain.contains(saveButton));
    EXPECT_TRUE(dialogs.take().isEmpty());
}

// The index after a delete comes from the settings record, not from the deleted record.
TEST_P(PageTest, DeletingRecordFourOfSixWithTheStoredIndexFive)
{
    const Bytes old = bookOf(6);
    writeBook(old);
    storedIndex() = 5;
    show();
    EXPECT_EQ(memo()->toPlainText(), shownRecord(5));
    pick(choice(), 4);
    click("DelBtn");
    Bytes expected = old;
    // A record takes 357 bytes: seven slots of one length byte and fifty characters, 7 * 51.
    // Record 4 therefore fills bytes 1428 to 1784, and the later record moves down to close the
    // gap.
    expected.erase(expected.begin() + 4 * 357, expected.begin() + 5 * 357);
    EXPECT_EQ(bookBytes(), expected);
    EXPECT_EQ(current(), 4);
    // With five records left, the last index is 4, and that position now holds the old record 5.
    // Hence the memo shows "Name 5" under the caption of record number 5.
    EXPECT_EQ(memo()->toPlainText(), shownRecord(5));
    EXPECT_EQ(caption(), recordCaption(5));
    EXPECT_EQ(choice()->count(), 5);
    EXPECT_EQ(choice()->currentIndex(), 4);
    EXPECT_FALSE(fileExists(addressbook::scratchFileName));
}

TEST_P(PageTest, DeletingWithTheStoredIndexZeroShowsRecordZero)
{
    writeBook(bookOf(3));
    show();
    click("DownBtn");
    click("DownBtn");
    // Record 2 is on show and is the one deleted, but the page then goes to the stored index 0 and
    // not to the neighbouring record 1.
    click("DelBtn");
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(memo()->toPlainText(), shownRecord(0));
    EXPECT_EQ(choice()->count(), 2);
}

// Emptying the memo is no change of it: the caption keeps its last text. The one record has
// no lines, so showing it put none into the memo and the caption is still the design one.
TEST_P(PageTest, DeletingTheOnlyRecordLeavesAnEmptyBookAndTheCaption)
{
    writeBook(recordBytes({}));
    show();
    EXPECT_EQ(caption(), kind().caption);
    EXPECT_EQ(choiceItems(), QStringList{""});
    click("DelBtn");
    // The file itself stays, with a length of zero, which differs from having no book: the buttons
    // then give other messages.
    EXPECT_TRUE(fileExists(kind().book));
    EXPECT_TRUE(bookBytes().empty());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    EXPECT_EQ(choice()->count(), 0);
    EXPECT_EQ(caption(), kind().caption);

    // An empty book: Next Addr beeps and then cannot read the current record.
    click("DownBtn");
    EXPECT_EQ(dialogs.take(), (QStringList{"beep", "error: Read beyond end of file"}));
    EXPECT_EQ(caption(), kind().caption);
}

TEST_P(PageTest, ActivationPutsTheStoredIndexIntoTheBook)
{
    writeBook(bookOf(3));
    // With three records the valid indexes are 0 to 2. An index outside them falls back to the
    // first record, not to the nearest end: 7 and 3 both give 0, not 2. The value 3 tests the
    // first index past the end.
    const std::pair<std::int32_t, int> cases[] = {{7, 0}, {2, 2}, {-1, 0}, {3, 0}};
    for (const auto& [stored, shown] : cases) {
        SCOPED_TRACE(stored);
        storedIndex() = stored;
        show();
        EXPECT_EQ(current(), shown);
        EXPECT_EQ(memo()->toPlainText(), shownRecord(shown));
        EXPECT_EQ(choice()->currentIndex(), shown);
        EXPECT_EQ(caption(), recordCaption(shown + 1));
    }
    EXPECT_EQ(choiceItems(), (QStringList{"Name 0", "Name 1", "Name 2"}));
}

TEST_P(PageTest, BoldAndItalicButtonsSetTheStyle)
{
    show();
    click("BoldBtn");
    click("ItalicBtn");
    EXPECT_TRUE(memo()->font().bold());
    EXPECT_TRUE(memo()->font().italic());
    EXPECT_EQ(page()->memoFont().style, platform::fsBold | platform::fsItalic);
    click("BoldBtn");
    EXPECT_FALSE(memo()->font().bold());
    EXPECT_TRUE(memo()->font().italic());
    EXPECT_EQ(page()->memoFont().style, platform::fsItalic);
}

TEST_P(PageTest, StoredStylePutsTheButtonsDownAndClickingClearsOtherFlags)
{
    // Underline has no button on the page. It survives activation, but a click on a style button
    // rebuilds the style from the two buttons alone, so Bold still down plus Italic gives exactly
    // those two flags.
    storedFont().Style = platform::fsBold | platform::fsUnderline;
    show();
    EXPECT_TRUE(child<QToolButton>("BoldBtn")->isChecked());
    EXPECT_FALSE(child<QToolButton>("ItalicBtn")->isChecked());
    EXPECT_TRUE(memo()->font().underline());
    click("ItalicBtn");
    EXPECT_EQ(page()->memoFont().style, platform::fsBold | platform::fsItalic);
    EXPECT_FALSE(memo()->font().underline());
}

TEST_P(PageTest, SizeItemsAndTypedSizes)
{
    show();
    pick(fontSize(), 5);
    EXPECT_EQ(memo()->font().pointSize(), 16);
    pick(fontSize(), 11);
    EXPECT_EQ(page()->memoFont().size, 28);
    EXPECT_EQ(memo()->font().pointSize(), 28);

    // A size that is not in the list can still be typed.
    retype(fontSize(), "11");
    EXPECT_EQ(page()->memoFont().size, 11);
    EXPECT_EQ(memo()->font().pointSize(), 11);
    // Each keystroke applies the text so far when it is a size; other text changes nothing.
    const std::pair<const char*, int> typed[] = {{"", 11},     {"x", 11},     {"0", 11}, {"-4", 11},
                                                 {"12.5", 12}, {"1000", 100}, {"7", 7}};
    // The size left behind is that of the last acceptable prefix. "12.5" applies 1, then 12, and
    // ignores the rest; "1000" applies 1, 10 and 100 and refuses 1000. "-4" is no size at any
    // keystroke, so 11 stays.
    for (const auto& [text, size] : typed) {
        retype(fontSize(), text);
        EXPECT_EQ(page()->memoFont().size, size) << text;
    }
    // Blanks around the number are ignored, and the settings receive the size when Next is
    // clicked.
    retype(fontSize(), " 9 ");
    click("NextBtn");
    EXPECT_EQ(storedFont().Size, 9);
}

TEST_P(PageTest, FontNameFollowsTheBoxAndNextStoresItsFirst31Characters)
{
    storedFont().Name.assign("Times New Roman");
    show();
    retype(fontName(), "Liberation Serif");
    EXPECT_EQ(page()->memoFont().name, "Liberation Serif");
    EXPECT_EQ(memo()->font().family(), "Liberation Serif");
    retype(fontName(), "Arial");
    // Clearing from code is followed by a real key press, so the page also sees a keystroke in an
    // empty box.
    fontName()->lineEdit()->clear();
    QTest::keyClick(fontName()->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(page()->memoFont().name, "Arial"); // an empty box leaves the name
    click("NextBtn");
    const auto* name = reinterpret_cast<const unsigned char*>(&storedFont().Name);
    // Storing writes the length byte and the new characters and leaves the rest of the slot alone.
    // "Arial" covers "Times", so " New Roman" still follows it in memory, beyond the length of 5.
    EXPECT_EQ(Bytes(name, name + 16), (Bytes{5, 'A', 'r', 'i', 'a', 'l', ' ', 'N', 'e', 'w', ' ',
                                             'R', 'o', 'm', 'a', 'n'}));

    show();
    const QString forty = QString(40, QLatin1Char('F'));
    retype(fontName(), forty);
    // The box accepts all forty characters, but the name in use is already limited to 31 before
    // Next stores it.
    EXPECT_EQ(page()->memoFont().name, forty.left(31));
    click("NextBtn");
    EXPECT_EQ(storedFont().Name.Length, 31);
    EXPECT_EQ(storedFont().Name.text(), std::string(31, 'F'));
}

TEST_P(PageTest, ColourDialogOpensOnTheColourLastChosenInIt)
{
    show();
    const char* colorButton = kind().color;
    dialogs.answerColor(QColor(255, 0, 0));
    click(colorButton);
    // The colour number keeps red in its lowest byte, so pure red is 0x0000FF and the pure blue
    // chosen further down is 0xFF0000.
    EXPECT_EQ(page()->memoFont().color, 0x0000FF);
    EXPECT_EQ(memo()->palette().color(QPalette::Text), QColor(255, 0, 0));
    // An answer without a colour leaves the memo's colour as it was.
    dialogs.answerColor(std::nullopt);
    click(colorButton);
    EXPECT_EQ(page()->memoFont().color, 0x0000FF);
    // The memo's colour comes back from the settings record; the dialog still opens on red.
    storedFont().Color = 0x00FF00;
    show();
    dialogs.answerColor(QColor(0, 0, 255));
    click(colorButton);
    // One entry per click, giving the colour the dialog opened on: black at first, then red after
    // red was chosen, and red once more although the memo had meanwhile turned green.
    EXPECT_EQ(dialogs.take(), (QStringList{"color: #000000", "color: #ff0000", "color: #ff0000"}));
    click("NextBtn");
    EXPECT_EQ(storedFont().Color, 0xFF0000);
}

TEST_P(PageTest, BackAndForwardResetTheFontAndTheMemo)
{
    writeBook(bookOf(3));
    storedIndex() = 1;
    show();
    pick(fontSize(), 5);
    click("ItalicBtn");
    memo()->setPlainText("typed, not saved");
    click("BackBtn");
    EXPECT_EQ(wizard.currentPage(), kind().previous(wizard));
    EXPECT_TRUE(page()->isHidden());
    show();
    // Back stores nothing, so the settings still hold the first font and the new activation brings
    // it back, along with the record as the book has it.
    EXPECT_EQ(page()->memoFont(), (platform::TextFont{"System", 10, 0, 0}));
    EXPECT_EQ(fontSize()->currentText(), "10");
    EXPECT_EQ(memo()->toPlainText(), shownRecord(1));
    EXPECT_EQ(current(), 1);
}

TEST_P(PageTest, NextStoresTheFontAndIndexThenMovesOn)
{
    writeBook(bookOf(3));
    show();
    click("DownBtn");
    click("BoldBtn");
    pick(fontSize(), 0);
    click("NextBtn");
    // Next is the step that copies the page's index, size and style into the settings.
    EXPECT_EQ(storedIndex(), 1);
    EXPECT_EQ(storedFont().Size, 6);
    EXPECT_EQ(storedFont().Style, platform::fsBold);
    EXPECT_EQ(storedFont().Name.text(), "System");
    EXPECT_EQ(wizard.currentPage(), kind().next(wizard));
    // The memo keeps its text for the print run.
    EXPECT_EQ(page()->memoLines(), (QStringList{"Name 1", "Street 1"}));
    EXPECT_EQ(driver.quitRequests, 0);
    show();
    click("CancelBtn");
    EXPECT_EQ(driver.quitRequests, 1);
}

// Books from earlier versions hold Windows-1252 text.
TEST_P(PageTest, WindowsLatinBookReadsBackWithItsAccents)
{
    // The second line is split in two because a hex escape takes all hex digits that follow: in
    // one piece, the "e" after \xDF would become part of the number.
    const std::vector<std::string> lines = {"Zo\xEB M\xFCller",
                                            "Stra\xDF"
                                            "e 5",
                                            "\x80 12, Caf\xE9"};
    const Bytes old = recordBytes(lines);
    writeBook(old);
    show();
    EXPECT_EQ(memo()->toPlainText(), QString::fromUtf8("Zoë Müller\nStraße 5\n€ 12, Café"));
    EXPECT_EQ(choiceItems(), QStringList{QString::fromUtf8("Zoë Müller")});
    save();
    const Bytes saved = bookBytes();
    // Saving the unchanged memo appends a second record from byte 357 on. It must equal the first,
    // which shows that decoding and encoding lose nothing.
    EXPECT_EQ(Bytes(saved.begin() + 357, saved.end()), old);

    // A letter outside the set is stored as "?"; a letter and a combining accent as one.
    memo()->setPlainText(QString::fromUtf8("Ĳssel\nCafe\u0301"));
    save();
    const Bytes all = bookBytes();
    // The third record starts at byte 714, which is 2 * 357.
    EXPECT_EQ(Bytes(all.begin() + 714, all.end()), recordBytes({"?ssel", "Caf\xE9"}));
}

TEST_P(PageTest, FailedWriteOfASaveLeavesTheBookAndTheIndexPastTheLastRecord)
{
    const Bytes old = bookOf(2);
    writeBook(old);
    show();
    // Changing the memo also sets the caption to the current record, which is the caption still
    // expected after the failed save.
    memo()->setPlainText("new");
    StepFaults faults;
    faults.failOccurrence(FileStep::Write, 0);
    {
        // The faults apply only inside this block, so the checks below run with normal file
        // access.
        platform::ScopedFileFaults seam(faults);
        save();
    }
    EXPECT_EQ(dialogs.take(), QStringList{"error: Disk full"});
    // The index has already moved to 2, where the new record would have been, while the book still
    // ends at index 1.
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(caption(), recordCaption(1)); // as the memo change left it
    EXPECT_EQ(choice()->count(), 2);
    EXPECT_EQ(bookBytes(), old) << "the part of the record written was not cut off";
}

TEST_P(PageTest, FailedDeleteKeepsTheBookTheMemoAndTheIndex)
{
    const Bytes old = bookOf(3);
    writeBook(old);
    show();
    click("DownBtn");
    memo()->setPlainText("edited");
    // The rounds share one book and one activation, so every failed delete must leave the state
    // unchanged for the next round to start from.
    for (const FileStep step : {FileStep::Rename, FileStep::Read, FileStep::Create}) {
        StepFaults faults;
        faults.failOccurrence(step, 0);
        {
            platform::ScopedFileFaults seam(faults);
            click("DelBtn");
        }
        // One message per failed delete, whichever step fails; the step name tells which round
        // went wrong.
        ASSERT_EQ(dialogs.take().size(), 1) << platform::fileStepName(step);
        EXPECT_EQ(bookBytes(), old);
        EXPECT_EQ(memo()->toPlainText(), "edited");
        EXPECT_EQ(current(), 1);
        EXPECT_EQ(choice()->count(), 3);
    }
}

} // namespace

namespace {

// File modes bind only an ordinary user; these run again as one.
class PermissionsPage : public OrdinaryUserOnly<PageTest> {};

// A derived fixture is a test suite of its own and needs its own instantiation; the one for
// PageTest does not cover it.
INSTANTIATE_TEST_SUITE_P(Permissions, PermissionsPage, testing::Values(recipientPage, returnPage),
                         byRowName);

// A book is opened for writing even to be read: a read-only one cannot be shown or changed.
TEST_P(PermissionsPage, ReadOnlyBookIsReportedAndLeftAsItWas)
{
    const Bytes old = bookOf(2);
    writeBook(old);
    ::chmod(kind().book, 0444);
    show();
    EXPECT_EQ(dialogs.take(), QStringList{"error: File access denied"});
    // The failed show() above left no record in the memo, so this text must survive both the
    // failed save and the delete.
    memo()->setPlainText("new");
    save();
    // No record could be shown, so Del Addr deletes nothing: it beeps and lists the book again.
    click("DelBtn");
    // The first entry comes from the save, the other two from Del Addr.
    EXPECT_EQ(dialogs.take(),
              (QStringList{"error: File access denied", "beep", "error: File access denied"}));
    EXPECT_EQ(memo()->toPlainText(), "new");
    EXPECT_EQ(bookBytes(), old);
}

} // namespace
