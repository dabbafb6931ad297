// SPDX-License-Identifier: GPL-3.0-or-later
// How the pages look whatever the desktop's theme: texts that can be read, a disabled button
// that looks disabled, the program's icon, and plain font family names.
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Palette.h"
#include "print/PrnUnit.h"
#include "size/SizeUnit.h"
#include "tests/support/AddressPages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSvgRenderer>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// The relative luminance and the contrast ratio of WCAG 2.
double luminance(const QColor& color)
{
    // Undoes the sRGB encoding of a channel between 0 and 1: a straight line close to black, a
    // power curve above it. 0 stays 0 and 1 stays 1.
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white has a luminance of 1 and black of 0.
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour is always on top, so the order of the arguments does not matter and the
    // ratio is never below 1. White and black give 1.05 / 0.05 = 21, two equal colours give 1. The
    // 0.05 also keeps the divisor above zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop theme as Qt receives it: light texts on dark grounds.
QPalette darkPalette()
{
    // Qt works out the remaining colours from these two, the button's and the window's.
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    // Must come after the ButtonText line above: setColor without a group sets all the groups, so
    // the white would overwrite this grey.
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7f, 0x7f, 0x7f));
    return dark;
}

// The application's palette for as long as the object lives.
class ApplicationPalette {
public:
    // The old palette is stored before the body replaces it; the other way round, the destructor
    // would put back the new one.
    explicit ApplicationPalette(const QPalette& palette)
        : before_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    // Runs also when a failed ASSERT leaves the test early, so the palette does not carry over
    // into the next test.
    ~ApplicationPalette() { QApplication::setPalette(before_); }
    // A copy would put the old palette back a second time, perhaps over one that was set in
    // between.
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette before_;
};

struct TextOnGround {
    QString what;
    // A role and not a colour: unreadableTexts looks it up in the palette of the widget itself.
    QPalette::ColorRole text;
    QPalette::ColorRole ground;
};

// The colours in which a widget draws its text, for the kinds of widget the pages hold.
std::optional<TextOnGround> textOf(QWidget* widget)
{
    const auto named = [widget](const QString& text) {
        return widget->objectName() + QStringLiteral(" \"") + text.left(30) + QLatin1Char('"');
    };
    if (auto* label = qobject_cast<QLabel*>(widget))
        return TextOnGround{named(label->text()), QPalette::WindowText, QPalette::Window};
    if (auto* box = qobject_cast<QGroupBox*>(widget))
        return TextOnGround{named(box->title()), QPalette::WindowText, QPalette::Window};
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return TextOnGround{named(button->text()), QPalette::ButtonText, QPalette::Button};
    if (auto* radio = qobject_cast<QRadioButton*>(widget))
        return TextOnGround{named(radio->text()), QPalette::WindowText, QPalette::Window};
    // An editable box shows its text in a line edit of its own. That is a child widget, which the
    // walk over the page meets separately.
    if (auto* choice = qobject_cast<QComboBox*>(widget); choice && !choice->isEditable())
        return TextOnGround{named(choice->currentText()), QPalette::ButtonText, QPalette::Button};
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
        qobject_cast<QAbstractItemView*>(widget))
        return TextOnGround{named(QString()), QPalette::Text, QPalette::Base};
    // unreadableTexts passes over these widgets, so a new kind of widget with text needs a branch
    // above, or its contrast goes unchecked.
    return std::nullopt;
}

// The texts of `page` whose contrast to their ground is below 4.5, WCAG's level AA for text.
QStringList unreadableTexts(QWidget* page)
{
    QStringList unreadable;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // Disabled widgets are left out because WCAG asks no contrast of inactive controls. The
        // test of DelBtn looks at the disabled colour.
        if (!widget->isVisibleTo(page) || !widget->isEnabled())
            continue;
        const std::optional<TextOnGround> text = textOf(widget);
        if (!text)
            continue;
        const QPalette& palette = widget->palette();
        // The group is named outright, so the result does not depend on which window is active
        // while the test runs.
        const QColor fore = palette.color(QPalette::Active, text->text);
        const QColor back = palette.color(QPalette::Active, text->ground);
        const double ratio = contrast(fore, back);
        // A ratio of exactly 4.5 passes. On white, #777777 gives about 4.48 and is listed, while
        // #767676 gives about 4.54 and is not.
        if (ratio < 4.5)
            unreadable << QStringLiteral("%1/%2: %3 on %4, %5")
                              .arg(page->objectName(), text->what, fore.name(), back.name())
                              .arg(ratio, 0, 'f', 2);
    }
    return unreadable;
}

