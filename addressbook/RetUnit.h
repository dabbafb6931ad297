#pragma once

#include "app/WizardPage.h"
#include "platform/qt/MemoText.h"

#include <QStringList>

class QPlainTextEdit;

class TRetForm : public WizardPage {
    Q_OBJECT

public:
    explicit TRetForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();

    // The return lines and their font, as the print run takes them.
    QStringList memoLines() const;
    platform::TextFont memoFont() const;

    QPlainTextEdit* ReturnMemo = nullptr;
};
