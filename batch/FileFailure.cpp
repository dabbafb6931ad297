// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/FileFailure.h"

#include "addressbook/AddrBook.h"
#include "settings/ConfigFile.h"

namespace batch {

namespace {

using platform::EInOutError;

struct Hint {
    int code;
    const char* settings;
    const char* book;
};

// What to do, by the error's code.
constexpr Hint hints[] = {
    {EInOutError::AccessDenied,
     "the program opens it for reading and writing: make it readable and writable for you",
     "the program opens it for reading and writing: make it readable and writable for you"},
    {EInOutError::SharingViolation,
     "postwain is using this folder's files just now: try again when it is done",
     "postwain is using this folder's files just now: try again when it is done"},
    {EInOutError::ReadBeyondEnd,
     "the settings file is damaged: delete it to start from the defaults, or print once from "
     "postwain to write it anew",
     "the address book is damaged: restore it from a backup"},
    {EInOutError::FileNotFound, "run in the folder that holds it, or name that folder with -C DIR",
     "run in the folder that holds it, or name that folder with -C DIR"},
    {EInOutError::DiskFull, "make room on the disk, then try again",
     "make room on the disk, then try again"},
};

} // namespace

QString fileNameOf(FileRole role)
{
    switch (role) {
    case FileRole::Settings:
        return QString::fromLatin1(settings::configFileName);
    case FileRole::RecipientBook:
        return QString::fromLatin1(addressbook::addressBookName);
    case FileRole::ReturnBook:
        return QString::fromLatin1(addressbook::returnBookName);
    }
    return {};
}

BatchError fileFailure(FileRole role, const platform::Error& error)
{
    QString text =
        fileNameOf(role) + QStringLiteral(": ") +
        QString::fromLocal8Bit(error.message().data(), qsizetype(error.message().size()));
    // A refusal of the program's own (a named pipe, a book too large) says what it is; the
    // hints are for the system's errors.
    const auto* io = dynamic_cast<const EInOutError*>(&error);
    if (io && io->message() == EInOutError::messageFor(io->code())) {
        for (const Hint& hint : hints) {
            if (hint.code == io->code()) {
                text += QStringLiteral(": ") +
                        QString::fromLatin1(role == FileRole::Settings ? hint.settings : hint.book);
                break;
            }
        }
    }
    return BatchError(ExitStatus::Failure, text);
}

} // namespace batch
