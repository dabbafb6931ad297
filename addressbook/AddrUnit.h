#pragma once

#include "app/WizardPage.h"
#include "platform/qt/MemoText.h"

#include <QStringList>

class QPlainTextEdit;

class TAddrForm : public WizardPage {
    Q_OBJECT

public:
    explicit TAddrForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();

    // The recipient lines and their font, as the print run takes them.
    QStringList memoLines() const;
    platform::TextFont memoFont() const;

    QPlainTextEdit* AddressMemo = nullptr;
};
