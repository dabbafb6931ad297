// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption and label of every page fits its fixed size in the fonts that Linux puts in
// place of the pages' faces.
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "platform/qt/Fonts.h"
#include "print/PrnUnit.h"
#include "size/SizeUnit.h"
#include "tests/support/AddressPages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Measures the text of visible labels, buttons and group boxes against the space their widgets
// leave for it, and fails with a list of the texts that are cut off. checkTexts walks a window's
// children and sends each to the check for its kind, which works out a needed size and a room and
// hands both to expectFits. One FitReport is passed by reference through the whole walk and
// gathers the count and the misfits. The page test drives the wizard from the first page to the
// last, as each page must be the current one when it is measured. The last test runs the same walk
// on widgets of known sizes, to show that it can fail.
struct FitReport {
    // Texts compared so far, whether they fit or not. Empty texts are not counted, nor is a widget
    // that only goes through the parent check.
    int checked = 0;
    // One line for each misfit. A widget can add two: one for its text and one for reaching past
    // its parent.
    QStringList clipped;
};

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

void expectFits(FitReport& report, const QWidget* widget, const QString& text, QSize needed,
                QSize room)
{
    ++report.checked;
    // Both dimensions must fit, and an exact fit passes: a text of 80 x 16 fits a room of 80 x 16,
    // one of 81 x 16 does not.
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return;
    // Names the family asked for and the one Qt resolved it to, because the measured widths come
    // from the second. All the texts go into one arg call, which fills the markers in a single
    // pass, so a caption that itself contains "%1" is not changed by a later argument.
    report.clipped << QStringLiteral("%1 \"%2\" in %3 (%4): needs %5, has %6")
                          .arg(widget->objectName(), text, widget->font().family(),
                               QFontInfo(widget->font()).family(), sizeText(needed),
                               sizeText(room));
}

// A child that reaches past its parent is cut off at the parent's edge.
void expectInsideParent(FitReport& report, const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    // geometry() is given in the parent's coordinates, and so is the parent's rect(), so the two
    // compare directly. A widget without a parent has no edge to be cut at.
    if (!parent || parent->rect().contains(widget->geometry()))
        return;
    report.clipped << QStringLiteral("%1 at %2,%3 %4 reaches past %5 of %6")
                          .arg(widget->objectName())
                          .arg(widget->x())
                          .arg(widget->y())
                          .arg(sizeText(widget->size()), parent->objectName(),
                               sizeText(parent->size()));
}

void checkLabel(FitReport& report, const QLabel* label)
{
    if (label->text().isEmpty())
        return;
    const int margin = label->margin();
    // contentsRect() already leaves out the label's frame; the margin lies inside it on all four
    // sides.
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    // indent() is negative when none has been set, so only a positive value may narrow the room.
    if (label->indent() > 0)
        room.adjust(label->indent(), 0, 0, 0);
    // With word wrap the text is broken at the room's width and grows downwards, so such a label
    // mostly fails by its height. Without it a long text stays on its line and fails by its width.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    // The room places and wraps the text but does not limit the result: a text that is too long
    // comes back larger than the room, which is what expectFits looks for.
    const QRect needed = label->fontMetrics().boundingRect(room, flags, label->text());
    expectFits(report, label, label->text(), needed.size(), room.size());
}

// `contents` is the style's rectangle for the inside of this kind of button and must match the
// button's class. For radio buttons and check boxes it lies beside the indicator, so the text has
// less than the widget's width.
void checkButton(FitReport& report, const QAbstractButton* button, QStyle::SubElement contents)
{
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        // A style may keep a border free around a button that can become the default one. The
        // features must therefore match the real button, or the room comes out wrong.
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    QRect room = button->style()->subElementRect(contents, &option, button);
    // An icon takes its own width and 4 pixels more from the text: one 16 wide leaves 20 pixels
    // less.
    if (!button->icon().isNull())
        room.adjust(button->iconSize().width() + 4, 0, 0, 0);
    const QFontMetrics metrics = button->fontMetrics();
    // TextShowMnemonic drops the ampersand that marks a shortcut, so "&Next" is measured as
    // "Next". The height is that of a full line of the font, so a button too low for it is
    // reported even when its text has no tall letters.
    const QSize needed(metrics.size(Qt::TextShowMnemonic, button->text()).width(),
                       metrics.height());
    expectFits(report, button, button->text(), needed, room.size());
}

