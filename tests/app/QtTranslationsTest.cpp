// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs follow the system's language while every text of the program stays as it
// is. The program runs once under LANG=de_DE.UTF-8 and once under LANG=fr_FR.UTF-8.
#include "platform/qt/QtTranslations.h"
#include "app/Wizard.h"
#include "app/WizardPage.h"
#include "platform/qt/QtDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Qt's texts in the language of the run, as qt6-translations-l10n has them.
struct QtTexts {
    QLocale::Language language;
    const char* cancel;
    const char* printDialogTitle;
    const char* colorDialogTitle;
};

const QtTexts qtTexts[] = {
    {QLocale::German, "Abbrechen", "Drucken", "Farbauswahl"},
    {QLocale::French, "Annuler", "Imprimer", "Sélectionner une couleur"},
};

const QtTexts& textsOfThisRun()
{
    const QLocale::Language language = QLocale::system().language();
    for (const QtTexts& texts : qtTexts)
        if (texts.language == language)
            return texts;
    ADD_FAILURE() << "no expected texts for " << QLocale::system().name().toStdString()
                  << "; run under LANG=de_DE.UTF-8 or fr_FR.UTF-8";
    return qtTexts[0];
}

// Removes the translators that a test installed, so that each test starts in English.
class QtTranslationsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

struct SeenDialog {
    QString title;
    QStringList buttons;
};

// Opens a dialog through `open`, records its title and buttons, and closes it with Escape.
template <typename Open> SeenDialog whileOpen(Open open)
{
    SeenDialog seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen.title = dialog->windowTitle();
        for (auto* button : dialog->findChildren<QPushButton*>())
            if (button->isVisibleTo(dialog))
                seen.buttons << button->text().remove(QLatin1Char('&'));
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->defaultButton()->click();
        else if (auto* modal = qobject_cast<QDialog*>(dialog))
            modal->reject();
    });
    open();
    return seen;
}

// Every text that the pages show: captions, labels, buttons, list and box items, edits.
QStringList textsOf(QWidget* page)
{
    QStringList texts{page->objectName() + QStringLiteral(" title: ") + page->windowTitle()};
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        const QString name = widget->objectName() + QStringLiteral(": ");
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << name + label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << name + button->text() + QLatin1Char(' ') + button->toolTip();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts << name + box->title();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            texts << name + edit->text() + QLatin1Char(' ') + edit->placeholderText();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            texts << name + memo->toPlainText();
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i)
                texts << name + list->item(i)->text();
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                texts << name + combo->itemText(i);
    }
    return texts;
}

// Walks the six pages with Next and collects the texts of each.
QStringList textsOfEveryPage()
{
    ScopedWorkDir dir;
    WizardDriver driver;
    driver.start();
    QStringList texts;
    for (app::WizardPage* page : driver.pages()) {
        driver.walkTo(page);
        texts << textsOf(page);
    }
    EXPECT_EQ(driver.dialogs.take(), QStringList{});
    return texts;
}

} // namespace

TEST_F(QtTranslationsTest, QtsDialogsSpeakTheSystemsLanguage)
{
    const QtTexts& expected = textsOfThisRun();
    ASSERT_TRUE(platform::installQtTranslations(*qApp));

    platform::QtDialogs dialogs;
    QPrinter printer;
    const SeenDialog print = whileOpen([&] { dialogs.print(printer, {}); });
    EXPECT_EQ(print.title.toStdString(), expected.printDialogTitle);
    EXPECT_TRUE(print.buttons.contains(QString::fromUtf8(expected.cancel)))
        << print.buttons.join(QLatin1Char('|')).toStdString();

    const SeenDialog color = whileOpen([&] { dialogs.chooseColor(Qt::black); });
    EXPECT_EQ(color.title.toStdString(), expected.colorDialogTitle);
    EXPECT_TRUE(color.buttons.contains(QString::fromUtf8(expected.cancel)))
        << color.buttons.join(QLatin1Char('|')).toStdString();
}

TEST_F(QtTranslationsTest, MessageBoxesKeepTheProgramsTexts)
{
    textsOfThisRun();
    ASSERT_TRUE(platform::installQtTranslations(*qApp));
    platform::QtDialogs dialogs;
    const SeenDialog alert = whileOpen([&] { dialogs.alert(QStringLiteral("Nothing to Save")); });
    EXPECT_EQ(alert.title, QStringLiteral("Error"));
    const SeenDialog error = whileOpen([&] { dialogs.errorBox(QStringLiteral("Disk full")); });
    EXPECT_EQ(error.title, QStringLiteral("Postwain"));
    // The one button is Qt's "OK", in the language's own spelling.
    EXPECT_EQ(alert.buttons.size(), 1);
    EXPECT_EQ(alert.buttons, error.buttons);
}

TEST_F(QtTranslationsTest, EveryPageShowsTheSameTextsTranslatedOrNot)
{
    textsOfThisRun();
    const QStringList english = textsOfEveryPage();
    ASSERT_TRUE(platform::installQtTranslations(*qApp));
    const QStringList translated = textsOfEveryPage();
    EXPECT_GT(english.size(), 50);
    EXPECT_EQ(translated.join(QLatin1Char('\n')).toStdString(),
              english.join(QLatin1Char('\n')).toStdString());
}
