#pragma once

#include "ExchangeColumnRules.h"
#include "ExchangeFormat.h"
#include "base/MessageText.h"
#include "printer/CodePage.h"

#include <QDateTime>
#include <QIODevice>
#include <QSqlDatabase>
#include <array>
#include <functional>

namespace ruvo {

// Reads the rows of one table back from an exchange file into the database
// its lines name. The caller owns the transaction.
class ExchangeReader
{
public:
    // The databases by code 1 (system) to 4 (resource); an invalid one is
    // not open and its lines cannot be read.
    using Databases = std::array<QSqlDatabase, 4>;

    struct Options
    {
        QString table;
        // 0: every line adds a row; 1 .. 6: a row found by that many columns of
        // the "Main" index is updated; -1: by all columns of that index.
        int keys = 0;
        int override = -1; // a column that takes text instead of a part of the line
        QString overrideText;
        // Lines for the system database (code 1) are refused unless asked for.
        bool system = false;
        // Empty for a line of the table that may be read, else why it may not.
        std::function<QString(const QStringList& parts)> check;
    };

    struct Result
    {
        bool ok = true;
        bool headerFound = false;
        int rows = 0;
        QString error;
    };

    // Rows written carry the change stamp of now and the user "RUVOImport".
    ExchangeReader(Databases databases, const CodePage& ansi, MessageText text,
                   const QDateTime& now = QDateTime::currentDateTime());

    Result read(QIODevice& device, const Options& options);
    // The table names of the file's lines, in the order they first appear.
    QStringList tables(QIODevice& device);

private:
    struct Target;
    bool open(const QStringList& parts, const Options& options, Target& target, QString& error);
    bool apply(const QStringList& parts, const Options& options, Target& target, QString& error);

    Databases m_databases;
    CodePage m_ansi;
    MessageText m_text;
    QVariantMap m_stamp;
};

} // namespace ruvo
