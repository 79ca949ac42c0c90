#pragma once

#include "ExchangeFormat.h"
#include "base/MessageText.h"
#include "printer/CodePage.h"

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
    };

    struct Result
    {
        bool ok = true;
        bool headerFound = false;
        int rows = 0;
        qint64 lastFormat = 0; // the format number of the last D14 line read with one key
        QString error;
    };

    ExchangeReader(Databases databases, const CodePage& ansi, MessageText text);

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
};

} // namespace ruvo
