#pragma once

#include "DelimitedReader.h"
#include "PriceMapping.h"
#include "base/LocaleSeparators.h"
#include "base/MessageText.h"
#include "masterdata/FieldInfo.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <functional>

namespace ruvo {

// Articles and prices from a merchandise system's or a spreadsheet's file:
// rows matched to the articles by number, every value checked as the record
// editor checks it before anything is written, new and changed articles
// stamped and marked for sending, unchanged ones not touched, none deleted.
// The accepted rows are written in one transaction.
class PriceImport
{
public:
    struct Options
    {
        bool addNew = true;        // else only existing articles change
        bool allOrNothing = false; // one refused line and nothing is written
        bool dryRun = false;       // count and check only
        QString user;              // the stamp's user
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
    QList<QPair<QString, QString>> mappableColumns() const;

    // "UTF-8", "UTF-8 BOM" or "ANSI 1252", as the summary names the encoding.
    static QString encodingName(DelimitedReader::Encoding encoding, int ansiPage);
    // The summary line of a result: new, changed, unchanged, refused, how read.
    static QString summary(const Result& result, int ansiPage, const MessageText& texts);

private:
    // The stored value of one file text for an article column, or the reason
    // it is refused.
    bool storedValue(const QString& column, const QString& text, QVariant& stored, QString& reason) const;

    QString caption(const QString& column) const;

    QSqlDatabase m_master;
    LocaleSeparators m_separators;
    MessageText m_texts;
    QStringList m_columns;              // the article table's columns in order
    QHash<QString, FieldInfo> m_fields; // by article column
    // The entries of a column chosen from a list (a section, a VAT rate): a
    // file cannot name one the shop does not have.
    QHash<QString, QSet<QString>> m_entries;
};

} // namespace ruvo
