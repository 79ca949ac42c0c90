#include "RecipeTextImporter.h"

#include "store/Sql.h"

namespace ruvo {

namespace {

constexpr char16_t EndMark = 27;

} // namespace

RecipeTextImporter::RecipeTextImporter(const ImportContext& context, const QString& table, QChar kind)
    : TableImporter(context), m_table(table), m_kind(kind)
{}

bool RecipeTextImporter::wants(const QString& line) const
{
    return line.size() >= 7 && QStringView(line).mid(2, 2) == QLatin1String("R1") && line[6] == m_kind;
}

bool RecipeTextImporter::begin()
{
    m_insert = prepare(insertStatement(m_table, {QStringLiteral("F1"), QStringLiteral("F2"),
                                                 QStringLiteral("F3"), QStringLiteral("Update")}));
    return m_error.isEmpty() && exec(QStringLiteral("delete from %1").arg(Sql::quoteIdentifier(m_table)));
}

bool RecipeTextImporter::record(const QString& line)
{
    RecordFields fields(line);
    fields.require(12);
    const qint64 number = fields.number(8, 3);
    const qint64 sequence = fields.number(11, 2);
    if (!readable(fields))
        return false;
    if (sequence == 1) {
        if (!completeText())
            return false;
        m_number = number;
        m_name = fields.trimmed(13, 24);
        m_text.clear();
        m_open = true;
        appendPiece(fields.text(37, 94));
    } else if (m_open) {
        appendPiece(fields.text(13, 118));
    }
    return true;
}

bool RecipeTextImporter::finish()
{
    return completeText();
}

void RecipeTextImporter::appendPiece(QStringView piece)
{
    const qsizetype end = piece.indexOf(QChar(EndMark));
    if (end >= 0)
        piece = piece.left(end);
    for (const QChar c : piece) {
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
    if (!run(m_insert, {m_number, m_name, m_text, 0}))
        return false;
    ++m_rows;
    return true;
}

} // namespace ruvo
