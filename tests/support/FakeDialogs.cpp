// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeDialogs.h"

#include <gtest/gtest.h>

void FakeDialogs::beep()
{
    shown << QStringLiteral("beep");
}

void FakeDialogs::alert(const QString& text)
{
    shown << QStringLiteral("alert: ") + text;
    if (whileAlertOpen)
        whileAlertOpen();
}

void FakeDialogs::errorBox(const QString& message)
{
    shown << QStringLiteral("error: ") + message;
}

std::optional<QColor> FakeDialogs::chooseColor(const QColor& initial)
{
    shown << QStringLiteral("color: ") + initial.name();
    if (colorAnswers.empty()) {
        ADD_FAILURE() << "colour dialog opened without a scripted answer";
        return std::nullopt;
    }
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

bool FakeDialogs::print(QPrinter& printer, const QStringList& ownFiles)
{
    shown << QStringLiteral("print");
    refusedFiles = ownFiles;
    if (printAnswers.empty()) {
        ADD_FAILURE() << "print dialog opened without a scripted answer";
        return false;
    }
    PrintAnswer answer = std::move(printAnswers.front());
    printAnswers.pop_front();
    if (answer.choose)
        answer.choose(printer);
    return answer.confirm;
}

QStringList FakeDialogs::take()
{
    QStringList taken = shown;
    shown.clear();
    return taken;
}
