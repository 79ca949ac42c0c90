#pragma once

#include "TableImporter.h"

#include <QSet>
#include <QVariantList>

namespace ruvo {

// D05, the articles: an "L2" record starts an article, the "L3", "L4", "LU"
// and "X4" records after it fill it in, and the next "L2", a record of another
// kind or the end of the file completes it. A record of an article that no
// "L2" opens, or that a record of another kind has cut off from its "L2",
// fails the import: what it carries would be lost.
class ArticleImporter : public TableImporter
{
public:
    explicit ArticleImporter(const ImportContext& context);

    bool wants(const QString& line) const override;
    bool dropsCarriageReturns(const QString& line) const override;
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
    bool outOfPlace(const QString& line);

    PreparedStatement m_insert;
    PreparedStatement m_update;
    Stamp m_stamp;
    QSet<qint64> m_written; // the table was emptied: only these numbers exist
    QVariantList m_values;  // the columns being written, in the order of columns(), then the stamp
    QString m_longText;
    QString m_cutBy; // the code of the record that completed the last article, when not an "L2"
    bool m_open = false;
};

} // namespace ruvo
