// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WizardPage.h"
#include "size/SizeCatalogue.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace size {

// The envelope size page: a catalogue size picked from the list, or width and height typed
// in inches, each text checked as it changes. Next stores both dimensions and the chosen
// entry in the settings record.
class TSizeForm : public app::WizardPage {
    Q_OBJECT

public:
    explicit TSizeForm(app::Wizard& wizard);

    void FormActivate() override;
    void SizeListClick();
    void WidthEditChange();
    void HeightEditChange();
    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();

    QGroupBox* CustomGroup = nullptr;
    QListWidget* SizeList = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* WidthEdit = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLabel* Label3 = nullptr;

private:
    using EntryText = const char* TSizeEntry::*;

    // The row of the selected catalogue entry, -1 when none is selected.
    int selectedIndex() const;
    void fillEditsFromSelection();
    void validate(QLineEdit* edit, EntryText entryText);

    // Set while activation selects the stored entry, which is not the user's selection.
    bool selectingStoredEntry_ = false;
};

} // namespace size
