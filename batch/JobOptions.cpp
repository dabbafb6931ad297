// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/JobOptions.h"

#include "batch/BatchError.h"
#include "batch/EnvelopeSources.h"
#include "batch/FileFailure.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"
#include "size/NumberText.h"
#include "size/SizeCatalogue.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>

namespace batch {

namespace {

using print::FeedOrientation;
using print::FeedPosition;

template <typename T> struct NamedChoice {
    const char* name;
    T value;
};

constexpr std::array<NamedChoice<FeedOrientation>, 2> feedChoices{{
    {"Vertical", FeedOrientation::Vertical},
    {"Horizontal", FeedOrientation::Horizontal},
}};

constexpr std::array<NamedChoice<FeedPosition>, 3> positionChoices{{
    {"Right", FeedPosition::Right},
    {"Center", FeedPosition::Center},
    {"Left", FeedPosition::Left},
}};

template <typename T, std::size_t N>
T choiceNamed(const std::array<NamedChoice<T>, N>& choices, const QString& option,
              const QString& text)
{
    QStringList names;
    for (const NamedChoice<T>& choice : choices) {
        if (text.trimmed().compare(QLatin1String(choice.name), Qt::CaseInsensitive) == 0)
            return choice.value;
        names << QString::fromLatin1(choice.name).toLower();
    }
    usageError(QStringLiteral("--%1 \"%2\": choose %3").arg(option, text, names.join(" or ")));
}

// The item that an orientation page's radio group shows for a stored index: a larger index
// selects the last item, a negative one none.
template <typename T, std::size_t N>
std::optional<T> storedChoice(const std::array<NamedChoice<T>, N>& choices, std::int32_t index)
{
    if (index < 0)
        return std::nullopt;
    return choices[std::min<std::size_t>(std::size_t(index), N - 1)].value;
}

template <typename T, std::size_t N>
QString nameOf(const std::array<NamedChoice<T>, N>& choices, T value)
{
    for (const NamedChoice<T>& choice : choices)
        if (choice.value == value)
            return QString::fromLatin1(choice.name);
    return {};
}

long double catalogueNumber(const char* text)
{
    return *size::readNumber(text);
}

// A typed size goes through the settings record's six-byte reals, as the wizard's does.
long double asStored(long double value, const QString& text)
{
    settings::Real6 field{};
    try {
        settings::EncodeReal6(value, field);
    } catch (const platform::EOverflow&) {
        usageError(QStringLiteral("--size \"%1\": the size is too large").arg(text));
    }
    return settings::DecodeReal6(field);
}

QString withoutHash(const char* listText)
{
    const QString text = QString::fromLatin1(listText);
    return text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
}

QString number(long double value)
{
    return QString::number(double(value), 'g', 8);
}

std::int64_t positiveNumber(const QCommandLineParser& options, const QString& name)
{
    const QString text = options.value(name);
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1 || value > std::numeric_limits<std::int32_t>::max())
        usageError(QStringLiteral("--%1 \"%2\": give a whole number from 1 up").arg(name, text));
    return value;
}

} // namespace

void addJobOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {QStringLiteral("records"),
         QStringLiteral("The recipients: \"all\", or record numbers and ranges as the pages "
                        "number them, as in 1,3,7-12. Default: the recipient of the last print."),
         QStringLiteral("LIST")},
        {QStringLiteral("return"),
         QStringLiteral("The return address by its record number. Default: that of the last "
                        "print."),
         QStringLiteral("N")},
        {QStringLiteral("instruction"),
         QStringLiteral("The line of special mailing instructions. Default: none."),
         QStringLiteral("TEXT")},
        {QStringLiteral("size"),
         QStringLiteral("The envelope: a catalogue size by the start of its name (#10, "
                        "Monarch, \"Greeting Card, 5\"), or WIDTHxHEIGHT in inches. Default: "
                        "that of the last print."),
         QStringLiteral("SIZE")},
        {QStringLiteral("feed"),
         QStringLiteral("How the envelope is fed: vertical (narrow side first) or horizontal "
                        "(long side first). Default: that of the last print."),
         QStringLiteral("FEED")},
        {QStringLiteral("position"),
         QStringLiteral("Where it feeds: right, center or left. Default: that of the last "
                        "print."),
         QStringLiteral("WHERE")},
        {QStringLiteral("printer"),
         QStringLiteral("The CUPS destination whose sheet the envelope is laid out on. "
                        "Default: the default destination."),
         QStringLiteral("QUEUE")},
        {QStringLiteral("paper"),
         QStringLiteral("A paper size that the printer knows, as in Env10, Letter or A4. "
                        "Default: the printer's."),
         QStringLiteral("NAME")},
    });
}

settings::TConfigRec loadSettings()
{
    settings::TConfigRec config{};
    try {
        settings::LoadConfig(config);
    } catch (const platform::Error& error) {
        throw fileFailure(FileRole::Settings, error);
    }
    return config;
}

