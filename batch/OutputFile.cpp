// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/OutputFile.h"

#include "addressbook/AddrBook.h"
#include "batch/BatchError.h"
#include "settings/ConfigFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace batch {

namespace {

constexpr const char* ownFiles[] = {
    settings::configFileName,
    addressbook::addressBookName,
    addressbook::returnBookName,
    addressbook::scratchFileName,
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void refuseAsOutput(const QString& path, const QString& option)
{
    const QFileInfo target(path);
    if (target.isDir())
        usageError(QStringLiteral("%1 \"%2\" is a folder: give a file name").arg(option, path));
    const QString canonical =
        target.exists() ? target.canonicalFilePath() : target.absoluteFilePath();
    for (const char* name : ownFiles) {
        const QFileInfo own(QDir::current().absoluteFilePath(QString::fromLatin1(name)));
        const QString ownPath = own.exists() ? own.canonicalFilePath() : own.absoluteFilePath();
        if (canonical == ownPath)
            usageError(QStringLiteral("%1 \"%2\" would overwrite the program's own file %3: "
                                      "choose another file name")
                           .arg(option, path, QString::fromLatin1(name)));
    }
}

OutputFile::OutputFile(const QString& path)
    : path_(path)
{
    const QFileInfo info(path);
    QTemporaryFile file(info.absoluteDir().filePath(QLatin1Char('.') + info.fileName() +
                                                    QStringLiteral(".XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open())
        failWith(QStringLiteral("cannot write the file \"%1\": %2: choose a folder you may "
                                "write to")
                     .arg(path, file.errorString()));
    temporary_ = file.fileName();
}

OutputFile::~OutputFile()
{
    if (!committed_)
        QFile::remove(temporary_);
}

void OutputFile::commit()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QByteArray temporary = QFile::encodeName(temporary_);
    if (::chmod(temporary.constData(), 0666 & ~mask) != 0 ||
        std::rename(temporary.constData(), QFile::encodeName(path_).constData()) != 0)
        failWith(QStringLiteral("cannot write the file \"%1\": %2").arg(path_, systemError()));
    committed_ = true;
}

} // namespace batch
