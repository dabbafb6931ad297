// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/SizeUnit.h"
#include "addressbook/AddrUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

std::string hex(const settings::Real6& field)
{
    return QByteArray(reinterpret_cast<const char*>(field.Bytes.data()), 6)
        .toHex(' ')
        .toUpper()
        .toStdString();
}

// Replaces the whole text as the user would: select it all, then type over it. An empty
// `text` deletes it.
void typeOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

void typeAtEnd(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, text);
}

// Puts `text` over the whole text in one change, as a paste does.
void pasteOver(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

void clickRow(QListWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

int selectedRow(QListWidget* list)
{
    const auto selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// One run of the program up to the size page, in the test's working directory.
struct Session : WizardDriver {
    size::TSizeForm* page = wizard.SizeForm;

    Session()
    {
        start();
        walkTo(page);
    }
    settings::TConfigRec& config() { return wizard.IntroForm->Config; }
};

class SizePage : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

TEST_F(SizePage, IsBuiltWithItsControlsInPlaceAndNothingSelected)
{
    WizardDriver driver;
    size::TSizeForm* page = driver.wizard.SizeForm;

    EXPECT_EQ(page->windowTitle(), "Envelope Size");
    EXPECT_EQ(page->font().family(), "MS Sans Serif");
    EXPECT_EQ(page->font().pixelSize(), 11);

    auto* group = page->findChild<QGroupBox*>("CustomGroup");
    ASSERT_EQ(group, page->CustomGroup);
    EXPECT_EQ(group->title(), "Envelope Size");
    EXPECT_EQ(group->geometry(), QRect(8, 8, 489, 193));
    EXPECT_EQ(group->font().family(), "Arial");
    EXPECT_TRUE(group->font().bold());
    EXPECT_EQ(group->font().pixelSize(), 13);
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(page->findChild<QFrame*>("Panel1")->geometry(), QRect(120, 216, 268, 41));

    struct Placed {
        const char* name;
        QRect geometry;
        QString text;
    };
    for (const Placed& c : {
             Placed{"SizeList", {16, 24, 289, 153}, {}},
             Placed{"Label1", {352, 28, 37, 16}, "Width"},
             Placed{"WidthEdit", {408, 24, 49, 24}, "3.625"},
             Placed{"Label2", {352, 62, 41, 16}, "Height"},
             Placed{"HeightEdit", {408, 56, 49, 24}, "6.5"},
             Placed{"Label3",
                    {328, 96, 134, 80},
                    "Click on an envelope size (in the list), OR type the desired dimensions, "
                    "in the appropriate spaces."},
         }) {
        SCOPED_TRACE(c.name);
        auto* widget = group->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), group);
        EXPECT_EQ(widget->font(), group->font());
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap()) {
            // A one-line label grows to its text, never shrinks.
            EXPECT_EQ(widget->pos(), c.geometry.topLeft());
            EXPECT_EQ(widget->height(), c.geometry.height());
            EXPECT_GE(widget->width(), c.geometry.width());
        } else {
            EXPECT_EQ(widget->geometry(), c.geometry);
        }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_EQ(label->text(), c.text);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->text(), c.text);
        }
    }
    EXPECT_TRUE(page->Label3->wordWrap());

    QListWidget* list = page->SizeList;
    ASSERT_EQ(list->count(), size::SizeCount);
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_EQ(list->item(row)->text(), QString::fromUtf8(size::SizeCatalogue[row].ListText));
        EXPECT_EQ(list->sizeHintForRow(row), 16);
    }
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(selectedRow(list), -1);
    EXPECT_EQ(list->currentRow(), -1);

    // The panel's buttons come first, then the group's controls in their own order.
    QStringList tabOrder;
    QWidget* w = page->findChild<QPushButton*>("BackBtn");
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder << w->objectName();
        w = w->nextInFocusChain();
    } while (w != page->findChild<QPushButton*>("BackBtn"));
    EXPECT_EQ(tabOrder, QStringList({"BackBtn", "NextBtn", "CancelBtn", "WidthEdit", "HeightEdit",
                                     "SizeList"}));
    EXPECT_TRUE(driver.dialogs.shown().isEmpty());
}