// The number of pure black pixels that `widget` paints.
int blackPixels(QWidget* widget)
{
    // grab() has the widget paint itself into a pixmap, so other windows on the screen do not
    // matter.
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == qRgb(0, 0, 0);
    return count;
}

// Liberation Sans again under another foundry's name, so that Qt lists the family as
// "Liberation Sans [1ASC]" and "Liberation Sans [PWTS]".
int addSecondFoundryOfLiberationSans()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"));
    // Registering a font also gives -1 when it fails, so the caller has one test for both cases.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray font = file.readAll();
    // The font file starts with a 12-byte header that holds the number of tables at byte 4, high
    // byte first. Records of 16 bytes follow, with the table's tag at byte 0 and its offset in the
    // file at byte 8; the third record, for example, starts at 12 + 16 * 2 = 44.
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        // Taken anew in each round, because the replace below may move the bytes to another buffer
        // and leave an older pointer invalid.
        const char* record = font.constData() + 12 + 16 * i;
        if (QByteArray(record, 4) == "OS/2") {
            // The vendor of the font, from which fontconfig names its foundry.
            const quint32 offset = qFromBigEndian<quint32>(record + 8);
            // Four bytes take the place of four, so the offsets of all the tables stay right.
            font.replace(qsizetype(offset) + 58, 4, "PWTS");
        }
    }
    // The font stays registered until the returned number is passed to removeApplicationFont.
    return QFontDatabase::addApplicationFontFromData(font);
}

class PageLooks : public ::testing::Test {
protected:
    // Set up before the test body runs, and so before the driver that each test creates there.
    ScopedWorkDir dir;
};

TEST_F(PageLooks, EveryTextCanBeReadUnderADarkPalette)
{
    // Must be in place before the driver is created, so that the pages are built under the dark
    // palette.
    const ApplicationPalette dark(darkPalette());
    WizardDriver driver;
    const app::Wizard& wizard = driver.wizard;
    driver.start();
    QStringList unreadable;
    for (app::WizardPage* page : driver.pages()) {
        ASSERT_EQ(wizard.currentPage(), page) << page->objectName().toStdString();
        unreadable << unreadableTexts(page);
        // A page named by no entry is read once. An address page is read three times: as it opens,
        // after the save and after ClearBtn.
        for (const AddressPageNames* names : addressPages) {
            if (page != names->page(wizard))
                continue;
            // An address saved, then a new one begun: the record caption, the new caption.
            QTest::keyClicks(page->findChild<QPlainTextEdit*>(QString::fromLatin1(names->memo)),
                             QStringLiteral("Tom Barlow"));
            driver.click(page, names->save);
            unreadable << unreadableTexts(page);
            driver.click(page, "ClearBtn");
            unreadable << unreadableTexts(page);
        }
        if (page != wizard.PrnForm)
            driver.click(page, "NextBtn");
    }
    EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(driver.dialogs.take().isEmpty());
}

