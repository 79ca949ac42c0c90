/*
 * Imports label formats: a 4R record updates the width and height of its format's D14 row, and
 * each LR record carries six 19-character entries, each one printed field inserted into D16. The
 * first LR record of a format deletes that format's old D16 rows, so its later records add to the
 * new set. Each field's name is looked up once in LabelDef and cached. Logo entries all read as
 * field 44 and are renumbered within their format; any other field number may appear once per
 * format.
 */
#include "LabelFormatImporter.h"

#include "DataFileTexts.h"

namespace ruvo {

namespace {

constexpr int LogoField = 44;
constexpr int FurtherLogos = 302; // the second logo of a format is field 302, the third 303 ...
constexpr int EntryLength = 19;
constexpr int FirstEntry = 10;
constexpr int Entries = 6;

// The fields 157, 159 and 160 take F9 and F10 from entry positions 11 and 14; the box, 158, reads
// them the other way round and adds F11.
bool isLine(qint64 field)
{
    return field == 157 || field == 159 || field == 160;
}

constexpr int Box = 158;

} // namespace

LabelFormatImporter::LabelFormatImporter(const ImportContext& context) : TableImporter(context) {}

bool LabelFormatImporter::wants(const QString& line) const
{
    const QStringView code = QStringView(line).mid(2, 2);
    return code == QLatin1String("4R") || code == QLatin1String("LR");
}

bool LabelFormatImporter::begin()
{
    m_formatStamp = stampFor(QStringLiteral("D14"));
    m_size = prepare(
        updateStatement(QStringLiteral("D14"),
                        QStringList{QStringLiteral("F3"), QStringLiteral("F4"), QStringLiteral("Update")} +
                            m_formatStamp.columns,
                        QStringLiteral("F1")));
    m_fieldStamp = stampFor(QStringLiteral("D16"));
    QStringList columns;
    for (int f = 1; f <= 11; ++f)
        columns << QStringLiteral("F%1").arg(f);
    columns << QStringLiteral("Update");
    m_insert = prepare(insertStatement(QStringLiteral("D16"), columns + m_fieldStamp.columns));
    m_remove = prepare(QStringLiteral("delete from D16 where F1 = ?"));
    // The name lookup is prepared against m_context.system, not the database the rows go to.
    m_name = prepare(QStringLiteral("select F3 from LabelDef where feld = ?"), m_context.system);
    return m_error.isEmpty();
}

bool LabelFormatImporter::record(const QString& line)
{
    // wants lets only 4R and LR through, so anything that is not 4R here is an LR record.
    return QStringView(line).mid(2, 2) == QLatin1String("4R") ? readSize(line) : readFields(line);
}

bool LabelFormatImporter::readSize(const QString& line)
{
    RecordFields fields(line);
    fields.require(49);
    const qint64 format = fields.number(8, 2);
    const qint64 width = fields.number(42, 4);
    const qint64 height = fields.number(46, 4);
    // format binds last as the F1 of the where clause; a format without a D14 row changes nothing
    // and is not counted.
    if (!readable(fields) ||
        !run(m_size, QVariantList{width, height, 0} + m_formatStamp.values + QVariantList{format}))
        return false;
    m_rows += m_size.changes() > 0 ? 1 : 0;
    return true;
}

bool LabelFormatImporter::readFields(const QString& line)
{
    RecordFields fields(line);
    // The last entry starts at 10 + 5 × 19 = 105 and ends at 105 + 18 = 123.
    fields.require(FirstEntry + Entries * EntryLength - 1);
    const qint64 format = fields.number(8, 2);
    // The old fields go before any entry of this record is added.
    if (!readable(fields) || !replaceFields(format))
        return false;
    for (int entry = 0; entry < Entries; ++entry) {
        if (!addField(fields, format, FirstEntry + entry * EntryLength))
            return false;
    }
    return true;
}

bool LabelFormatImporter::replaceFields(qint64 format)
{
    // Only a format's first record deletes; without this set each LR record would wipe the fields
    // of the record before.
    if (m_replaced.contains(format))
        return true;
    m_replaced.insert(format);
    return run(m_remove, {format});
}

bool LabelFormatImporter::isNew(qint64 format, qint64 field)
{
    // E.g. format 21 with field 157 gives 21157; a field read from three digits stays below 1000,
    // so keys of different formats cannot meet.
    const qint64 key = format * 1000 + field;
    if (m_fields.contains(key))
        return false;
    m_fields.insert(key);
    return true;
}

bool LabelFormatImporter::addField(RecordFields& fields, qint64 format, int at)
{
    // Positions within the entry count from 1, as the entry's layout gives them.
    const auto entry = [&fields, at](int position, int length) {
        return fields.number(at + position - 1, length);
    };
    const qint64 read = entry(1, 3);
    if (!readable(fields))
        return false;
    // A field number of 0 marks an empty entry.
    if (read == 0)
        return true;
    // A format has each field once; only its logos share the number 44 in the file.
    if (read != LogoField && !isNew(format, read))
        return fail(
            m_context.text(DataFileText::FieldRepeated, {QString::number(read), QString::number(format)}));
    qint64 field = read;
    qint64 f6 = 0, f7 = 0, f9 = 0, f10 = 0, f11 = 0;
    if (read == LogoField) {
        int& logos = m_logos[format];
        // The first logo of a format keeps 44, the second becomes 302, the third 303, counted per
        // format.
        field = logos == 0 ? LogoField : FurtherLogos + logos - 1;
        ++logos;
        f7 = entry(12, 2);
    } else if (isLine(read)) {
        f9 = entry(11, 3);
        f10 = entry(14, 4);
    } else if (read == Box) {
        f9 = entry(14, 4);
        f10 = entry(11, 3);
        f11 = entry(18, 2);
    } else {
        // Every other field reads F6 from position 11 and F7 from 12.
        f6 = entry(11, 1);
        f7 = entry(12, 2);
    }
    const qint64 x = entry(4, 3);
    const qint64 y = entry(7, 4);
    if (!readable(fields))
        return false;
    // F8 is always 1 and Update 0; F3 gets the cached name, null when LabelDef has none.
    if (!run(m_insert, QVariantList{format, field, nameText(int(field)), x, y, f6, f7, 1, f9, f10, f11, 0} +
                           m_fieldStamp.values))
        return false;
    ++m_rows;
    return true;
}

QVariant LabelFormatImporter::nameText(int field)
{
    const auto known = m_names.constFind(field);
    if (known != m_names.constEnd())
        return *known;
    QVariant name;
    // A failed lookup and a missing row both cache a null name, so the query runs at most once per
    // field number.
    if (m_name.run({field}) && m_name.hasRow())
        name = m_name.value(0);
    m_names.insert(field, name);
    return name;
}

} // namespace ruvo