TEST_F(SizePage, ActivationSelectsTheStoredEntryAndShowsItsDimensions)
{
    struct Case {
        const char* name;
        std::optional<int> storedIndex; // nothing: no settings file, so the defaults
        int row;
        QString width, height;
    };
    for (const Case& c : {
             Case{"defaults", std::nullopt, 0, "6.5", "3.625"},
             Case{"photo mailer", 7, 7, "9.0", "6.0"},
             Case{"last entry", 10, 10, "6.25", "4.375"},
             Case{"index past the catalogue", 11, -1, "3.625", "6.5"},
             Case{"no entry", -1, -1, "3.625", "6.5"},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settings::configFileName);
        if (c.storedIndex)
            writeSettingsFile(
                [&c](settings::TConfigRec& config) { config.SizeIndex = *c.storedIndex; });
        Session s;
        EXPECT_EQ(s.wizard.currentPage(), s.page);
        EXPECT_TRUE(s.page->isVisible());
        EXPECT_EQ(selectedRow(s.page->SizeList), c.row);
        EXPECT_EQ(s.page->WidthEdit->text(), c.width);
        EXPECT_EQ(s.page->HeightEdit->text(), c.height);
        EXPECT_TRUE(s.dialogs.shown().isEmpty()) << s.dialogs.shown().join(" | ").toStdString();
    }
}

TEST_F(SizePage, TypingIsCheckedAtOnceAndABadTextGoesBackToTheEntry)
{
    enum Field { Width, Height };
    struct Case {
        const char* name;
        int entry;
        Field field;
        bool atEnd; // typed after the text, or over all of it
        QString typed;
        QStringList shown;
        QString after;
    };
    const QStringList none;
    for (const Case& c : {
             Case{"comma after the width",
                  3,
                  Width,
                  true,
                  ",",
                  {"beep", "alert: 9.5, is not a valid number."},
                  "9.5"},
             Case{"height emptied",
                  9,
                  Height,
                  false,
                  "",
                  {"beep", "alert:  is not a valid number."},
                  "4.75"},
             Case{"minus over the width",
                  0,
                  Width,
                  false,
                  "-",
                  {"beep", "alert: - is not a valid number."},
                  "6.5"},
             Case{"letter after the height",
                  0,
                  Height,
                  true,
                  "x",
                  {"beep", "alert: 3.625x is not a valid number."},
                  "3.625"},
             Case{"number over the width", 0, Width, false, "12", none, "12"},
             Case{"separator first", 0, Width, false, ".5", none, ".5"},
             Case{"exponent typed in full", 0, Height, false, "1e5", none, "1e5"},
             Case{"zero", 0, Height, false, "0", none, "0"},
         }) {
        SCOPED_TRACE(c.name);
        Session s;
        clickRow(s.page->SizeList, c.entry);
        s.dialogs.forgetSetUp();
        QLineEdit* edit = c.field == Width ? s.page->WidthEdit : s.page->HeightEdit;
        QLineEdit* other = c.field == Width ? s.page->HeightEdit : s.page->WidthEdit;
        const QString otherText = other->text();

        if (c.atEnd)
            typeAtEnd(edit, c.typed);
        else
            typeOver(edit, c.typed);

        EXPECT_EQ(s.dialogs.take(), c.shown);
        EXPECT_EQ(edit->text(), c.after);
        EXPECT_EQ(other->text(), otherText);
        EXPECT_EQ(selectedRow(s.page->SizeList), c.entry);
        EXPECT_EQ(s.wizard.currentPage(), s.page);
    }
}

TEST_F(SizePage, ABadTextStaysWhenNoEntryIsSelected)
{
    writeSettingsFile([](settings::TConfigRec& config) { config.SizeIndex = 42; });
    Session s;
    typeOver(s.page->WidthEdit, "x");
    EXPECT_EQ(s.dialogs.take(), QStringList({"beep", "alert: x is not a valid number."}));
    EXPECT_EQ(s.page->WidthEdit->text(), "x");
    EXPECT_EQ(s.page->HeightEdit->text(), "6.5");

    // Each further keystroke that leaves it bad is reported again.
    typeAtEnd(s.page->WidthEdit, "y");
    EXPECT_EQ(s.dialogs.take(), QStringList({"beep", "alert: xy is not a valid number."}));
    EXPECT_EQ(s.page->WidthEdit->text(), "xy");
}

