#pragma once

#include "ReportRun.h"
#include "base/MessageText.h"
#include "printer/CodePage.h"

#include <QDate>
#include <QSqlDatabase>

namespace ruvo {

// The sales totals of the grid report as a file: tab-separated text for a
// spreadsheet or a PDF table, the columns the grid shows, each day's group
// closed by a line with its sums.
class SalesReportFile
{
public:
    struct Environment
    {
        QString home;
        QSqlDatabase sales;
        QSqlDatabase master;
        QSqlDatabase system;
        MessageText texts;
        CodePage ansi = CodePage::byNumber(1252);
    };

    struct Options
    {
        QString table;
        QDate from = QDate::currentDate();
        QDate to = QDate::currentDate();
        ReportFormat format = ReportFormat::Tsv; // Tsv or Pdf
        QString path;                            // empty: Reports/{table}.txt or .pdf
    };

    explicit SalesReportFile(Environment environment);

    static QString defaultPath(const QString& home, const QString& table, ReportFormat format);

    ReportResult write(const Options& options) const;

private:
    Environment m_env;
};

} // namespace ruvo
