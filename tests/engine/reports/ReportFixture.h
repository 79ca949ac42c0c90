/*
 * Builds the temporary home folder, the master and system databases and the settings file that the
 * report tests run against, and runs reports with fixed options. report fills ReportOptions from
 * the key's filter defaults and a fixed time, so dates and times in the output never vary between
 * runs. bytes and html read back the file the run wrote. exec and settings report failures through
 * the running test's assertions.
 */
#pragma once

#include "engine/printer/WriterFixture.h"
#include "reports/ReportRun.h"
#include "reports/ReportSettings.h"

#include <QDir>

// A home folder with a master and a system database holding the report
// tables as installed, and the tables the reports read without rows.
class ReportFixture
{
public:
    ReportFixture()
    {
        // Master tables are installed without the extra flag that the system tables get.
        for (const char* table : {"D02", "D05", "D16", "D30", "D31", "D99"})
            m_db.installed(m_db.master(), QStringLiteral("master"), QLatin1String(table));
        for (const char* table : {"report", "reportdefs", "field", "D16x"})
            m_db.installed(m_db.system(), QStringLiteral("system"), QLatin1String(table), true);
    }

    QSqlDatabase master() const { return m_db.master(); }
    QSqlDatabase system() const { return m_db.system(); }
    QString home() const { return m_home.path(); }
    QString path(const QString& name) const { return m_home.filePath(name); }

    ruvo::ReportRun run() const
    {
        // One ReportRun over the fixture's folder and databases, with English texts and code page
        // 1252.
        return ruvo::ReportRun(
            {home(), master(), system(), WriterFixture::english(), ruvo::CodePage::byNumber(1252)});
    }
    ruvo::ReportResult report(const QString& key, ruvo::ReportFormat format = ruvo::ReportFormat::Html,
                              int sort = 1, qint64 from = -1, qint64 to = -1) const
    {
        ruvo::ReportOptions options;
        options.request = ruvo::ReportRequest(key, 1, {});
        // A from or to below 0 takes the key's default bound, so 0 remains a usable bound.
        const auto filters = ruvo::ReportFilters::forKey(key);
        options.from = from >= 0 ? from : filters->fromDefault;
        options.to = to >= 0 ? to : filters->toDefault;
        options.sort = sort;
        options.format = format;
        // A fixed time keeps the date and hour in the report header the same on every run.
        options.now = QDateTime(QDate(2026, 12, 11), QTime(8, 5, 30));
        return run().run(options);
    }
    // The report's file as written, ISO-8859-1 or the ANSI page decoded.
    QByteArray bytes(const ruvo::ReportResult& result) const
    {
        QFile file(result.path);
        // An empty array when the report wrote no file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Latin-1 maps each byte to one character, matching the ISO-8859-1 the reports declare.
    QString html(const ruvo::ReportResult& result) const { return QString::fromLatin1(bytes(result)); }

    void exec(const QString& sql, const QVariantList& params = {}) const
    {
        // A failing statement fails the current test, with the SQL as its message.
        QVERIFY2(ruvo::Sql::exec(master(), sql, params), qPrintable(sql));
    }
    // An article on sale: number, name, price, section.
    void article(int number, const QString& name, double price = 1.0, int section = 1, int status = 0) const
    {
        // The status goes to F31 and the section to F5.
        exec(QStringLiteral("insert into D05 (F1, F2, F4, F5, F31) values (?, ?, ?, ?, ?)"),
             {number, name, price, section, status});
    }
    void settings(const QString& lines) const
    {
        // Opening for writing replaces any earlier file, so each call sets the whole section anew.
        QFile file(ruvo::ReportSettings::filePath(home()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ReportDefaults]\r\n" + lines.toUtf8());
    }

private:
    QTemporaryDir m_home;
    WriterFixture m_db;
};
