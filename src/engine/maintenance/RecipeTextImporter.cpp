#include "RecipeTextImporter.h"

#include "DataFileTexts.h"
#include "store/Sql.h"

namespace ruvo {

namespace {

// The mark that ends the text of a piece; whatever follows it in the same piece is dropped.
constexpr char16_t EndMark = 27;

} // namespace

RecipeTextImporter::RecipeTextImporter(const ImportContext& context, const QString& table, QChar kind)
    : TableImporter(context), m_table(table), m_kind(kind)
{}

bool RecipeTextImporter::wants(const QString& line) const
{
    // The size check ensures that index 6, the record's position 7, exists before the kind is
    // compared.
    return line.size() >= 7 && QStringView(line).mid(2, 2) == QLatin1String("R1") && line[6] == m_kind;
}

bool RecipeTextImporter::begin()
{
    m_stamp = stampFor(m_table);
    m_insert = prepare(insertStatement(m_table, QStringList{QStringLiteral("F1"), QStringLiteral("F2"),
                                                            QStringLiteral("F3"), QStringLiteral("Update")} +
                                                    m_stamp.columns));
    // The delete runs only when prepare left no error, so a table is never emptied without a
    // usable insert.
    return m_error.isEmpty() && exec(QStringLiteral("delete from %1").arg(Sql::quoteIdentifier(m_table)));
}

bool RecipeTextImporter::record(const QString& line)
{
    RecordFields fields(line);
    // A short record is only marked here; readable reports it together with any number fault,
    // after both fields are read.
    fields.require(12);
    const qint64 number = fields.number(8, 3);
    const qint64 sequence = fields.number(11, 2);
    if (!readable(fields))
        return false;
    if (sequence == 1) {
        if (!completeText())
            return false;
        if (m_numbers.contains(number))
            return fail(m_context.text(DataFileText::NumberRepeated, {QString::number(number)}));
        m_numbers.insert(number);
        m_number = number;
        m_line = 1;
        m_name = fields.trimmed(13, 24);
        m_text.clear();
        m_open = true;
        appendPiece(fields.text(37, 94));
        return true;
    }
    const qint64 expected = m_open && number == m_number ? m_line + 1 : 1;
    if (sequence != expected) {
        return fail(
            m_context.text(DataFileText::TextLineSequence,
                           {QString::number(sequence), QString::number(number), QString::number(expected)}));
    }
    m_line = sequence;
    appendPiece(fields.text(13, 118));
    return true;
}

bool RecipeTextImporter::finish()
{
    return completeText();
}

void RecipeTextImporter::appendPiece(QStringView piece)
{
    // Without the mark, the whole piece is kept, trailing blanks included.
    const qsizetype end = piece.indexOf(QChar(EndMark));
    if (end >= 0)
        piece = piece.left(end);
    for (const QChar c : piece) {
        // A lone LF inside a record becomes CR LF in the stored text.
        if (c == u'\n')
            m_text += QLatin1String("\r\n");
        else
            m_text += c;
    }
}

bool RecipeTextImporter::completeText()
{
    if (!m_open)
        return true;
    m_open = false;
    // The values follow the column order given to insertStatement in begin: F1, F2, F3, Update,
    // then the stamp columns.
    if (!run(m_insert, QVariantList{m_number, m_name, m_text, 0} + m_stamp.values))
        return false;
    ++m_rows;
    return true;
}

} // namespace ruvo
