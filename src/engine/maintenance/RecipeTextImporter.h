#pragma once

#include "TableImporter.h"

#include <QSet>

namespace ruvo {

// D30 (recipes, "R1" records with "R" at 7) and D31 (notes, "C" at 7): the
// first line of a text gives number and name, every line a piece of the text.
// The lines of a text are numbered from 1 and each text comes once: a line
// out of turn or a text twice means records repeated or lost.
class RecipeTextImporter : public TableImporter
{
public:
    RecipeTextImporter(const ImportContext& context, const QString& table, QChar kind);

    bool wants(const QString& line) const override;
    bool begin() override;
    bool record(const QString& line) override;
    bool finish() override;

private:
    void appendPiece(QStringView piece);
    bool completeText();

    QString m_table;
    QChar m_kind;
    PreparedStatement m_insert;
    Stamp m_stamp;
    QSet<qint64> m_numbers;
    qint64 m_number = 0;
    qint64 m_line = 0; // the last line of the open text
    QString m_name;
    QString m_text;
    bool m_open = false;
};

} // namespace ruvo
