// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace batch {

// Refuses, as a usage error, an output file that is one of the program's own files in the
// working directory (the settings, the books, the scratch file) or a folder.
void refuseAsOutput(const QString& path, const QString& option);

// A file that the printer writes under a temporary name beside it, which replaces the file
// only once it is whole: a failed job leaves an earlier file of that name as it was.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    QString temporaryPath() const { return temporary_; }
    // Gives the file the modes a new file gets and puts it in place.
    void commit();

private:
    QString path_;
    QString temporary_;
    bool committed_ = false;
};

} // namespace batch
