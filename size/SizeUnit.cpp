// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/SizeUnit.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/Labels.h"
#include "settings/Real6.h"
#include "size/NumberText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace size {

namespace {

constexpr int rowHeight = 16;

// Keeps every row of the size list at the same fixed height, whatever the font asks for.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }
};

// A list of single selection whose selected entry stays selected until another is chosen.
// Qt would let Ctrl with a click or with Space take the selection away, leaving no size.
class KeptSelectionList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command =
            QListWidget::selectionCommand(index, event);
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
            return QItemSelectionModel::NoUpdate;
        return command;
    }
};

QLineEdit* addEdit(QWidget* parent, const char* name, const QString& text, QRect geometry)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TSizeForm::TSizeForm(app::Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("SizeForm"), QStringLiteral("Envelope Size"), {518, 292})
{
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    addButtonPanel({120, 216}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TSizeForm::BackBtnClick);
    onClick("NextBtn", &TSizeForm::NextBtnClick);
    onClick("CancelBtn", &TSizeForm::CancelBtnClick);

    CustomGroup = new QGroupBox(QStringLiteral("Envelope Size"), this);
    CustomGroup->setObjectName(QStringLiteral("CustomGroup"));
    CustomGroup->setGeometry(8, 8, 489, 193);
    CustomGroup->setFont(platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(CustomGroup, Qt::black);

    // Created in tab order: the focus chain follows creation.
    Label1 = platform::addLabel(CustomGroup, "Label1", QStringLiteral("Width"), {352, 28, 37, 16});
    WidthEdit = addEdit(CustomGroup, "WidthEdit", QStringLiteral("3.625"), {408, 24, 49, 24});
    Label2 = platform::addLabel(CustomGroup, "Label2", QStringLiteral("Height"), {352, 62, 41, 16});
    HeightEdit = addEdit(CustomGroup, "HeightEdit", QStringLiteral("6.5"), {408, 56, 49, 24});

    SizeList = new KeptSelectionList(CustomGroup);
    SizeList->setObjectName(QStringLiteral("SizeList"));
    SizeList->setGeometry(16, 24, 289, 153);
    SizeList->setSelectionMode(QAbstractItemView::SingleSelection);
    SizeList->setSortingEnabled(false);
    SizeList->setUniformItemSizes(true);
    SizeList->setItemDelegate(new FixedRowDelegate(SizeList));
    for (const TSizeEntry& entry : SizeCatalogue)
        SizeList->addItem(QString::fromUtf8(entry.ListText));

    Label3 =
        platform::addLabel(CustomGroup, "Label3",
                           QStringLiteral("Click on an envelope size (in the list), OR type the "
                                          "desired dimensions, in the appropriate spaces."),
                           {328, 96, 134, 80}, platform::LabelWrap::WordWrap);

    setTabOrder(WidthEdit, HeightEdit);
    setTabOrder(HeightEdit, SizeList);

    platform::connectGuarded(WidthEdit, &QLineEdit::textChanged, this, &TSizeForm::WidthEditChange,
                             dialogs());
    platform::connectGuarded(HeightEdit, &QLineEdit::textChanged, this,
                             &TSizeForm::HeightEditChange, dialogs());

    // A selection moved by the mouse or the keyboard, and a click on the entry that is
    // already selected, which fills the edits again over typed dimensions.
    const auto userSelection = [this] {
        if (!selectingStoredEntry_)
            platform::runGuarded(dialogs(), [this] { SizeListClick(); });
    };
    connect(SizeList, &QListWidget::itemSelectionChanged, this, userSelection);
    connect(SizeList, &QListWidget::itemClicked, this, userSelection);
}

int TSizeForm::selectedIndex() const
{
    const QList<QListWidgetItem*> selected = SizeList->selectedItems();
    return selected.isEmpty() ? -1 : SizeList->row(selected.first());
}

void TSizeForm::fillEditsFromSelection()
{
    const TSizeEntry* entry = sizeEntry(selectedIndex());
    if (!entry)
        return;
    WidthEdit->setText(QString::fromUtf8(entry->WidthText));
    HeightEdit->setText(QString::fromUtf8(entry->HeightText));
}

void TSizeForm::FormActivate()
{
    {
        const QScopedValueRollback selecting(selectingStoredEntry_, true);
        const int index = config().SizeIndex;
        if (sizeEntry(index)) {
            SizeList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        } else {
            SizeList->clearSelection();
            SizeList->setCurrentRow(-1);
        }
    }
    fillEditsFromSelection();
}

void TSizeForm::SizeListClick()
{
    fillEditsFromSelection();
}

void TSizeForm::WidthEditChange()
{
    validate(WidthEdit, &TSizeEntry::WidthText);
}

void TSizeForm::HeightEditChange()
{
    validate(HeightEdit, &TSizeEntry::HeightText);
}

// Setting the edit back to the entry's text runs this again from inside itself; that
// nested run passes, since every catalogue text reads, and so ends the chain.
void TSizeForm::validate(QLineEdit* edit, EntryText entryText)
{
    const QString text = edit->text();
    if (readNumber(text.toStdString()))
        return;
    showAlert(text + QStringLiteral(" is not a valid number."));
    if (const TSizeEntry* entry = sizeEntry(selectedIndex()))
        edit->setText(QString::fromUtf8(entry->*entryText));
}

void TSizeForm::NextBtnClick()
{
    settings::TConfigRec& rec = config();
    settings::EncodeReal6(textToFloat(HeightEdit->text().toStdString()), rec.EnvHeight);
    settings::EncodeReal6(textToFloat(WidthEdit->text().toStdString()), rec.EnvWidth);
    rec.SizeIndex = selectedIndex();
    moveToNext();
}

void TSizeForm::BackBtnClick()
{
    moveToPrevious();
}

void TSizeForm::CancelBtnClick()
{
    quit();
}

} // namespace size
