// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/CommandLine.h"

#include "batch/ExportVerb.h"
#include "batch/ImportVerb.h"
#include "batch/ListVerb.h"
#include "batch/PreviewVerb.h"
#include "batch/PrintVerb.h"
#include "platform/core/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace batch {

namespace {

constexpr std::array<Verb, 5> verbTable{{
    {"print",
     "Prints one envelope for each chosen recipient, all in one print job, each page as "
     "postwain prints it.",
     nullptr, addPrintOptions, runPrint},
    {"preview",
     "Draws the sheet with its printable area, the envelope where the feed choice puts it and "
     "the text as it will print, and reports everything that would be cut (exit status 3).",
     nullptr, addPreviewOptions, runPreview},
    {"import",
     "Adds the postal addresses of contacts files (vCard or CSV, as contacts programs export "
     "them) to an address book, one record per address: all of them, or none when any file "
     "cannot be read.",
     "FILE...", addImportOptions, runImport},
    {"export",
     "Writes an address book to a vCard or CSV file, one entry per record, to back it up or "
     "edit it elsewhere; importing the file gives the same records again.",
     nullptr, addExportOptions, runExport},
    {"list", "Shows the record numbers and first lines of an address book.", nullptr,
     addListOptions, runList},
}};

const QCommandLineOption directoryOption({QStringLiteral("C"), QStringLiteral("directory")},
                                         QStringLiteral("Use the files in DIR, not in the "
                                                        "current folder."),
                                         QStringLiteral("DIR"));

const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("Show this help."));

void addCommonOptions(QCommandLineParser& parser)
{
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(directoryOption);
    parser.addOption(helpOption);
}

// The option part of Qt's help text, under a usage line of our own.
QString helpText(const QString& usage, const QString& description, const QCommandLineParser& parser)
{
    const QString generated = parser.helpText();
    const qsizetype options = generated.indexOf(QStringLiteral("Options:"));
    return QStringLiteral("Usage: %1\n\n%2\n\n").arg(usage, description) +
           (options >= 0 ? generated.mid(options) : QString());
}

QString programHelp(const QCommandLineParser& parser)
{
    QString text = QStringLiteral(
        "Prints envelopes for the addresses of postwain's address books, from the terminal "
        "or a script, shows where an envelope lies on the sheet before it prints, and moves "
        "addresses between the books and contacts programs. It works on Postwain.Cfg, "
        "Address.Fil and Return.Fil in the current folder; only import changes them, and "
        "only the book it adds to.\n\nCommands:\n");
    for (const Verb& verb : verbTable)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(verb.name).leftJustified(8),
                         QString::fromLatin1(verb.summary));
    text += QStringLiteral("\n'postwain-batch COMMAND --help' lists the options of a command. "
                           "Exit status: 0 done, 1 failed, 2 wrong usage, 3 something would "
                           "be cut.");
    return helpText(QStringLiteral("postwain-batch [-C DIR] COMMAND [options]"), text, parser);
}

// "print, preview, import, export or list".
QString verbNames()
{
    QStringList names;
    for (const Verb& verb : verbTable)
        names << QString::fromLatin1(verb.name);
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

[[noreturn]] void parseFailed(const QCommandLineParser& parser)
{
    usageError(parser.errorText());
}

void changeDirectory(const QString& directory)
{
    if (!QFileInfo(directory).isDir())
        failWith(QStringLiteral("-C \"%1\": there is no such folder").arg(directory));
    if (!QDir::setCurrent(directory))
        failWith(QStringLiteral("-C \"%1\": cannot work in that folder: make it readable for "
                                "you")
                     .arg(directory));
}

ExitStatus run(const QStringList& arguments, Console& console)
{
    // First the options before the verb; everything from the verb on is its own.
    QCommandLineParser program;
    addCommonOptions(program);
    program.addOption({{QStringLiteral("v"), QStringLiteral("version")},
                       QStringLiteral("Show the program's version.")});
    program.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!program.parse(arguments))
        parseFailed(program);
    if (program.isSet(QStringLiteral("version"))) {
        console.print(
            QStringLiteral("postwain-batch %1\n").arg(QCoreApplication::applicationVersion()));
        return ExitStatus::Success;
    }
    QStringList rest = program.positionalArguments();
    if (rest.isEmpty()) {
        if (program.isSet(QStringLiteral("help"))) {
            console.print(programHelp(program));
            return ExitStatus::Success;
        }
        usageError(QStringLiteral("no command given: %1").arg(verbNames()));
    }

    const QString name = rest.takeFirst();
    const Verb* verb = nullptr;
    for (const Verb& candidate : verbTable)
        if (name == QLatin1String(candidate.name))
            verb = &candidate;
    if (!verb)
        usageError(QStringLiteral("unknown command \"%1\": use %2").arg(name, verbNames()));

    QCommandLineParser options;
    addCommonOptions(options);
    verb->addOptions(options);
    rest.prepend(arguments.first());
    if (!options.parse(rest))
        parseFailed(options);
    if (program.isSet(QStringLiteral("help")) || options.isSet(QStringLiteral("help"))) {
        QString usage = QStringLiteral("postwain-batch [-C DIR] %1 [options]").arg(name);
        if (verb->arguments)
            usage += QLatin1Char(' ') + QString::fromLatin1(verb->arguments);
        console.print(helpText(usage, QString::fromLatin1(verb->summary), options));
        return ExitStatus::Success;
    }
    if (!verb->arguments && !options.positionalArguments().isEmpty())
        usageError(QStringLiteral("%1 takes no argument \"%2\"")
                       .arg(name, options.positionalArguments().first()));

    const QStringList directories =
        program.values(directoryOption) + options.values(directoryOption);
    for (const QString& directory : directories)
        changeDirectory(directory);
    return verb->run(options, console);
}

} // namespace

std::span<const Verb> verbs()
{
    return verbTable;
}

ExitStatus runCommandLine(const QStringList& arguments, Console& console)
{
    try {
        return run(arguments, console);
    } catch (const BatchError& error) {
        console.message(error.message());
        if (error.status() == ExitStatus::UsageError)
            console.message(QStringLiteral("'postwain-batch --help' shows how to use it"));
        return error.status();
    } catch (const platform::EOverflow&) {
        console.message(QStringLiteral("the envelope is too large for the printer's dots: "
                                       "choose a smaller --size"));
        return ExitStatus::Failure;
    } catch (const platform::Error& error) {
        console.message(
            QString::fromLocal8Bit(error.message().data(), qsizetype(error.message().size())));
        return ExitStatus::Failure;
    }
}

} // namespace batch
