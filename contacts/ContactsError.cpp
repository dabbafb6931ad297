// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/ContactsError.h"

namespace contacts {

namespace {

QString format(const QString& fileName, int line, const QString& problem)
{
    return line > 0 ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(problem)
                    : QStringLiteral("%1: %2").arg(fileName, problem);
}

} // namespace

ContactsError::ContactsError(const QString& fileName, int line, const QString& problem)
    : std::runtime_error(format(fileName, line, problem).toStdString())
    , fileName_(fileName)
    , line_(line)
    , problem_(problem)
{
}

QString ContactsError::message() const
{
    return format(fileName_, line_, problem_);
}

ColumnsError::ColumnsError(const QString& problem)
    : std::runtime_error(problem.toStdString())
{
}

} // namespace contacts
