// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "print/PrnUnit.h"
#include "size/SizeUnit.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives the wizard by its buttons and by keys, and checks which page is shown, what the pages
// hold and when the program is asked to quit. The fixture sets up a working directory and a
// driver; its references are shorter names for the driver's wizard, quit counter and fake dialogs,
// so test and driver share one state. Tests of freshly built pages leave out start(), while tests
// that move between pages call it first. After a press, currentPage() and visiblePages() tell
// where it led, and the dialogs tell which messages came up.
class PageFlowTest : public ::testing::Test {
protected:
    void click(QWidget* page, const char* buttonName) { driver.click(page, buttonName); }

    // The order of these members matters: the directory must exist before the driver and outlast
    // it, and the references below can only be bound once the driver has been built.
    ScopedWorkDir dir;
    WizardDriver driver;
    app::Wizard& wizard = driver.wizard;
    int& quitRequests = driver.quitRequests;
    FakeDialogs& dialogs = driver.dialogs;
};

} // namespace

TEST_F(PageFlowTest, PagesAreCreatedHiddenInWizardOrder)
{
    const QStringList names{"IntroForm", "SizeForm", "AddrForm", "RetForm", "DetForm", "PrnForm"};
    const QStringList captions{"Postwain",       "Envelope Size",    "Address Envelope",
                               "Return Address", "Special Features", "Envelope Orientation"};
    const std::vector<QSize> outer{{349, 225}, {518, 292}, {494, 471},
                                   {493, 471}, {541, 223}, {656, 280}};
    const auto all = driver.pages();
    // A new page needs an entry in each of the three tables above, since they are indexed by its
    // place in the wizard.
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->objectName(), names[int(i)]);
        EXPECT_EQ(all[i]->windowTitle(), captions[int(i)]);
        // The listed sizes are not what size() returns: QWidget::size() leaves out the window
        // frame, so they go through clientSizeFor first.
        EXPECT_EQ(all[i]->size(), app::WizardPage::clientSizeFor(outer[i]));
        EXPECT_FALSE(all[i]->isVisible());
        const auto flags = all[i]->windowFlags();
        // The result is zero only if none of the four hints is set.
        EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint));
    }
    // Compares the first 120 bytes of the settings with zeros, before start() has loaded anything.
    // The two counts must stay equal, or memcmp would read past the end of the string.
    EXPECT_EQ(std::memcmp(&wizard.IntroForm->Config, std::string(120, '\0').data(), 120), 0)
        << "no page reads the settings before the first load";
}

TEST_F(PageFlowTest, ButtonPanelsLeadTheTabOrder)
{
    struct Panel {
        app::WizardPage* page;
        QPoint at;
        int width;
        QStringList buttons;
    };
    const Panel panels[] = {
        {wizard.IntroForm, {80, 128}, 180, {"NextBtn", "CancelBtn"}},
        {wizard.SizeForm, {120, 216}, 268, {"BackBtn", "NextBtn", "CancelBtn"}},
        {wizard.AddrForm, {112, 392}, 268, {"BackBtn", "NextBtn", "CancelBtn"}},
        {wizard.RetForm, {112, 392}, 268, {"BackBtn", "NextBtn", "CancelBtn"}},
        {wizard.DetForm, {152, 144}, 268, {"BackBtn", "NextBtn", "CancelBtn"}},
        {wizard.PrnForm, {352, 192}, 268, {"BackBtn", "FinishBtn", "CancelBtn"}},
    };
    for (const Panel& p : panels) {
        auto* panel = p.page->findChild<QWidget*>("Panel1");
        ASSERT_NE(panel, nullptr);
        // The widths follow from the number of buttons, 88 for each and 4 over: 2 * 88 + 4 = 180
        // and 3 * 88 + 4 = 268.
        EXPECT_EQ(panel->geometry(), QRect(p.at, QSize(p.width, 41)));
        EXPECT_EQ(panel->font().family(), "Arial");
        EXPECT_EQ(panel->font().pixelSize(), 13);
        EXPECT_TRUE(panel->font().bold());
        // The walk begins at the page itself, so finding the panel's buttons first means that Tab
        // reaches them before any field of the page.
        QWidget* w = p.page;
        for (int i = 0; i < p.buttons.size(); ++i) {
            w = w->nextInFocusChain();
            // The focus chain is a ring that also holds widgets at which Tab does not stop, such
            // as labels; these are skipped. The ring contains the buttons, so the loop comes to an
            // end.
            while (!(w->focusPolicy() & Qt::TabFocus))
                w = w->nextInFocusChain();
            EXPECT_EQ(w->objectName(), p.buttons[i]) << p.page->objectName().toStdString();
            // Counted from the panel's corner: the buttons start at x 8, 96 and 184, with 13
            // pixels between them. The third ends at 259, inside the panel's 268.
            EXPECT_EQ(w->geometry(), QRect(8 + 88 * i, 8, 75, 25));
            EXPECT_FALSE(static_cast<QPushButton*>(w)->isDefault());
        }
    }
}