void checkGroupBox(FitReport& report, const QGroupBox* box)
{
    if (box->title().isEmpty())
        return;
    // The style is asked for the title's place as if it were about to paint the box, so text,
    // alignment, flatness and the parts shown must be filled in as the box has them.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.textAlignment = box->alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The style sizes the title's rectangle to its text; clipped is what lies past the box.
    const QRect room = label.intersected(box->rect());
    // The needed size is the whole title and the room is the part of it inside the box. A title
    // 130 wide that starts at x 8 in a box 90 wide has a room of 82 and is reported.
    expectFits(report, box, box->title(), label.size(), room.size());
}

// Checks every visible caption and label on `window` and its children.
FitReport checkTexts(QWidget* window)
{
    FitReport report;
    // The search goes through all levels, so buttons that sit in a panel are found as well as the
    // page's direct children.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo tells whether the widget would show if `window` were shown. That lets the
        // last test check a window that never appears on the screen.
        if (!widget->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            checkLabel(report, label);
        else if (auto* push = qobject_cast<QPushButton*>(widget))
            checkButton(report, push, QStyle::SE_PushButtonContents);
        else if (auto* radio = qobject_cast<QRadioButton*>(widget))
            checkButton(report, radio, QStyle::SE_RadioButtonContents);
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            checkButton(report, check, QStyle::SE_CheckBoxContents);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            checkGroupBox(report, box);
        // Also reached by widgets of other kinds, such as edit fields, whose text is not measured.
        expectInsideParent(report, widget);
    }
    return report;
}

// What the user does on a page to make it show a caption that it does not show at first,
// and the caption that the address group then carries.
struct PageState {
    // Used in messages only: after a page's name in a clipped line and when the caption is not the
    // expected one.
    const char* what;
    std::function<void(WizardDriver&, app::WizardPage*)> act;
    QString addressCaption;
};

// The address pages' group caption names the record shown, or a new address.
std::vector<PageState> addressStates(const AddressPageNames& names)
{
    // The order counts: the first state saves an address and so brings up the caption of record 1,
    // the second clears the page and brings up the caption for a new one. `names` is captured by
    // reference and used after this function has returned, so it must outlive the states.
    return {
        {"an address saved",
         [&names](WizardDriver& driver, app::WizardPage* p) {
             auto* text = p->findChild<QPlainTextEdit*>(QString::fromLatin1(names.memo));
             // A failed ASSERT leaves only this lambda; the test itself goes on to its caption
             // check.
             ASSERT_TRUE(text) << names.memo;
             QTest::keyClicks(text, QStringLiteral("Tom Barlow"));
             driver.click(p, names.save);
         },
         names.recordCaption(1)},
        {"Clear Addr",
         [](WizardDriver& driver, app::WizardPage* p) { driver.click(p, "ClearBtn"); },
         names.newCaption()},
    };
}

} // namespace

TEST(LabelFitTest, PagesFacesResolveToMetricCompatibleFonts)
{
    const struct {
        const char* face;
        const char* installed;
    } faces[] = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"MS Sans Serif", "Liberation Sans Narrow"},
        {"System", "Liberation Sans"},
    };
    for (const auto& row : faces) {
        for (const bool bold : {false, true}) {
            const QFont font = platform::pixelFont(QString::fromLatin1(row.face), 13, bold);
            // QFontInfo tells which font is really used, whereas QFont::family() would just repeat
            // the name asked for. If this fails, the page test measures with other fonts than the
            // ones meant.
            EXPECT_EQ(QFontInfo(font).family().toStdString(), row.installed)
                << row.face << (bold ? " bold" : "");
        }
    }
}

