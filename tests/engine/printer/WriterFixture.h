#pragma once

#include "base/BuiltInTexts.h"
#include "printer/CodePage.h"
#include "printer/WriterContext.h"
#include "store/DatabaseHandle.h"
#include "store/Sql.h"
#include "store/TableData.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A master and a system database with the tables a test writes inline, and a
// stream that collects the records in memory.
class WriterFixture
{
public:
    WriterFixture()
        : m_master(QStringLiteral("fixture-master")), m_system(QStringLiteral("fixture-system")),
          m_ansi(ruvo::CodePage::byNumber(1252)), m_oem(ruvo::CodePage::byNumber(850)),
          m_converter(m_ansi, m_oem), m_out(&m_buffer, m_ansi)
    {
        m_master.setPath(m_dir.filePath(QStringLiteral("master.db")));
        m_system.setPath(m_dir.filePath(QStringLiteral("system.db")));
        m_master.createNew();
        m_system.createNew();
        m_buffer.open(QIODevice::WriteOnly);
        // Test databases need no protection against power loss.
        ruvo::Sql::exec(m_master.db(), QStringLiteral("PRAGMA synchronous = OFF"));
        ruvo::Sql::exec(m_system.db(), QStringLiteral("PRAGMA synchronous = OFF"));
        ruvo::Sql::exec(m_system.db(),
                        QStringLiteral("create table output (version integer, \"table\" varchar(10), "
                                       "fieldnr integer, format integer, width integer, "
                                       "source varchar(5), separator varchar(10))"));
    }

    QSqlDatabase master() const { return m_master.db(); }
    QSqlDatabase system() const { return m_system.db(); }

    // A table in the installation data format, with "|" (or another mark) for TAB.
    void table(const QSqlDatabase& db, QString tsv, QChar tab = u'|')
    {
        tsv.replace(tab, u'\t');
        ruvo::TableData data;
        QString error;
        QVERIFY2(ruvo::TableData::parse(tsv.toUtf8(), data, error), qPrintable(error));
        ruvo::DbError failure;
        QVERIFY2(data.apply(db, failure), qPrintable(failure.description));
    }

    // A table as the installation defines it, by default without its start rows.
    void installed(const QSqlDatabase& db, const QString& folder, const QString& name, bool withRows = false)
    {
        QFile file(QStringLiteral(":/ruvo/install/%1/%2.tsv").arg(folder, name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        ruvo::TableData data;
        QString error;
        QVERIFY2(ruvo::TableData::parse(file.readAll(), data, error), qPrintable(error));
        if (!withRows)
            data.rows.clear();
        ruvo::DbError failure;
        QVERIFY2(data.apply(db, failure), qPrintable(failure.description));
    }

    // One layout row: name, field number, mode, width, source ("-" for a constant), separator.
    void layout(const QString& name, int fieldnr, int mode, int width, const QString& source,
                const QString& separator = {})
    {
        QVERIFY(ruvo::Sql::exec(system(), QStringLiteral("insert into output values (1, ?, ?, ?, ?, ?, ?)"),
                                {name, fieldnr, mode, width, source, separator}));
    }

    ruvo::WriterContext context(ruvo::SendMode mode, const QString& action, qint64 options = 0)
    {
        ruvo::WriterContext context{
            ruvo::RecordFormat::forMode(mode, &m_converter), m_out, system(), master(), options, action};
        context.text = english();
        context.notices = &m_notices;
        return context;
    }
    // Messages as an English-speaking user reads them.
    static ruvo::MessageText english()
    {
        return ruvo::MessageText(
            [](int number) { return ruvo::BuiltInTexts::shipped().value(number + 5000); });
    }
    const QStringList& notices() const { return m_notices; }

    ruvo::SourceRows rows(const QString& sql)
    {
        ruvo::SourceRows rows;
        rows.count =
            ruvo::Sql::scalar(master(), QStringLiteral("select count(*) from (%1)").arg(sql)).toLongLong();
        rows.cursor = ruvo::RowCursor(master(), sql);
        return rows;
    }

    // Everything written so far, as text of the ANSI code page.
    QString text()
    {
        m_out.flush();
        return m_ansi.decode(m_buffer.data());
    }
    QStringList records()
    {
        QStringList lines = text().split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    ruvo::RecordStream& out() { return m_out; }
    const ruvo::OemConverter& converter() const { return m_converter; }

private:
    QTemporaryDir m_dir;
    ruvo::DatabaseHandle m_master;
    ruvo::DatabaseHandle m_system;
    ruvo::CodePage m_ansi;
    ruvo::CodePage m_oem;
    ruvo::OemConverter m_converter;
    QBuffer m_buffer;
    ruvo::RecordStream m_out;
    QStringList m_notices;
};