TEST_F(SizePage, TheUsersSelectionFillsBothEdits)
{
    Session s;
    QListWidget* list = s.page->SizeList;

    clickRow(list, 3);
    EXPECT_EQ(s.page->WidthEdit->text(), "9.5");
    EXPECT_EQ(s.page->HeightEdit->text(), "4.125");

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(selectedRow(list), 4);
    EXPECT_EQ(s.page->WidthEdit->text(), "10.375");
    EXPECT_EQ(s.page->HeightEdit->text(), "4.5");

    // Clicking the entry that is already selected puts its dimensions back over typed ones.
    typeOver(s.page->WidthEdit, "12");
    typeOver(s.page->HeightEdit, "5");
    clickRow(list, 4);
    EXPECT_EQ(s.page->WidthEdit->text(), "10.375");
    EXPECT_EQ(s.page->HeightEdit->text(), "4.5");
    EXPECT_TRUE(s.dialogs.shown().isEmpty()) << s.dialogs.shown().join(" | ").toStdString();
}

// Only a damaged settings file leaves the list without an entry: the user cannot empty it.
TEST_F(SizePage, CtrlWithAClickOrSpaceKeepsTheSelectedEntry)
{
    Session s;
    QListWidget* list = s.page->SizeList;
    const std::pair<const char*, std::function<void()>> attempts[] = {
        {"Ctrl+click",
         [list] {
             const QRect rect = list->visualItemRect(list->item(3));
             QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                               rect.center());
         }},
        {"Ctrl+Space",
         [list] {
             list->setFocus();
             QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
         }},
    };
    for (const auto& [name, attempt] : attempts) {
        clickRow(list, 3);
        attempt();
        EXPECT_EQ(selectedRow(list), 3) << name;
    }
    s.click(s.page, "NextBtn");
    EXPECT_EQ(s.config().SizeIndex, 3);
    EXPECT_TRUE(s.dialogs.shown().isEmpty()) << s.dialogs.shown().join(" | ").toStdString();
}

TEST_F(SizePage, NextStoresHeightWidthAndEntry)
{
    struct Case {
        const char* name;
        std::optional<int> storedIndex;
        std::optional<int> clickedEntry;
        QString width, height; // pasted over the edits; empty leaves the edit as it is
        const char* widthBytes;
        const char* heightBytes;
        int sizeIndex;
    };
    for (const Case& c : {
             Case{"typed width with the first entry",
                  std::nullopt,
                  std::nullopt,
                  "12",
                  {},
                  "84 00 00 00 00 40",
                  "82 00 00 00 00 68",
                  0},
             Case{"catalogue entry",
                  std::nullopt,
                  3,
                  {},
                  {},
                  "84 00 00 00 00 18",
                  "83 00 00 00 00 04",
                  3},
             Case{"zero and negative stored unchanged", std::nullopt, std::nullopt, "-2", "0",
                  "82 00 00 00 00 80", "00 00 00 00 00 00", 0},
             Case{"no entry selected",
                  11,
                  std::nullopt,
                  "8",
                  {},
                  "84 00 00 00 00 00",
                  "83 00 00 00 00 50",
                  -1},
         }) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(settings::configFileName);
        if (c.storedIndex)
            writeSettingsFile(
                [&c](settings::TConfigRec& config) { config.SizeIndex = *c.storedIndex; });
        Session s;
        if (c.clickedEntry)
            clickRow(s.page->SizeList, *c.clickedEntry);
        if (!c.width.isEmpty())
            pasteOver(s.page->WidthEdit, c.width);
        if (!c.height.isEmpty())
            pasteOver(s.page->HeightEdit, c.height);

        s.click(s.page, "NextBtn");

        EXPECT_TRUE(s.dialogs.shown().isEmpty()) << s.dialogs.shown().join(" | ").toStdString();
        EXPECT_EQ(hex(s.config().EnvWidth), c.widthBytes);
        EXPECT_EQ(hex(s.config().EnvHeight), c.heightBytes);
        EXPECT_EQ(s.config().SizeIndex, c.sizeIndex);
        EXPECT_EQ(s.wizard.currentPage(), s.wizard.AddrForm);
        EXPECT_FALSE(s.page->isVisible());
    }
}

