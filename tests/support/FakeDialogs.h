// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"
#include "tests/support/PrintTo.h"

#include <QColor>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Records every dialog and beep that a page asks for, in order, and answers the colour and
// print dialogs from scripted queues. As GoogleTest's mocks do with expectations, it fails
// the running test for a dialog asked for without a scripted answer, and, when it goes, for a
// scripted answer that no dialog used and for an error box that the test never looked at
// (with shown() or take()).
//
// The record reads "beep", "alert: <text>", "error: <message>", "color: <initial>" and
// "print".
class FakeDialogs : public platform::Dialogs {
public:
    FakeDialogs() = default;
    ~FakeDialogs() override;
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    void beep() override;
    void alert(const QString& text) override;
    void errorBox(const QString& message) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool print(QPrinter& printer, const QStringList& ownFiles) override;

    // Answers for the next colour dialogs: a colour confirms, nothing cancels.
    void answerColor(std::optional<QColor> answer) { colorAnswers_.push_back(answer); }
    // Answers for the next print dialogs. The hook runs on the printer before the answer,
    // as the user's choices in the dialog would.
    void answerPrint(bool confirm, std::function<void(QPrinter&)> choose = {})
    {
        printAnswers_.push_back({confirm, std::move(choose)});
    }
    // Runs while an alert is open, as if the user did something before closing it.
    std::function<void()> whileAlertOpen;

    // What was shown since the record last started afresh.
    const QStringList& shown() const;
    // What was shown; the record starts afresh.
    [[nodiscard]] QStringList take();
    // Starts the record afresh after a set-up whose beeps and alerts the test does not check;
    // an error box among them fails the running test.
    void forgetSetUp();
    // The files that the last print dialog was told to refuse.
    QStringList refusedFiles;

private:
    struct PrintAnswer {
        bool confirm;
        std::function<void(QPrinter&)> choose;
    };
    QStringList shown_;
    // How much of the record the test has looked at.
    mutable qsizetype seen_ = 0;
    std::deque<std::optional<QColor>> colorAnswers_;
    std::deque<PrintAnswer> printAnswers_;
};