TEST(LabelFitTest, EveryCaptionAndLabelFitsOnEveryPage)
{
    // Declared before the driver, so it is set up first and torn down last, and the wizard runs
    // wholly inside it.
    ScopedWorkDir dir;
    WizardDriver driver;
    const app::Wizard& wizard = driver.wizard;
    driver.start();

    // The pages in the order in which NextBtn reaches them; the check of currentPage() below ends
    // the test when the two differ.
    const std::vector<std::pair<app::WizardPage*, std::vector<PageState>>> walk{
        {wizard.IntroForm, {}},
        {wizard.SizeForm, {}},
        {wizard.AddrForm, addressStates(recipientPage)},
        {wizard.RetForm, addressStates(returnPage)},
        {wizard.DetForm, {}},
        {wizard.PrnForm, {}},
    };
    // Collected over the walk and judged once at the end, so that a clipped text on one page does
    // not hide those on later pages.
    QStringList clipped;
    const auto check = [&](app::WizardPage* page, const QString& state) {
        const FitReport report = checkTexts(page);
        // Guards against a walk that measures nothing and would therefore find nothing clipped.
        EXPECT_GE(report.checked, 2) << "no captions seen on " << page->objectName().toStdString();
        for (const QString& line : report.clipped)
            clipped << page->objectName() + state + QLatin1Char('/') + line;
    };
    for (const auto& [page, states] : walk) {
        ASSERT_EQ(wizard.currentPage(), page) << page->objectName().toStdString();
        check(page, QString());
        for (const PageState& state : states) {
            state.act(driver, page);
            // The caption proves that the state was really reached. Without this check a click
            // with no effect would have the page measured again as it was, and pass.
            auto* group = page->findChild<QGroupBox*>(QStringLiteral("AddrBox"));
            ASSERT_TRUE(group);
            ASSERT_EQ(group->title().toStdString(), state.addressCaption.toStdString())
                << state.what;
            check(page, QStringLiteral(" after ") + QString::fromLatin1(state.what));
        }
        // PrnForm ends the walk: its panel holds FinishBtn in place of NextBtn.
        if (page != wizard.PrnForm)
            driver.click(page, "NextBtn");
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(driver.dialogs.take(), QStringList{});
}

// The check itself: each kind of text is reported when its widget is too small for it, and
// only then.
TEST(LabelFitTest, EachKindOfClippedTextIsReported)
{
    const QFont arialBold = platform::pixelFont(QStringLiteral("Arial"), 13, true);
    // Each row gives a rectangle in which the widget must be reported once and one in which it
    // must pass. The numbers suit the 13-pixel bold face set on the window; another font needs
    // others. In the last row only the position differs: 280 + 40 lies past the window's width of
    // 300, 200 + 40 does not.
    const struct {
        const char* kind;
        std::function<QWidget*(QWidget*)> make;
        QRect tooSmall;
        QRect roomy;
    } cases[] = {
        {"one-line label",
         [](QWidget* p) { return new QLabel(QStringLiteral("Version 1.2"), p); },
         {8, 8, 40, 13},
         {8, 8, 80, 16}},
        {"label too low for its line",
         [](QWidget* p) { return new QLabel(QStringLiteral("Width"), p); },
         {8, 8, 80, 8},
         {8, 8, 80, 16}},
        {"word-wrapped label",
         [](QWidget* p) {
             auto* label = new QLabel(
                 QStringLiteral("Enter any special instructions, for mail handling."), p);
             label->setWordWrap(true);
             return label;
         },
         {8, 8, 120, 20},
         {8, 8, 120, 80}},
        {"push button",
         [](QWidget* p) { return new QPushButton(QStringLiteral("Cancel"), p); },
         {8, 8, 40, 25},
         {8, 8, 75, 25}},
        {"radio button",
         [](QWidget* p) { return new QRadioButton(QStringLiteral("Horizontal"), p); },
         {8, 8, 60, 20},
         {8, 8, 120, 20}},
        {"check box",
         [](QWidget* p) { return new QCheckBox(QStringLiteral("Bold"), p); },
         {8, 8, 30, 20},
         {8, 8, 80, 20}},
        {"group box title",
         [](QWidget* p) { return new QGroupBox(QStringLiteral("Return Address Font"), p); },
         {8, 8, 90, 60},
         {8, 8, 200, 60}},
        {"label past its parent's edge",
         [](QWidget* p) { return new QLabel(QStringLiteral("Size"), p); },
         {280, 8, 40, 16},
         {200, 8, 40, 16}},
    };
    for (const auto& row : cases) {
        // A new window for each row, so that one probe at a time is checked. The window owns the
        // probe and deletes it.
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.resize(300, 120);
        window.setFont(arialBold);
        QWidget* widget = row.make(&window);
        widget->setObjectName(QStringLiteral("probe"));

        widget->setGeometry(row.tooSmall);
        const FitReport small = checkTexts(&window);
        // Exactly one line: two would mean that the small rectangle breaks the parent check as
        // well as the text check. The ASSERT also keeps first() below from being called on an
        // empty list.
        ASSERT_EQ(small.clipped.size(), 1) << row.kind;
        EXPECT_TRUE(small.clipped.first().startsWith(QStringLiteral("probe"))) << row.kind;

        widget->setGeometry(row.roomy);
        EXPECT_EQ(checkTexts(&window).clipped, QStringList{}) << row.kind;
    }
}
