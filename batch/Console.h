// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdio>

namespace batch {

// Standard output and standard error of the program. Messages go to standard error, each on
// a line of its own after the program's name; a progress line is rewritten in place.
class Console {
public:
    Console(std::FILE* out = stdout, std::FILE* err = stderr);

    void print(const QString& text);   // standard output, as it is
    void message(const QString& text); // "postwain-batch: text" on standard error
    // Rewrites the progress line.
    void progress(const QString& text);
    // Leaves the progress line as it stands and goes on below it.
    void endProgress();
    // True when standard error is a terminal, where a progress line can be rewritten.
    bool errorIsTerminal() const;

private:
    std::FILE* out_;
    std::FILE* err_;
    int progressWidth_ = 0;
};

} // namespace batch