EnvelopeSize parseSize(const QString& text)
{
    static const QRegularExpression typed(
        QStringLiteral("^\\s*([^xX\\x{00D7}]+?)\\s*[xX\\x{00D7}]\\s*([^xX\\x{00D7}]+?)\\s*$"));
    if (const QRegularExpressionMatch m = typed.match(text); m.hasMatch()) {
        const auto width = size::readNumber(m.captured(1).toStdString());
        const auto height = size::readNumber(m.captured(2).toStdString());
        if (!width || !height)
            usageError(QStringLiteral("--size \"%1\": give WIDTHxHEIGHT in inches, as in "
                                      "9.5x4.125")
                           .arg(text));
        if (!(*width > 0) || !(*height > 0))
            usageError(QStringLiteral("--size \"%1\": the width and the height must be more "
                                      "than 0")
                           .arg(text));
        return {asStored(*width, text), asStored(*height, text)};
    }

    const QString wanted = text.trimmed();
    QList<const size::TSizeEntry*> matches;
    for (const size::TSizeEntry& entry : size::SizeCatalogue) {
        const QString listText = QString::fromLatin1(entry.ListText);
        if (!wanted.isEmpty() &&
            (listText.startsWith(wanted, Qt::CaseInsensitive) ||
             withoutHash(entry.ListText).startsWith(wanted, Qt::CaseInsensitive)))
            matches << &entry;
    }
    if (matches.size() == 1)
        return {catalogueNumber(matches.first()->WidthText),
                catalogueNumber(matches.first()->HeightText)};
    if (matches.isEmpty())
        usageError(QStringLiteral("--size \"%1\": no catalogue size starts so: give one such as "
                                  "#10 or Monarch, or WIDTHxHEIGHT in inches, as in 9.5x4.125")
                       .arg(text));
    QStringList names;
    for (const size::TSizeEntry* entry : matches)
        names << QStringLiteral("\"%1\"").arg(QString::fromLatin1(entry->ListText));
    usageError(QStringLiteral("--size \"%1\" could be any of %2: say which")
                   .arg(text, names.join(QStringLiteral(", "))));
}

QString envelopeName(long double width, long double height)
{
    static const QString suffix = QStringLiteral(" Envelope,");
    for (const size::TSizeEntry& entry : size::SizeCatalogue) {
        const QString listText = QString::fromLatin1(entry.ListText);
        const qsizetype at = listText.indexOf(suffix);
        if (at > 0 && catalogueNumber(entry.WidthText) == width &&
            catalogueNumber(entry.HeightText) == height)
            return QStringLiteral("a %1 envelope").arg(listText.left(at));
    }
    return QStringLiteral("a %1 x %2 inch envelope").arg(number(width), number(height));
}

QString feedName(FeedOrientation orientation)
{
    return nameOf(feedChoices, orientation);
}

QString positionName(FeedPosition position)
{
    return nameOf(positionChoices, position);
}

JobChoices resolveJob(const QCommandLineParser& options, const settings::TConfigRec& config)
{
    const QString cfg = fileNameOf(FileRole::Settings);
    JobChoices job;

    if (options.isSet(QStringLiteral("size"))) {
        const EnvelopeSize size = parseSize(options.value(QStringLiteral("size")));
        job.format.EnvWidth = size.width;
        job.format.EnvHeight = size.height;
    } else {
        job.format.EnvWidth = settings::DecodeReal6(config.EnvWidth);
        job.format.EnvHeight = settings::DecodeReal6(config.EnvHeight);
        if (!(job.format.EnvWidth > 0) || !(job.format.EnvHeight > 0))
            failWith(QStringLiteral("%1 holds the envelope size %2 x %3 inches, which cannot "
                                    "print: give one with --size, or choose one in postwain")
                         .arg(cfg, number(job.format.EnvWidth), number(job.format.EnvHeight)));
    }
    job.envelopeName = envelopeName(job.format.EnvWidth, job.format.EnvHeight);

    if (options.isSet(QStringLiteral("feed"))) {
        job.format.Orientation =
            choiceNamed(feedChoices, QStringLiteral("feed"), options.value(QStringLiteral("feed")));
    } else if (const auto stored = storedChoice(feedChoices, config.FeedOrientation)) {
        job.format.Orientation = *stored;
    } else {
        failWith(QStringLiteral("%1 holds no feed orientation: give --feed vertical or --feed "
                                "horizontal")
                     .arg(cfg));
    }

    if (options.isSet(QStringLiteral("position"))) {
        job.format.Position = choiceNamed(positionChoices, QStringLiteral("position"),
                                          options.value(QStringLiteral("position")));
    } else if (const auto stored = storedChoice(positionChoices, config.FeedPosition)) {
        job.format.Position = *stored;
    } else {
        failWith(QStringLiteral("%1 holds no feed position: give --position right, center or "
                                "left")
                     .arg(cfg));
    }

    job.format.ReturnFont = memoFontOf(config.RetFont);
    job.format.RecipientFont = memoFontOf(config.AddrFont);

    if (options.isSet(QStringLiteral("records")))
        job.recipients = RecordSelection::parse(options.value(QStringLiteral("records")));
    if (options.isSet(QStringLiteral("return")))
        job.returnNumber = positiveNumber(options, QStringLiteral("return"));
    job.storedRecipient = config.AddrRecNo;
    job.storedReturn = config.RetRecNo;
    job.instruction = options.value(QStringLiteral("instruction"));
    if (job.instruction.contains(QLatin1Char('\n')) || job.instruction.contains(QLatin1Char('\r')))
        usageError(QStringLiteral("--instruction: give one line, without line breaks"));

    job.target.printer = options.value(QStringLiteral("printer"));
    job.target.paper = options.value(QStringLiteral("paper"));
    return job;
}

} // namespace batch
