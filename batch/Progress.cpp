// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/Progress.h"

#include <QLocale>

#include <cmath>

namespace batch {

namespace {

constexpr qint64 updateEveryMs = 200;

} // namespace

QString durationText(double seconds)
{
    const qint64 s = std::max<qint64>(0, qint64(std::ceil(seconds)));
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
}

Progress::Progress(Console& console, std::int64_t total, bool shown)
    : console_(console)
    , total_(total)
    , shown_(shown && console.errorIsTerminal())
{
    clock_.start();
}

void Progress::step()
{
    ++done_;
    if (shown_ && clock_.elapsed() - shownAt_ >= updateEveryMs)
        show(false);
}

void Progress::finish()
{
    if (!shown_)
        return;
    show(true);
    console_.endProgress();
}

void Progress::show(bool done)
{
    shownAt_ = clock_.elapsed();
    const QLocale locale;
    const double seconds = std::max(0.001, double(shownAt_) / 1000);
    const double rate = double(done_) / seconds;
    QString text = QStringLiteral("%1 of %2 envelopes, %3 a second")
                       .arg(locale.toString(qlonglong(done_)), locale.toString(qlonglong(total_)),
                            locale.toString(qlonglong(std::llround(rate))));
    if (done)
        text += QStringLiteral(", done in ") + durationText(seconds);
    else if (rate > 0)
        text += QStringLiteral(", about %1 left").arg(durationText((total_ - done_) / rate));
    console_.progress(text);
}

} // namespace batch
