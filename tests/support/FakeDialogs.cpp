// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FakeDialogs.h"

#include <gtest/gtest.h>

namespace {

const QString errorPrefix = QStringLiteral("error: ");

// The error boxes among `shown`, from its entry `from` on.
QStringList errorsIn(const QStringList& shown, qsizetype from = 0)
{
    QStringList errors;
    for (qsizetype i = from; i < shown.size(); ++i)
        if (shown[i].startsWith(errorPrefix))
            errors << shown[i];
    return errors;
}

} // namespace

FakeDialogs::~FakeDialogs()
{
    if (!colorAnswers_.empty())
        ADD_FAILURE() << colorAnswers_.size() << " scripted colour dialog answer(s) never used";
    if (!printAnswers_.empty())
        ADD_FAILURE() << printAnswers_.size() << " scripted print dialog answer(s) never used";
    const QStringList unseen = errorsIn(shown_, seen_);
    if (!unseen.isEmpty())
        ADD_FAILURE() << "error boxes that the test never looked at: "
                      << unseen.join(QStringLiteral(" | ")).toStdString();
}

void FakeDialogs::beep()
{
    shown_ << QStringLiteral("beep");
}

void FakeDialogs::alert(const QString& text)
{
    shown_ << QStringLiteral("alert: ") + text;
    if (whileAlertOpen)
        whileAlertOpen();
}

void FakeDialogs::errorBox(const QString& message)
{
    shown_ << errorPrefix + message;
}

std::optional<QColor> FakeDialogs::chooseColor(const QColor& initial)
{
    shown_ << QStringLiteral("color: ") + initial.name();
    if (colorAnswers_.empty()) {
        ADD_FAILURE() << "colour dialog opened without a scripted answer";
        return std::nullopt;
    }
    auto answer = colorAnswers_.front();
    colorAnswers_.pop_front();
    return answer;
}

bool FakeDialogs::print(QPrinter& printer, const QStringList& ownFiles)
{
    shown_ << QStringLiteral("print");
    refusedFiles = ownFiles;
    if (printAnswers_.empty()) {
        ADD_FAILURE() << "print dialog opened without a scripted answer";
        return false;
    }
    PrintAnswer answer = std::move(printAnswers_.front());
    printAnswers_.pop_front();
    if (answer.choose)
        answer.choose(printer);
    return answer.confirm;
}

const QStringList& FakeDialogs::shown() const
{
    seen_ = shown_.size();
    return shown_;
}

void FakeDialogs::forgetSetUp()
{
    const QStringList errors = errorsIn(take());
    if (!errors.isEmpty())
        ADD_FAILURE() << "the set-up showed error boxes: "
                      << errors.join(QStringLiteral(" | ")).toStdString();
}

QStringList FakeDialogs::take()
{
    QStringList taken = shown_;
    shown_.clear();
    seen_ = 0;
    return taken;
}
