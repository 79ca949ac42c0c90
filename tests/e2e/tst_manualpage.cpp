/*
 * Checks the roff manual pages and the bash completion against the programs' own --help output.
 * Commands come from the lines indented by two spaces under "Commands:" in ruvo-cli --help, and
 * options from every --word in a help text. The page must list the commands as .SS subsections in
 * the same order and name each option in bold. The completion function is sourced into bash with a
 * made-up COMP_WORDS, and its COMPREPLY is compared with what should and should not be offered.
 */
#include "CliRunner.h"
#include "TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

// The manual pages and the bash completion against what the programs say in
// --help: a command, option or action one of them lacks is a fault.
class TestManualPage : public QObject
{
    Q_OBJECT

private:
    static QString readFile(const QString& path)
    {
        QFile file(path);
        // An unreadable file yields an empty string, so the checks below see no commands or
        // options in it.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The commands of "ruvo-cli --help": the first word of each line below "Commands:".
    static QStringList helpCommands()
    {
        const QString help = runCli({QStringLiteral("--help")}).out;
        QStringList names;
        // Exactly two spaces and then a non-space; lines indented deeper do not match.
        static const QRegularExpression line(QStringLiteral("^  (\\S+)"), QRegularExpression::MultilineOption);
        // section(..., 1) keeps everything after the first "Commands:" line.
        for (auto it = line.globalMatch(help.section(QStringLiteral("Commands:\n"), 1)); it.hasNext();)
            names << it.next().captured(1);
        return names;
    }

    // The long options a help text names ("--out FILE", "--home <DIR>").
    static QStringList longOptions(const QString& help)
    {
        QStringList names;
        // A name must follow the line start, whitespace or a comma, so a dash run inside a word
        // does not count. Names are lower case with hyphens, and each is kept once, in order of
        // first appearance.
        static const QRegularExpression option(QStringLiteral("(?:^|[\\s,])--([a-z][a-z-]*)"));
        for (auto it = option.globalMatch(help); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (!names.contains(name))
                names << name;
        }
        return names;
    }

    // The roff of one command's subsection.
    static QString section(const QString& page, const QString& command)
    {
        // roff writes a hyphen as \-, so a command a-b is looked for as ".SS a\-b" on a line of
        // its own.
        const QString head = QStringLiteral("\n.SS %1\n").arg(QString(command).replace(u'-', QStringLiteral("\\-")));
        const qsizetype start = page.indexOf(head);
        if (start < 0)
            return {};
        // The subsection ends at the next .SS or .SH heading; when there is none, end is -1, the
        // length turns negative and mid returns the rest of the page.
        const qsizetype end = page.indexOf(QRegularExpression(QStringLiteral("\n\\.S[SH] ")), start + 1);
        return page.mid(start, end - start);
    }

    // What the completion offers for the words typed so far (the last one
    // being completed), run in bash as the shell would.
    static QStringList complete(const QStringList& words, const QString& folder = {})
    {
        QProcess bash;
        if (!folder.isEmpty())
            bash.setWorkingDirectory(folder);
        // $0 is the completion script and "$@" the words; COMP_CWORD points at the last word, the
        // one being completed, and each COMPREPLY entry is printed on its own line.
        const QStringList args{QStringLiteral("-c"),
                               QStringLiteral("source \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                                              "_ruvo_cli; printf '%s\\n' \"${COMPREPLY[@]}\""),
                               QStringLiteral(RUVO_COMPLETION_PATH)};
        bash.start(QStringLiteral("bash"), args + words);
        // Waits at most 30 seconds; the output read so far is used either way.
        bash.waitForFinished(30000);
        return QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void pageListsTheCommandsOfHelp()
    {
        const QStringList help = helpCommands();
        QVERIFY2(help.size() >= 10, qPrintable(help.join(u' ')));
        QStringList page;
        static const QRegularExpression heading(QStringLiteral("^\\.SS (\\S+)$"), QRegularExpression::MultilineOption);
        for (auto it = heading.globalMatch(readFile(QStringLiteral(RUVO_MANPAGE_PATH))); it.hasNext();)
            page << it.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        // Both the names and their order must match.
        QCOMPARE(page, help);
    }

    void pageListsEachCommandsOptions_data()
    {
        QTest::addColumn<QString>("command");
        // The rows come from the running program, so a new command gets a row without any change
        // to the test.
        for (const QString& command : helpCommands())
            QTest::newRow(qPrintable(command)) << command;
    }
    void pageListsEachCommandsOptions()
    {
        QFETCH(QString, command);
        const QString page = section(readFile(QStringLiteral(RUVO_MANPAGE_PATH)), command);
        QVERIFY2(!page.isEmpty(), "no subsection");
        const CliRun help = runCli({command, QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        // Only the options below "Options:" in the command's help count; --help itself need not be
        // on the page.
        for (const QString& option : longOptions(help.out.section(QStringLiteral("Options:"), 1))) {
            // On the page an option appears in bold with escaped hyphens, for example
            // \fB\-\-out\fR for --out.
            const QString roff = QStringLiteral("\\fB\\-\\-%1\\fR").arg(QString(option).replace(u'-', QStringLiteral("\\-")));
            QVERIFY2(option == QLatin1String("help") || page.contains(roff), qPrintable(option));
        }
    }

    void pageHasGlobalOptionsExitStatusesAndEnvironment()
    {
        const QString page = readFile(QStringLiteral(RUVO_MANPAGE_PATH));
        const QString options = page.section(QStringLiteral(".SH OPTIONS\n"), 1).section(QStringLiteral(".SH "), 0, 0);
        // Only the part of the help before "Commands:" holds the global options.
        const QString help = runCli({QStringLiteral("--help")}).out.section(QStringLiteral("Commands:"), 0, 0);
        const QStringList global = longOptions(help.section(QStringLiteral("Options:"), 1));
        QVERIFY(global.contains(QLatin1String("home")));
        for (const QString& option : global)
            QVERIFY2(options.contains(QStringLiteral("\\-\\-") + option), qPrintable(option));
        const QString statuses = page.section(QStringLiteral(".SH EXIT STATUS\n"), 1).section(QStringLiteral(".SH "), 0, 0);
        // The page must give each exit status from 0 to 4 as a .B line of its own.
        for (int status = 0; status <= 4; ++status)
            QVERIFY2(statuses.contains(QStringLiteral(".B %1\n").arg(status)), qPrintable(QString::number(status)));
        QVERIFY(page.contains(QLatin1String(".SH ENVIRONMENT\n.TP\n.B RUVO_HOME\n")));
    }

    // The editor's page is written by hand: it must still name every option
    // the editor takes.
    void editorPageHasTheEditorsOptions()
    {
        QProcess editor;
        editor.start(QStringLiteral(RUVO_EDITOR_PATH), {QStringLiteral("--help")});
        QVERIFY(editor.waitForFinished(30000));
        // At least --customer must be found, or the help text was not read.
        const QStringList options = longOptions(QString::fromUtf8(editor.readAllStandardOutput()));
        QVERIFY2(options.contains(QLatin1String("customer")), qPrintable(options.join(u' ')));
        const QString page = readFile(QStringLiteral(RUVO_EDITOR_MANPAGE_PATH));
        for (const QString& option : options) {
            // help-all is left out of the page check.
            if (option != QLatin1String("help-all"))
                QVERIFY2(page.contains(QStringLiteral("\\fB\\-\\-%1\\fR").arg(option)), qPrintable(option));
        }
    }

    void completionOffers_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        // Each row holds the words typed so far, the words that must be offered and the words that
        // must not.
        QTest::newRow("command") << QStringList{"ruvo-cli", "ex"} << QStringList{"export", "exchange"}
                                 << QStringList{"init"};
        QTest::newRow("after global options")
            << QStringList{"ruvo-cli", "--home", "shop", "-q", "ba"} << QStringList{"backup", "backups"}
            << QStringList{};
        // A lone "=" stands for how bash splits "--home=shop" into words, since = is a word break
        // for completion.
        QTest::newRow("global option with =")
            << QStringList{"ruvo-cli", "--home", "=", "shop", "ba"} << QStringList{"backup", "backups"}
            << QStringList{};
        QTest::newRow("option value after =") << QStringList{"ruvo-cli", "export", "--mode", "=", "l"}
                                              << QStringList{"lbs"} << QStringList{"rs232"};
        QTest::newRow("global option") << QStringList{"ruvo-cli", "--cu"} << QStringList{"--customer"}
                                       << QStringList{};
        QTest::newRow("command options") << QStringList{"ruvo-cli", "report", "--f"}
                                         << QStringList{"--from", "--format"} << QStringList{"--actions"};
        QTest::newRow("action") << QStringList{"ruvo-cli", "export", "--actions", "D0"}
                                << QStringList{"D05", "D05u"} << QStringList{"D12"};
        // A quote is opened before the action list; completion continues the second action after
        // the semicolon and keeps the first.
        QTest::newRow("second action in quotes")
            << QStringList{"ruvo-cli", "send", "--actions", "\"D05;D1"} << QStringList{"D05;D12"}
            << QStringList{"D12", "D05;D05"};
        QTest::newRow("cleanup tables") << QStringList{"ruvo-cli", "cleanup", "--tables", "D05"}
                                        << QStringList{"D05", "D05L"} << QStringList{"D051"};
        QTest::newRow("import tables") << QStringList{"ruvo-cli", "import", "x.dat", "--tables", "D"}
                                       << QStringList{"D99", "D14"} << QStringList{"D05L", "D03"};
        QTest::newRow("mode") << QStringList{"ruvo-cli", "export", "--mode", ""}
                              << QStringList{"rs232", "ip", "lbs", "file"} << QStringList{};
        QTest::newRow("database") << QStringList{"ruvo-cli", "sql", "--db", "s"} << QStringList{"system", "sales"}
                                  << QStringList{"master"};
        QTest::newRow("first word") << QStringList{"ruvo-cli", "logo", ""}
                                    << QStringList{"import", "export", "delete"} << QStringList{};
        QTest::newRow("choice of the first word") << QStringList{"ruvo-cli", "request", "Z"}
                                                  << QStringList{"Z00", "Z01", "Z02"} << QStringList{"X00"};
        QTest::newRow("file argument") << QStringList{"ruvo-cli", "import", "sho"} << QStringList{"shop.dat"}
                                       << QStringList{};
        QTest::newRow("file option") << QStringList{"ruvo-cli", "export", "--out", "sh"}
                                     << QStringList{"shop.dat"} << QStringList{};
    }
    void completionOffers()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        // A fresh folder holding one empty shop.dat, the candidate for the file completion rows;
        // it is also bash's working directory.
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("shop.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QStringList got = complete(words, folder.path());
        for (const QString& word : offered)
            QVERIFY2(got.contains(word), qPrintable(word + QStringLiteral(" not in: ") + got.join(u' ')));
        for (const QString& word : notOffered)
            QVERIFY2(!got.contains(word), qPrintable(word + QStringLiteral(" in: ") + got.join(u' ')));
    }

    // The completion knows every action "ruvo-cli actions" lists, and no other.
    void completionActionsAreTheListedOnes()
    {
        QTemporaryDir home;
        const CliRun run = runCli({QStringLiteral("--home"), home.path(), QStringLiteral("actions")});
        QCOMPARE(run.status, 0);
        QStringList listed;
        // The action name is the first word of each listed line.
        for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts))
            listed << line.section(u' ', 0, 0);
        QVERIFY(listed.size() > 10);
        // An empty last word asks for every action; the result must equal the listed actions,
        // order included.
        QCOMPARE(complete({QStringLiteral("ruvo-cli"), QStringLiteral("send"), QStringLiteral("--actions"), {}}),
                 listed);
    }
};

RUVO_TEST_MAIN(TestManualPage)
#include "tst_manualpage.moc"
