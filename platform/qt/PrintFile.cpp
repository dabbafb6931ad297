// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/PrintFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

std::optional<struct stat> statOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString ownFileRefusal(const QString& path, const QString& ownFile)
{
    return QStringLiteral("Cannot print to \"%1\", which is Postwain's own file \"%2\"; choose "
                          "another file")
        .arg(path, ownFile);
}

} // namespace

std::optional<QString> printFileRefusal(const QString& path, const QStringList& ownFiles)
{
    if (const std::optional<struct stat> target = statOf(path)) {
        if (!S_ISREG(target->st_mode))
            return QStringLiteral("Cannot print to \"%1\", which is not a regular file; choose "
                                  "another file")
                .arg(path);
        for (const QString& own : ownFiles) {
            if (const std::optional<struct stat> file = statOf(own);
                file && sameFile(*file, *target))
                return ownFileRefusal(path, own);
        }
        return std::nullopt;
    }
    if (errno != ENOENT)
        return std::nullopt; // The writer reports what keeps it from the file.
    struct stat link {};
    if (::lstat(QFile::encodeName(path).constData(), &link) == 0)
        return QStringLiteral("Cannot print to \"%1\", which is a link to nothing; choose another "
                              "file")
            .arg(path);

    // A new name: one of the program's own in the working folder is still refused, since the
    // program would later read the PDF as its own file, or write over it.
    const QFileInfo target(path);
    const std::optional<struct stat> folder = statOf(target.absolutePath());
    const std::optional<struct stat> working = statOf(QStringLiteral("."));
    if (folder && working && sameFile(*folder, *working) && ownFiles.contains(target.fileName()))
        return ownFileRefusal(path, target.fileName());
    return std::nullopt;
}

bool isWholePdfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The envelope's PDF is small enough to be read whole.
    const QByteArray bytes = file.readAll();
    const qsizetype start = bytes.lastIndexOf("startxref");
    if (start < 0)
        return false;
    // The last line ends as every line of the writer's does; a file cut after "%%EOF" lost it.
    if (!bytes.endsWith('\n'))
        return false;
    const QList<QByteArray> tail = bytes.mid(start + 9).simplified().split(' ');
    if (tail.size() != 2 || tail[1] != "%%EOF")
        return false;
    bool isNumber = false;
    const qlonglong table = tail[0].toLongLong(&isNumber);
    return isNumber && table >= 0 && table < start && bytes.mid(table, 4) == "xref";
}

} // namespace platform