TEST_F(SizePage, BackFromTheRecipientPageShowsTheStoredEntryAgain)
{
    Session s;
    typeOver(s.page->WidthEdit, "12");
    s.click(s.page, "NextBtn");
    s.click(s.wizard.AddrForm, "BackBtn");
    EXPECT_EQ(s.wizard.currentPage(), s.page);
    EXPECT_EQ(selectedRow(s.page->SizeList), 0);
    EXPECT_EQ(s.page->WidthEdit->text(), "6.5");
    EXPECT_EQ(s.page->HeightEdit->text(), "3.625");
    EXPECT_TRUE(s.dialogs.shown().isEmpty());
}

TEST_F(SizePage, AFailingStoreKeepsThePageAndWhatWasStoredBeforeIt)
{
    const char* defaultWidth = "83 00 00 00 00 50";  // 6.5
    const char* defaultHeight = "82 00 00 00 00 68"; // 3.625
    struct Case {
        const char* name;
        int storedIndex;
        std::optional<int> clickedEntry;
        QString width, height;
        QString error;
        const char* heightBytes;
    };
    for (const Case& c : {
             Case{"width too large",
                  0,
                  9,
                  "1e39",
                  {},
                  "error: Floating point overflow",
                  "83 00 00 00 00 18"},
             Case{"height too large",
                  0,
                  9,
                  {},
                  "2e38",
                  "error: Floating point overflow",
                  defaultHeight},
             Case{"width does not read",
                  11,
                  std::nullopt,
                  "abc",
                  {},
                  "error: 'abc' is not a valid floating point value",
                  "83 00 00 00 00 50"},
             Case{"height does not read",
                  11,
                  std::nullopt,
                  {},
                  "4,5",
                  "error: '4,5' is not a valid floating point value",
                  defaultHeight},
         }) {
        SCOPED_TRACE(c.name);
        writeSettingsFile([&c](settings::TConfigRec& config) { config.SizeIndex = c.storedIndex; });
        Session s;
        if (c.clickedEntry)
            clickRow(s.page->SizeList, *c.clickedEntry);
        if (!c.width.isEmpty())
            pasteOver(s.page->WidthEdit, c.width);
        if (!c.height.isEmpty())
            pasteOver(s.page->HeightEdit, c.height);
        s.dialogs.forgetSetUp(); // the alerts of the typing, if any

        s.click(s.page, "NextBtn");

        EXPECT_EQ(s.dialogs.take(), QStringList{c.error});
        EXPECT_EQ(hex(s.config().EnvHeight), c.heightBytes);
        EXPECT_EQ(hex(s.config().EnvWidth), defaultWidth);
        EXPECT_EQ(s.config().SizeIndex, c.storedIndex);
        EXPECT_EQ(s.wizard.currentPage(), s.page);
        EXPECT_TRUE(s.page->isVisible());
        EXPECT_FALSE(s.wizard.AddrForm->isVisible());
    }
}

TEST_F(SizePage, ClosingTheAlertDoesNotRunActivationAgain)
{
    Session s;
    clickRow(s.page->SizeList, 3);
    // The focus comes back to the page while the alert closes.
    s.dialogs.whileAlertOpen = [&] {
        QWidget other;
        other.show();
        other.activateWindow();
        other.close();
        s.page->activateWindow();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(s.page, &activate);
        QApplication::processEvents();
    };
    typeAtEnd(s.page->HeightEdit, "q");

    EXPECT_EQ(s.dialogs.take(), QStringList({"beep", "alert: 4.125q is not a valid number."}));
    EXPECT_EQ(selectedRow(s.page->SizeList), 3);
    EXPECT_EQ(s.page->WidthEdit->text(), "9.5");
    EXPECT_EQ(s.page->HeightEdit->text(), "4.125");
}

TEST_F(SizePage, BackShowsTheWelcomePageAndCancelQuitsWithoutSaving)
{
    {
        Session s;
        s.click(s.page, "BackBtn");
        EXPECT_EQ(s.wizard.currentPage(), s.wizard.IntroForm);
        EXPECT_FALSE(s.page->isVisible());
        EXPECT_EQ(s.quitRequests, 0);
    }
    {
        Session s;
        s.click(s.page, "CancelBtn");
        EXPECT_EQ(s.quitRequests, 1);
        EXPECT_FALSE(fileExists(settings::configFileName));
        EXPECT_TRUE(s.dialogs.shown().isEmpty());
    }
}

} // namespace
