#include "IngredientImporter.h"

#include "store/ChangeStamp.h"

namespace ruvo {

namespace {

constexpr char16_t Separator = 1;
const QString ImportUser = QStringLiteral("RUVOImport");

} // namespace

IngredientImporter::IngredientImporter(const ImportContext& context) : TableImporter(context) {}

bool IngredientImporter::wants(const QString& line) const
{
    return QStringView(line).mid(2, 2) == QLatin1String("X9");
}

bool IngredientImporter::begin()
{
    const QVariantMap stamp = changeStampValues(ImportUser, m_context.now);
    m_stamp = {stamp.value(QStringLiteral("ChangeDate")), stamp.value(QStringLiteral("ChangeTime")),
               stamp.value(QStringLiteral("ChangeUser"))};
    m_find = prepare(QStringLiteral("select 1 from D99 where F1 = ?"));
    m_update = prepare(QStringLiteral(
        "update D99 set F2 = ?, F3 = 0, ChangeDate = ?, ChangeTime = ?, ChangeUser = ? where F1 = ?"));
    m_insert = prepare(QStringLiteral(
        "insert into D99 (F2, F3, ChangeDate, ChangeTime, ChangeUser, F1) values (?, 0, ?, ?, ?, ?)"));
    return m_error.isEmpty();
}

bool IngredientImporter::record(const QString& line)
{
    RecordFields fields(line);
    if (!fields.require(11))
        return readable(fields);
    for (const QChar c : fields.text(11, 120)) {
        if (c != QChar(Separator)) {
            m_pending += c;
            continue;
        }
        if (!store(m_pending))
            return false;
        m_pending.clear();
    }
    return true;
}

bool IngredientImporter::store(const QString& text)
{
    const qint64 number = m_next++;
    if (!run(m_find, {number}))
        return false;
    const bool exists = m_find.hasRow();
    QVariantList values{text};
    values << m_stamp << number;
    if (!run(exists ? m_update : m_insert, values))
        return false;
    ++m_rows;
    return true;
}

} // namespace ruvo
