#pragma once

#include "TableImporter.h"

#include <QSet>
#include <QVariantList>

namespace ruvo {

// D05, the articles: an "L2" record starts an article, the "L3", "L4" and
// "X4" records after it fill it in, and the next "L2", a record of another
// kind or the end of the file completes it.
class ArticleImporter : public TableImporter
{
public:
    explicit ArticleImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool seesEveryRecord() const override { return true; }
    bool begin() override;
    bool record(const QString& line) override;
    bool finish() override;

    // A text line of an "L4" record back in the form the article keeps:
    // blank-and-character pairs, "A" and a four-digit code for "#nnnn".
    static QString decodeCell(QStringView cell);

private:
    bool startArticle(const QString& line);
    bool readValues(const QString& line);
    bool readLines(const QString& line);
    void readLongText(const QString& line);
    bool completeArticle();

    SqliteStatement m_insert;
    SqliteStatement m_update;
    QSet<qint64> m_written; // the table was emptied: only these numbers exist
    QVariantList m_values;  // the columns being written, in the order of m_columns
    QString m_longText;
    bool m_open = false;
};

} // namespace ruvo