TEST_F(PageFlowTest, StartShowsOnlyTheWelcomePageWithTheSettingsLoaded)
{
    wizard.start();
    EXPECT_EQ(driver.visiblePages(), QStringList{"IntroForm"});
    // Before start() the settings are all zero, so these two values show that the load has run,
    // here without a Postwain.Cfg written beforehand.
    EXPECT_EQ(wizard.IntroForm->Config.AddrFont.Name.text(), "System");
    EXPECT_EQ(wizard.IntroForm->Config.AddrFont.Size, 10);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PageFlowTest, NextAndBackWalkThePagesInOrder)
{
    wizard.start();
    const char* forward[] = {"SizeForm", "AddrForm", "RetForm", "DetForm", "PrnForm"};
    app::WizardPage* page = wizard.IntroForm;
    for (const char* expected : forward) {
        click(page, "NextBtn");
        // The list must hold this one name, so the page that was left has to be hidden as well as
        // the next one shown. The ASSERT ends the test at the first wrong turn, since later
        // presses would go to the wrong page.
        ASSERT_EQ(driver.visiblePages(), QStringList{expected});
        page = wizard.currentPage();
    }
    const char* backward[] = {"DetForm", "RetForm", "AddrForm", "SizeForm", "IntroForm"};
    for (const char* expected : backward) {
        click(page, "BackBtn");
        ASSERT_EQ(driver.visiblePages(), QStringList{expected});
        page = wizard.currentPage();
    }
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(PageFlowTest, BackToTheWelcomePageReloadsTheSettings)
{
    wizard.start();
    click(wizard.IntroForm, "NextBtn");
    // Changed in memory only. Both numbers differ from the 0 that the load gives, so the test
    // fails if going back to IntroForm does not load the settings again.
    wizard.IntroForm->Config.SizeIndex = 7;
    wizard.IntroForm->Config.AddrRecNo = 3;
    click(wizard.SizeForm, "BackBtn");
    EXPECT_EQ(wizard.IntroForm->Config.SizeIndex, 0);
    EXPECT_EQ(wizard.IntroForm->Config.AddrRecNo, 0);
}

TEST_F(PageFlowTest, ALoadErrorIsShownOnceAndTheWelcomePageStays)
{
    // 50 bytes are fewer than the settings take up, so the load runs out of data partway.
    writeBytes("Postwain.Cfg", std::vector<unsigned char>(50, 1));
    wizard.start();
    // take() also empties the list, so the second take() below sees only what the press of NextBtn
    // brought up.
    EXPECT_EQ(dialogs.take(), QStringList{"error: Read beyond end of file"});
    EXPECT_EQ(driver.visiblePages(), QStringList{"IntroForm"});
    click(wizard.IntroForm, "NextBtn");
    EXPECT_TRUE(dialogs.take().isEmpty());
}

TEST_F(PageFlowTest, TheInstructionLineSurvivesBackAndNext)
{
    wizard.start();
    EXPECT_TRUE(wizard.DetForm->InstructionEdit->text().isEmpty());
    // The casts give the list one element type, which the braces need because each page is of a
    // class of its own.
    for (app::WizardPage* page : {static_cast<app::WizardPage*>(wizard.IntroForm),
                                  static_cast<app::WizardPage*>(wizard.SizeForm),
                                  static_cast<app::WizardPage*>(wizard.AddrForm),
                                  static_cast<app::WizardPage*>(wizard.RetForm)})
        click(page, "NextBtn");
    QTest::keyClicks(wizard.DetForm->InstructionEdit, "Do Not Fold");
    // Goes back two pages and forward again, so DetForm is hidden and shown once more in between.
    // The text stays only if showing the page does not fill or clear the line.
    click(wizard.DetForm, "BackBtn");
    click(wizard.RetForm, "BackBtn");
    click(wizard.AddrForm, "NextBtn");
    click(wizard.RetForm, "NextBtn");
    EXPECT_EQ(wizard.DetForm->InstructionEdit->text(), "Do Not Fold");
}

TEST_F(PageFlowTest, CancelOnEveryPageQuitsAndWritesNothing)
{
    wizard.start();
    for (app::WizardPage* page : driver.pages()) {
        // Set back for each page, so that 1 below means one request from this page's button.
        quitRequests = 0;
        // start() has already shown IntroForm; the driver brings up the others directly, without
        // NextBtn.
        if (page != wizard.IntroForm)
            driver.show(page);
        click(page, "CancelBtn");
        EXPECT_EQ(quitRequests, 1) << page->objectName().toStdString();
        // The request is only counted here and nothing ends, so the page can still be looked at
        // after the press.
        EXPECT_TRUE(page->isVisible()) << "no page is hidden first";
    }
    // Looked at once after the loop, so it covers the presses on all the pages.
    EXPECT_FALSE(fileExists("Postwain.Cfg"));
}

TEST_F(PageFlowTest, WelcomeAndInstructionPagesContent)
{
    // A label that is not found gives an empty text, so the comparison fails with a message and no
    // null pointer is used.
    const auto text = [](QWidget* page, const char* name) {
        auto* label = page->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    };
    // The texts are compared letter by letter, spacing included, so a change of wording on a page
    // must be made here too.
    EXPECT_EQ(text(wizard.IntroForm, "Label1"), "Welcome To  The  Tesmarrow Postwain");
    EXPECT_EQ(text(wizard.IntroForm, "Label2"),
              "This Wizard will give you step by step instuctions for printing an envelope. "
              "Make sure your printer is ready, then click \"Next\".");
    EXPECT_EQ(text(wizard.IntroForm, "Label3"), "Version 1.2");
    EXPECT_EQ(text(wizard.DetForm, "Label1"),
              "Enter any special instructions, for mail handling, in the area, above. "
              "(Attention, Do Not Fold, etc.). This line will be printed, on the lower left "
              "corner of the envelope, using the current Addressee font.");
    auto* edit = wizard.DetForm->InstructionEdit;
    // Each geometry counts from the widget's own parent. In the coordinates of the box around it,
    // the line thus starts at x 24 + 16 = 40 and y 16 + 24 = 40.
    EXPECT_EQ(edit->geometry(), QRect(16, 24, 457, 24));
    EXPECT_EQ(edit->parentWidget()->geometry(), QRect(24, 16, 489, 113));
    // The line takes any length: a pasted text past Qt's default limit of 32,767 stays whole.
    const QString longLine(40000, QLatin1Char('x'));
    // insert() adds at the cursor, as a paste does, and is cut at the line's maximum length. The
    // letter typed after it shows that the line is not full at 40,000 either.
    edit->insert(longLine);
    QTest::keyClicks(edit, "y");
    EXPECT_EQ(edit->text(), longLine + "y");
    auto* title = wizard.IntroForm->findChild<QLabel*>("Label1");
    EXPECT_EQ(title->font().family(), "Times New Roman");
    EXPECT_EQ(title->font().pixelSize(), 19);
    EXPECT_TRUE(title->font().bold() && title->font().italic());
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

// Return and keypad Enter press the push button that has the focus, as Space does. Escape
// does nothing on any page.
TEST_F(PageFlowTest, ReturnAndEnterPressTheFocusedButtonAndEscapeDoesNothing)
{
    wizard.start();
    const auto press = [](app::WizardPage* page, const char* name, Qt::Key key) {
        auto* button = page->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // QApplication knows a focus widget only while one of its windows is active, so without
        // this wait the focus check below could meet a null pointer.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page)) << name;
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button) << name;
        // Sent to the widget that has the focus, as a real key press is, and not to `button` by
        // name.
        QTest::keyClick(QApplication::focusWidget(), key);
    };
    struct Press {
        app::WizardPage* page;
        const char* button;
        app::WizardPage* shownAfter;
        int quitsAfter;
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Enter");
        quitRequests = 0;
        // quitsAfter is the running total for one key, not the count of one press: CancelBtn
        // raises it to 1, and it is still 1 after the BackBtn press that follows. The path ends on
        // IntroForm, so the second key starts where the first one did.
        const Press presses[] = {
            {wizard.IntroForm, "NextBtn", wizard.SizeForm, 0},
            {wizard.SizeForm, "NextBtn", wizard.AddrForm, 0},
            {wizard.AddrForm, "BackBtn", wizard.SizeForm, 0},
            {wizard.SizeForm, "CancelBtn", wizard.SizeForm, 1},
            {wizard.SizeForm, "BackBtn", wizard.IntroForm, 1},
        };
        for (const Press& p : presses) {
            press(p.page, p.button, key);
            EXPECT_EQ(wizard.currentPage(), p.shownAfter) << p.button;
            EXPECT_EQ(quitRequests, p.quitsAfter) << p.button;
        }
    }

    // The presses above leave the counter at 1.
    quitRequests = 0;
    for (app::WizardPage* page : driver.pages()) {
        driver.show(page);
        // Covers all push buttons of the page, also those outside its button panel. The checks
        // follow after the last one, as none of the presses may move or hide the page.
        for (auto* button : page->findChildren<QPushButton*>()) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Escape);
        }
        EXPECT_EQ(wizard.currentPage(), page);
        EXPECT_TRUE(page->isVisible());
    }
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shown().join(" | ").toStdString();
}

TEST(ShowAlertTest, BeepsThenShowsTheErrorDialog)
{
    // Needs no wizard: ShowAlert works on the dialogs it is given. The list keeps the order of the
    // calls, so an alert before the beep would fail.
    FakeDialogs dialogs;
    app::ShowAlert(dialogs, "Nothing to Save");
    EXPECT_EQ(dialogs.shown(), (QStringList{"beep", "alert: Nothing to Save"}));
}
