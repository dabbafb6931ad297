// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/Console.h"

#include <unistd.h>

namespace batch {

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

Console::Console(std::FILE* out, std::FILE* err)
    : out_(out)
    , err_(err)
{
}

void Console::print(const QString& text)
{
    write(out_, text);
}

void Console::message(const QString& text)
{
    endProgress();
    write(err_, QStringLiteral("postwain-batch: ") + text + QLatin1Char('\n'));
}

void Console::progress(const QString& text)
{
    // The new text and enough blanks to cover a longer line before it.
    const int width = int(text.size());
    QString line = QLatin1Char('\r') + text;
    if (width < progressWidth_)
        line += QString(progressWidth_ - width, QLatin1Char(' ')) + QLatin1Char('\r') + text;
    write(err_, line);
    progressWidth_ = width;
}

void Console::endProgress()
{
    if (progressWidth_ > 0) {
        write(err_, QStringLiteral("\n"));
        progressWidth_ = 0;
    }
}

bool Console::errorIsTerminal() const
{
    return ::isatty(::fileno(err_)) == 1;
}

} // namespace batch
