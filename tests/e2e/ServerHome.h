#pragma once

#include "CliRunner.h"
#include "ServerTestDatabase.h"
#include "TestFiles.h"
#include "base/SettingsFile.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

inline const QString Computer = QStringLiteral("till-1");

// A home whose workstation keeps its system, master and sales databases on
// the test cluster: the sample shop made there by init --server --sample.
// The data folder holds no database file at all.
class ServerHome
{
public:
    // extraSettings: more lines of every workstation's settings, after the
    // [Database] section's (another section may follow).
    explicit ServerHome(const QByteArray& extraSettings = {})
    {
        if (!server.isReady())
            return;
        const CliRun init = cli(
            {QStringLiteral("init"), QStringLiteral("--server"), server.url(), QStringLiteral("--sample")});
        if (init.status != 0) {
            qWarning() << init.err;
            return;
        }
        QDir(home.path()).mkpath(QStringLiteral("data"));
        const QByteArray settings =
            "[Database]\nDatapath=" + home.filePath(QStringLiteral("data/")).toUtf8() +
            "\nServer=" + server.url().toUtf8() + "\n" + extraSettings;
        for (const QString& computer : {Computer, ruvo::GetWorkstationName()})
            writeFile(ruvo::settingsFilePath(home.path(), computer), settings);
        ready = true;
    }

    CliRun cli(const QStringList& args) const
    {
        return runCli(QStringList{QStringLiteral("--home"), home.path()} + args);
    }

    // What the server holds, read past the program.
    QStringList rows(const QString& sql) const
    {
        QStringList lines;
        const QString connection = QStringLiteral("check-%1").arg(++m_checks);
        {
            QSqlDatabase db = server.open(connection);
            QSqlQuery query(db);
            query.exec(sql);
            while (query.next()) {
                QStringList fields;
                for (int i = 0; i < query.record().count(); ++i)
                    fields << query.value(i).toString();
                lines << fields.join(u'\t');
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return lines;
    }

    ServerTestDatabase server;
    QTemporaryDir home;
    bool ready = false;

private:
    mutable int m_checks = 0;
};

#define REQUIRE_SERVER_HOME(h)                                                                               \
    do {                                                                                                     \
        REQUIRE_SERVER((h).server);                                                                          \
        QVERIFY2((h).ready, "init --server --sample failed");                                                \
    } while (false)