TEST_F(PageLooks, ADisabledButtonIsDrawnInThePalettesDisabledColour)
{
    WizardDriver driver;
    const app::Wizard& wizard = driver.wizard;
    driver.start();
    driver.show(wizard.AddrForm);
    auto* del = wizard.AddrForm->findChild<QPushButton*>(QStringLiteral("DelBtn"));
    ASSERT_TRUE(del);
    // Taken while the button is enabled, to show that the count can find its text; otherwise the 0
    // expected below would prove nothing.
    EXPECT_GT(blackPixels(del), 0) << "an enabled button's text is black";

    // Clearing the page begins a new address, and DelBtn is then disabled.
    driver.click(wizard.AddrForm, "ClearBtn");
    ASSERT_FALSE(del->isEnabled());
    const QColor disabled = del->palette().color(QPalette::Disabled, QPalette::ButtonText);
    // Rules out a colour that comes from the desktop's palette: the button must carry the one of
    // lightPalette().
    EXPECT_EQ(disabled, platform::lightPalette().color(QPalette::Disabled, QPalette::ButtonText));
    EXPECT_NE(disabled, QColor(Qt::black));
    EXPECT_EQ(blackPixels(del), 0)
        << "the disabled text is drawn in " << disabled.name().toStdString();
}

TEST_F(PageLooks, EveryPageCarriesTheProgramsIcon)
{
    // The expected picture is drawn from the icon file in the source tree, independently of how
    // the pages get theirs.
    QSvgRenderer installed(QStringLiteral(POSTWAIN_SOURCE_DIR "/data/postwain.svg"));
    ASSERT_TRUE(installed.isValid());
    QImage expected(32, 32, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this the places the drawing leaves free could
    // differ from the icon's.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    installed.render(&painter);
    // Ends the painting before the image is compared, as the painter itself lives until the end of
    // the test.
    painter.end();

    WizardDriver driver;
    for (app::WizardPage* page : driver.pages()) {
        const QIcon icon = page->windowIcon();
        ASSERT_FALSE(icon.isNull()) << page->objectName().toStdString();
        // Comparing two images also compares their formats, so this one is brought to the format
        // of `expected`.
        const QImage shown =
            icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, expected) << page->objectName().toStdString();
    }
}

TEST_F(PageLooks, FontNamesArePlainFamilyNamesEachOnce)
{
    // A bracketed part after a name is cut off together with the space before it, even if it has a
    // space inside. A name that consists only of the brackets is kept, since nothing would be left
    // of it.
    const struct {
        const char* listed;
        const char* plain;
    } names[] = {
        {"C059 [urw]", "C059"},
        {"Nimbus Sans [URW ]", "Nimbus Sans"},
        {"C059", "C059"},
        {"[Bracketed]", "[Bracketed]"},
    };
    for (const auto& n : names)
        EXPECT_EQ(platform::plainFamilyName(QString::fromLatin1(n.listed)), n.plain) << n.listed;

    // Registered before the driver exists, so that the pages find the second foundry when they
    // list the fonts.
    const int added = addSecondFoundryOfLiberationSans();
    ASSERT_GE(added, 0) << "fonts-liberation is not installed";
    // Makes sure there is a bracketed name to clean up; without one, the checks on the box could
    // pass and show nothing.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("Liberation Sans [PWTS]")));

    WizardDriver driver;
    const app::Wizard& wizard = driver.wizard;
    driver.start();
    driver.show(wizard.AddrForm);
    auto* box = wizard.AddrForm->findChild<QComboBox*>(QString::fromLatin1(recipientPage.fontName));
    ASSERT_TRUE(box);
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    EXPECT_EQ(items.filter(QStringLiteral(" [")), QStringList{});
    // Both foundries' names shorten to this one, which may stand in the box only once.
    EXPECT_EQ(items.count(QStringLiteral("Liberation Sans")), 1);

    box->showPopup();
    QAbstractItemView* list = box->view();
    // Only moves the highlight in the open list; the Return key below makes the choice, as it does
    // for a user.
    list->setCurrentIndex(
        list->model()->index(box->findText(QStringLiteral("Liberation Sans")), 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The chosen name is looked up in the settings after the page has been left by NextBtn, and
    // must be the plain one there too.
    driver.click(wizard.AddrForm, "NextBtn");
    EXPECT_EQ(wizard.IntroForm->Config.AddrFont.Name.text(), "Liberation Sans");
    // Takes the extra foundry out again, so that tests run later in the same process see only the
    // installed fonts.
    QFontDatabase::removeApplicationFont(added);
}

} // namespace
