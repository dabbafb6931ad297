// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"

#include <QColor>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

// Records every dialog and beep that a page asks for, in order, and answers the colour and
// print dialogs from scripted queues. A dialog asked for without a scripted answer fails the
// running test.
//
// The record reads "beep", "alert: <text>", "error: <message>", "color: <initial>" and
// "print".
class FakeDialogs : public platform::Dialogs {
public:
    void beep() override;
    void alert(const QString& text) override;
    void errorBox(const QString& message) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool print(QPrinter& printer, const QStringList& ownFiles) override;

    // Answers for the next colour dialogs: a colour confirms, nothing cancels.
    void answerColor(std::optional<QColor> answer) { colorAnswers.push_back(answer); }
    // Answers for the next print dialogs. The hook runs on the printer before the answer,
    // as the user's choices in the dialog would.
    void answerPrint(bool confirm, std::function<void(QPrinter&)> choose = {})
    {
        printAnswers.push_back({confirm, std::move(choose)});
    }
    // Runs while an alert is open, as if the user did something before closing it.
    std::function<void()> whileAlertOpen;

    QStringList shown;
    QStringList take();
    // The files that the last print dialog was told to refuse.
    QStringList refusedFiles;

private:
    struct PrintAnswer {
        bool confirm;
        std::function<void(QPrinter&)> choose;
    };
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<PrintAnswer> printAnswers;
};
