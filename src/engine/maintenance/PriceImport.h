#pragma once

#include "ArticleValueRule.h"
#include "DelimitedReader.h"
#include "PriceMapping.h"

#include <QDateTime>
#include <functional>

namespace ruvo {

// Articles and prices from a merchandise system's or a spreadsheet's file:
// rows matched to the articles by number, every value checked as the record
// editor checks it before anything is written, new and changed articles
// stamped and marked for sending, unchanged ones not touched, none deleted.
// The accepted rows are written in one transaction. With a day to wait for,
// the changes of existing articles are written as waiting changes instead.
class PriceImport
{
public:
    struct Options
    {
        bool addNew = true;        // else only existing articles change
        bool allOrNothing = false; // one refused line and nothing is written
        bool dryRun = false;       // count and check only
        QString user;              // the stamp's user
        // A valid day: changes wait for it in PND, the articles stay as they
        // are; an article that is not there yet cannot wait and is refused.
        QDate at;
    };

    struct Refusal
    {
        qint64 line = 0;
        QString reason;
    };

    struct Result
    {
        qint64 added = 0;
        qint64 changed = 0;
        qint64 unchanged = 0;
        QList<Refusal> refused;
        QString error; // the file or the database failed: nothing was written
        bool cancelled = false; // nothing was written
        bool written = false;
        DelimitedReader::Encoding encoding = DelimitedReader::Encoding::Utf8;
        QChar separator;
    };

    // catalogue: the system database that describes the article columns;
    // texts: the words of the refusals, which name a column by its caption.
    PriceImport(QSqlDatabase master, QSqlDatabase catalogue, LocaleSeparators separators = {},
                MessageText texts = {});

    Result run(QIODevice& file, const CodePage& ansi, const PriceMapping& mapping, const Options& options,
               const std::function<bool(qint64 bytesRead)>& progress = {},
               const QDateTime& now = QDateTime::currentDateTime());

    // The first rows of a file as they are read, for a preview; encoding
    // and separator as found.
    struct Preview
    {
        QList<QStringList> rows;
        DelimitedReader::Encoding encoding = DelimitedReader::Encoding::Utf8;
        QChar separator;
        QString error;
    };
    static Preview preview(QIODevice& file, const CodePage& ansi, int rows);

    // The article columns a file column can fill, in the table's order, each
    // with its caption as the record editor labels it ("F4 – Preis").
    QList<QPair<QString, QString>> mappableColumns() const { return m_rule.mappableColumns(); }

    // "UTF-8", "UTF-8 BOM" or "ANSI 1252", as the summary names the encoding.
    static QString encodingName(DelimitedReader::Encoding encoding, int ansiPage);
    // The summary line of a result: new, changed, unchanged, refused, how read.
    static QString summary(const Result& result, int ansiPage, const MessageText& texts);

private:
    QSqlDatabase m_master;
    MessageText m_texts;
    ArticleValueRule m_rule;
};

} // namespace ruvo
