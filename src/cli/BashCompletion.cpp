/*
 * Builds the bash completion script for ruvo-cli from the command objects themselves.
 * bashCompletion writes fixed shell helpers and a _ruvo_cli function. That function skips global
 * options, taking one extra word after each global option that has a value, treats the first other
 * word as the command, and switches on it. commandCase adds one branch per command: a $prev case
 * for each option that takes a value, plus the variables options, words and files that the shared
 * tail of the script reads. valueCompletion decides what a value completes with, from the option's
 * names, its value name and the command's usage text, and for --actions and --tables from the
 * transfer actions and the shipped installation tables.
 */
#include "BashCompletion.h"

#include "GlobalHelp.h"
#include "printer/TransferAction.h"
#include "store/InstallationData.h"
#include "store/TableData.h"

#include <QDir>
#include <QRegularExpression>

namespace ruvo::cli {

namespace {

// The shipped rows' values of one column of a system table: the tables the
// cleanup and the import offer.
QStringList shippedColumn(const QString& table, const QString& column)
{
    // If the shipped system table cannot be read, no values are returned, so the completion offers
    // nothing.
    TableData data;
    QString error;
    if (!InstallationData::table(QStringLiteral("system"), table, data, error))
        return {};
    // The column is matched case-insensitively. A missing column gives index -1 and so no values,
    // and rows shorter than the index are skipped. Repeated values appear once, in first-seen
    // order.
    const qsizetype index = data.rowColumns.indexOf(column, Qt::CaseInsensitive);
    QStringList values;
    for (const QVariantList& row : std::as_const(data.rows)) {
        if (index >= 0 && index < row.size() && !values.contains(row[index].toString()))
            values << row[index].toString();
    }
    return values;
}

// Gives one name per *.tsv file of the shipped master folder, sorted by name. completeBaseName
// drops only the last suffix, so "D05L.tsv" gives D05L.
QStringList masterTables()
{
    QStringList tables;
    const QDir folder(InstallationData::folderPath(QStringLiteral("master")));
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
        tables << file.completeBaseName();
    return tables;
}

QStringList actionNames()
{
    QStringList names;
    for (const TransferAction& action : TransferActions::all())
        names << QLatin1String(action.name);
    return names;
}

// The tables --tables takes differ by command.
QStringList tablesOf(const QString& command)
{
    // cleanup and import read differently spelled columns; every other command falls back to the
    // master table files.
    if (command == QLatin1String("cleanup"))
        return shippedColumn(QStringLiteral("cleanup"), QStringLiteral("Table"));
    if (command == QLatin1String("import"))
        return shippedColumn(QStringLiteral("import"), QStringLiteral("table"));
    return masterTables();
}

// The choices of an option: "--mode rs232|ip" in the usage, or a description
// that begins "master, system, sales or resource".
QStringList choices(const CliCommand& command, const QCommandLineOption& option)
{
    QStringList words;
    const QString name = option.names().constLast();
    // The usage must list at least two words joined by "|" after the option's last name: "--mode
    // rs232|ip" gives rs232 and ip, while "--mode MODE" gives nothing.
    const QRegularExpression inUsage(QStringLiteral("--%1 ([A-Za-z0-9]+(?:\\|[A-Za-z0-9]+)+)")
                                         .arg(QRegularExpression::escape(name)));
    for (auto it = inUsage.globalMatch(command.usage()); it.hasNext();) {
        for (const QString& word : it.next().captured(1).split(u'|')) {
            if (!words.contains(word))
                words << word;
        }
    }
    // This pattern does not depend on the option, so it is built once.
    static const QRegularExpression inDescription(
        QStringLiteral("^([a-z0-9]+(?:, [a-z0-9]+)*) or ([a-z0-9]+)\\b"));
    const QRegularExpressionMatch match = inDescription.match(option.description());
    // The description is read only when the usage gave no choices. "master, system, sales or
    // resource files" gives master, system, sales and resource; a description that begins with an
    // upper-case word does not match.
    if (words.isEmpty() && match.hasMatch())
        words = match.captured(1).split(QStringLiteral(", ")) << match.captured(2);
    return words;
}

// The words a command's first argument takes: "logo import N FILE | logo export N FILE" gives
// import and export, "request X00|Z00" gives X00 and Z00.
QStringList firstWords(const CliCommand& command)
{
    QStringList words;
    // The command's name must start the usage or follow "|", ";" or a newline. It must be followed
    // by one lower-case word or a "|" list, ending at a space or at the end. "restore NAME" gives
    // nothing, since NAME is upper case and not a list, and neither does "backup [--to FOLDER]".
    const QRegularExpression form(
        QStringLiteral("(?:^|[|;\\n]\\s*)%1 ([a-z][a-z0-9]*|[A-Za-z0-9]+(?:\\|[A-Za-z0-9]+)+)(?=\\s|$)")
            .arg(QRegularExpression::escape(command.name())));
    for (auto it = form.globalMatch(command.usage()); it.hasNext();) {
        for (const QString& word : it.next().captured(1).split(u'|')) {
            if (!words.contains(word))
                words << word;
        }
    }
    return words;
}

QString shellWords(const QStringList& words)
{
    // Joins the words with spaces inside one pair of double quotes, the form compgen -W takes.
    return u'"' + words.join(u' ') + u'"';
}

// What the value of an option is completed with.
QString valueCompletion(const CliCommand& command, const QCommandLineOption& option)
{
    const QString name = option.names().constLast();
    const QString value = option.valueName();
    // Checks go by option name first, then by value name, then by named choices. ":" is the
    // shell's no-op, so a value of unknown kind gets no suggestions.
    if (name == QLatin1String("actions"))
        return QStringLiteral("_ruvo_cli_list ") + shellWords(actionNames());
    if (name == QLatin1String("tables"))
        return QStringLiteral("_ruvo_cli_list ") + shellWords(tablesOf(command.name()));
    if (value == QLatin1String("FILE"))
        return QStringLiteral("_ruvo_cli_files -f");
    if (value == QLatin1String("FOLDER") || value == QLatin1String("DIR"))
        return QStringLiteral("_ruvo_cli_files -d");
    const QStringList words = choices(command, option);
    if (!words.isEmpty())
        return QStringLiteral("_ruvo_cli_words ") + shellWords(words);
    return QStringLiteral(":");
}

QString commandCase(const CliCommand& command)
{
    QString text = QStringLiteral("        %1)\n            case $prev in\n").arg(command.name());
    // --help is offered for every command. Options without a value name get no $prev branch, since
    // the word after them is not their value.
    QStringList optionNames{QStringLiteral("--help")};
    for (const QCommandLineOption& option : command.options()) {
        QStringList spelled;
        for (const QString& name : option.names())
            spelled << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        optionNames << spelled;
        if (!option.valueName().isEmpty())
            text += QStringLiteral("                %1) %2; return ;;\n")
                        .arg(spelled.join(u'|'), valueCompletion(command, option));
    }
    text += QStringLiteral("            esac\n");
    text += QStringLiteral("            options=%1\n").arg(shellWords(optionNames));
    text += QStringLiteral("            words=%1\n").arg(shellWords(firstWords(command)));
    // files is set when FILE appears as a whole word anywhere in the usage, including as an
    // option's value.
    const bool takesFile = command.usage().contains(QRegularExpression(QStringLiteral("\\bFILE\\b")));
    text += QStringLiteral("            files=%1\n").arg(takesFile ? 1 : 0);
    text += QStringLiteral("            ;;\n");
    return text;
}

} // namespace

QString bashCompletion(std::span<const std::unique_ptr<CliCommand>> commands)
{
    QStringList commandNames;
    for (const auto& command : commands)
        commandNames << command->name();
    QStringList globalNames;
    QStringList globalValued;
    for (const GlobalOption& option : GlobalHelp::options()) {
        // names holds an option's spellings separated by ", "; each one is used as written.
        const QStringList names = QString::fromLatin1(option.names).split(QStringLiteral(", "));
        globalNames << names;
        // An option with a non-empty valueName joins globalValued. Those spellings form the %1
        // pattern that makes the shell also skip the option's value, and an "=" word between the
        // two.
        if (*option.valueName)
            globalValued << names;
    }

    // Until a command word is seen, --home completes folders and --customer completes nothing.
    // Otherwise global options are offered after a dash and command names in every other case.
    QString script = QStringLiteral(
        "# bash completion for ruvo-cli; written by ruvo-cli from its own commands\n"
        "\n"
        "# A list separated by \";\" (--actions \"D05;D12\"): completes the part after the last \";\".\n"
        "_ruvo_cli_list()\n"
        "{\n"
        "    local word=$cur head=\n"
        "    [[ $word == [\\\"\\']* ]] && word=${word:1}\n"
        "    [[ $word == *\\;* ]] && head=\"${word%\\;*};\"\n"
        "    compopt -o nospace 2>/dev/null\n"
        "    mapfile -t COMPREPLY < <(compgen -P \"$head\" -W \"$1\" -- \"${word##*;}\")\n"
        "}\n"
        "\n"
        "_ruvo_cli_words()\n"
        "{\n"
        "    mapfile -t COMPREPLY < <(compgen -W \"$1\" -- \"$cur\")\n"
        "}\n"
        "\n"
        "_ruvo_cli_files()\n"
        "{\n"
        "    compopt -o filenames 2>/dev/null\n"
        "    mapfile -t COMPREPLY < <(compgen \"$1\" -- \"$cur\")\n"
        "}\n"
        "\n"
        "_ruvo_cli()\n"
        "{\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
        "    local command= start= i options= words= files=0\n"
        "    COMPREPLY=()\n"
        "    # \"--out=FILE\" comes as three words: --out, = and FILE.\n"
        "    [[ $prev == = && COMP_CWORD -gt 1 ]] && prev=${COMP_WORDS[COMP_CWORD-2]}\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case ${COMP_WORDS[i]} in\n"
        "            %1) ((i++)); [[ ${COMP_WORDS[i]} == = ]] && ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) command=${COMP_WORDS[i]}; start=$i; break ;;\n"
        "        esac\n"
        "    done\n"
        "    if [[ -z $command ]]; then\n"
        "        case $prev in\n"
        "            --home) _ruvo_cli_files -d; return ;;\n"
        "            --customer) return ;;\n"
        "        esac\n"
        "        if [[ $cur == -* ]]; then\n"
        "            _ruvo_cli_words %2\n"
        "        else\n"
        "            _ruvo_cli_words %3\n"
        "        fi\n"
        "        return\n"
        "    fi\n"
        "    case $command in\n")
                         .arg(globalValued.join(u'|'), shellWords(globalNames), shellWords(commandNames));
    for (const auto& command : commands)
        script += commandCase(*command);
    // An unknown command word completes nothing. The tail offers the command's options after a
    // dash, its first words only in the word right after the command, and files when the usage
    // named FILE.
    script += QStringLiteral(
        "        *) return ;;\n"
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        _ruvo_cli_words \"$options\"\n"
        "    elif [[ -n $words && $COMP_CWORD -eq $((start + 1)) ]]; then\n"
        "        _ruvo_cli_words \"$words\"\n"
        "    elif ((files)); then\n"
        "        _ruvo_cli_files -f\n"
        "    fi\n"
        "}\n"
        "complete -F _ruvo_cli ruvo-cli\n");
    return script;
}

} // namespace ruvo::cli
