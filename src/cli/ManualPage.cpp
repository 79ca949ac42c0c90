/*
 * Builds the ruvo-cli(1) manual page as roff text from GlobalHelp, the command objects, and two
 * local tables of exit codes and files. manualPage writes the sections in a fixed order, and
 * commandSection turns each command's usage, summary and options into a subsection. The two
 * escapers differ on hyphens: escaped turns every hyphen into a minus sign for names and usage
 * text, while prose changes only hyphens that start an option. optionTag serves the global options
 * and the command options alike.
 */
#include "ManualPage.h"

#include "GlobalHelp.h"

#include <QRegularExpression>

namespace ruvo::cli {

namespace {

// Text as roff reads it: backslashes kept, no line taken for a request.
QString escaped(QString text)
{
    // Backslashes are replaced first, so the backslashes added by the next replacement are not
    // doubled.
    text.replace(u'\\', QStringLiteral("\\e"));
    text.replace(u'-', QStringLiteral("\\-"));
    // A line beginning with "." or "'" would be read as a roff request. The zero-width \& in front
    // keeps it as text.
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

// Prose keeps its hyphens; only option names are minus signs.
QString prose(QString text)
{
    text.replace(u'\\', QStringLiteral("\\e"));
    // Matches one or two hyphens before a lower-case letter at the start of the text or after
    // whitespace, "(", "[" or a quote. A hyphen inside a word, as in "re-read", has none of these
    // before it and stays a hyphen.
    static const QRegularExpression option(QStringLiteral("(^|[\\s(\\[\"])--?(?=[a-z])"));
    text.replace(option, QStringLiteral("\\1\\-\\-"));
    if (text.startsWith(u'.') || text.startsWith(u'\''))
        text.prepend(QStringLiteral("\\&"));
    return text;
}

QString optionTag(const QString& names, const QString& valueName)
{
    QStringList parts;
    // Splits on ", ", the separator GlobalOption uses and commandSection joins with, so "-q,
    // --quiet" gives two bold names.
    for (const QString& name : names.split(QStringLiteral(", ")))
        parts << QStringLiteral("\\fB%1\\fR").arg(escaped(name));
    QString tag = parts.join(QStringLiteral(", "));
    if (!valueName.isEmpty())
        tag += QStringLiteral(" \\fI%1\\fR").arg(escaped(valueName));
    return tag;
}

// The command's forms, one a line: a usage may join them with ";" or a line break.
QStringList usageForms(const QString& usage)
{
    // Splits at line breaks, or at ";" followed by whitespace and a lower-case letter. The
    // exchange usage "... --label N; exchange import ..." therefore gives two forms, while
    // "D14;D16" has no blank after its ";" and stays whole.
    static const QRegularExpression separator(QStringLiteral("\\n|;\\s+(?=[a-z])"));
    return usage.split(separator, Qt::SkipEmptyParts);
}

QString commandSection(const CliCommand& command)
{
    QString page = QStringLiteral(".SS %1\n").arg(escaped(command.name()));
    const QStringList forms = usageForms(command.usage());
    for (qsizetype i = 0; i < forms.size(); ++i) {
        // A .br between forms puts each one on its own line inside one paragraph.
        if (i > 0)
            page += QStringLiteral(".br\n");
        page += QStringLiteral("\\fBruvo\\-cli\\fR %1\n").arg(escaped(forms[i].trimmed()));
    }
    page += QStringLiteral(".PP\n%1\n").arg(prose(command.summary()));
    for (const QCommandLineOption& option : command.options()) {
        QStringList names;
        // QCommandLineOption names carry no dashes. One-letter names get "-" and longer ones get
        // "--", matching the form of the global table.
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        page += QStringLiteral(".TP\n%1\n%2\n")
                    .arg(optionTag(names.join(QStringLiteral(", ")), option.valueName()),
                         prose(option.description()));
    }
    return page;
}

struct ExitCode
{
    ExitStatus status;
    const char* meaning;
};

// This order sets the order of the EXIT STATUS section. The number printed is the enum value of
// status.
const ExitCode exitCodes[] = {
    {Success, "The job was done."},
    {Failure, "The job failed; the message names the file, row or cause, and nothing was changed."},
    {UsageError, "The command line was wrong: an unknown command or option, or a missing or invalid value."},
    {NoCommunication, "The communication program could not be started or did not answer."},
    {LogNotWritten, "The job was done, but its line in transfer.log could not be written."},
};

struct FileEntry
{
    const char* path;
    const char* content;
};

// Paths may hold placeholders in braces, which are printed as they stand. These entries feed the
// FILES section in this order.
const FileEntry files[] = {
    {"~/.local/share/ruvo", "The home folder when neither --home nor RUVO_HOME names one and the program's "
                            "own folder holds no WS folder."},
    {"WS/{computer}/ruvo.ini", "The workstation's settings: data folder, exchange folder, language, options "
                               "and printer interface."},
    {"data/ruvodat.db", "The master data."},
    {"data/ruvosys.db", "The catalogue, layouts, actions and reports."},
    {"data/ruvoums.db", "The sales totals."},
    {"data/ruvorx.db", "The texts in nine languages."},
    {"data/{customer}/", "The master and sales databases of a customer folder."},
    {"Ostracom/", "The exchange folder of the communication program; tx.txt is the transfer file."},
    {"ostracomstd.txt", "The parameters of the communication program."},
    {"Output.txt", "The transfer file the printer fetches over the LBS cable."},
    {"transfer.log", "One line per send, reading and export."},
    {"Backup/, Office/, Reports/, LanData/", "Backups, files for office programs, reports, and exports."},
    {"ruvoRep.ini", "The look of the HTML reports."},
};

} // namespace

QString manualPage(std::span<const std::unique_ptr<CliCommand>> commands, const QString& version)
{
    // The version is escaped because its hyphens would otherwise print as hyphens rather than
    // minus signs.
    QString page = QStringLiteral(".TH RUVO\\-CLI 1 \"\" \"ruvo %1\" \"User Commands\"\n").arg(escaped(version));
    page += QStringLiteral(".SH NAME\nruvo\\-cli \\- run the jobs of the RUVO editor without a window\n");
    page += QStringLiteral(".SH SYNOPSIS\n");
    // section(' ', 1) drops the first word of the usage line, so "ruvo-cli [--home DIR] ..."
    // leaves "[--home DIR] ..." after the bold program name.
    page += QStringLiteral("\\fBruvo\\-cli\\fR %1\n")
                .arg(escaped(GlobalHelp::usage().section(u' ', 1)));
    page += QStringLiteral(".SH DESCRIPTION\n%1\n").arg(prose(GlobalHelp::purpose()));
    page += QStringLiteral(".PP\nEach command prints what it did and exits 0, or prints one message naming "
                           "the cause on the error stream and exits with a status other than 0. "
                           "\\fBruvo\\-cli\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR shows a command's options.\n");
    page += QStringLiteral(".SH OPTIONS\n");
    for (const GlobalOption& option : GlobalHelp::options()) {
        page += QStringLiteral(".TP\n%1\n%2\n")
                    .arg(optionTag(QLatin1String(option.names), QLatin1String(option.valueName)),
                         prose(QLatin1String(option.description)));
    }
    page += QStringLiteral(".SH COMMANDS\n");
    // Commands appear in the order of the span, each under its own .SS heading.
    for (const auto& command : commands)
        page += commandSection(*command);
    page += QStringLiteral(".SH EXIT STATUS\n");
    for (const ExitCode& code : exitCodes)
        page += QStringLiteral(".TP\n.B %1\n%2\n").arg(int(code.status)).arg(prose(QLatin1String(code.meaning)));
    page += QStringLiteral(".SH ENVIRONMENT\n.TP\n.B RUVO_HOME\nThe installation's home folder when "
                           "\\fB\\-\\-home\\fR is not given.\n");
    page += QStringLiteral(".SH FILES\nPaths below the home folder unless absolute.\n");
    for (const FileEntry& file : files) {
        // Paths go through escaped, so their hyphens become minus signs. Descriptions go through
        // prose.
        page += QStringLiteral(".TP\n.I %1\n%2\n")
                    .arg(escaped(QLatin1String(file.path)), prose(QLatin1String(file.content)));
    }
    page += QStringLiteral(".SH SEE ALSO\n.BR ruvo (1)\n");
    return page;
}

} // namespace ruvo::cli
