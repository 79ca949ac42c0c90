#include "ArticleImporter.h"

#include "DataFileTexts.h"

#include <algorithm>
#include <array>

namespace ruvo {

namespace {

// The columns the import writes, in the order of ArticleImporter::m_values.
const QStringList& columns()
{
    static const QStringList names = [] {
        QStringList list{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                         QStringLiteral("F4"), QStringLiteral("F6")};
        for (int f = 14; f <= 24; ++f)
            list << QStringLiteral("F%1").arg(f);
        list << QStringLiteral("F5");
        for (int f : {7, 8, 9, 10, 11, 12, 25, 26, 27, 28, 29, 30, 31, 32, 33})
            list << QStringLiteral("F%1").arg(f);
        list << QStringLiteral("Update");
        return list;
    }();
    return names;
}

// Where each column stands in the row being built; looked up once, since
// every article of a file comes through here.
int slot(QLatin1StringView column)
{
    return int(columns().indexOf(column));
}

struct Slots
{
    int f1 = slot(QLatin1StringView("F1"));
    int f2 = slot(QLatin1StringView("F2"));
    int f3 = slot(QLatin1StringView("F3"));
    int f4 = slot(QLatin1StringView("F4"));
    int f6 = slot(QLatin1StringView("F6"));
    int f24 = slot(QLatin1StringView("F24"));
    std::array<int, 11> lines{}; // F14 .. F24
    std::array<int, 15> values{};

    Slots();
};

const Slots& columnSlots();

// Where the "L3" record keeps its values: position, digits, column. The
// positions are those the article writer puts them at; every value there is
// a whole number as the column holds it.
struct ValueField
{
    int position;
    int length;
    const char* column;
};

constexpr std::array<ValueField, 15> ValueFields{{
    {13, 1, "F5"},
    {14, 6, "F9"},
    {20, 6, "F10"},
    {32, 5, "F8"},
    {39, 2, "F30"},
    {41, 2, "F12"},
    {60, 4, "F7"},
    {65, 3, "F25"},
    {68, 3, "F26"},
    {71, 6, "F11"},
    {78, 3, "F27"},
    {81, 3, "F28"},
    {84, 3, "F29"},
    {106, 6, "F32"},
    {112, 6, "F33"},
}};

Slots::Slots()
{
    for (int i = 0; i < 11; ++i)
        lines[i] = slot(QLatin1StringView(QStringLiteral("F%1").arg(14 + i).toLatin1()));
    for (size_t i = 0; i < ValueFields.size(); ++i)
        values[i] = slot(QLatin1StringView(ValueFields[i].column));
}

const Slots& columnSlots()
{
    static const Slots positions;
    return positions;
}

constexpr char16_t EndMark = 27;
constexpr char16_t LineEndMark = 24;
constexpr char16_t NoCommaMark = 21;

bool isCode(QStringView line, const char* code)
{
    return line.mid(2, 2) == QLatin1String(code);
}

} // namespace

ArticleImporter::ArticleImporter(const ImportContext& context) : TableImporter(context) {}

bool ArticleImporter::wants(const QString& line) const
{
    static constexpr const char* Codes[] = {"L2", "L3", "L4", "X4", "LU", "MG"};
    const QStringView view(line);
    return std::any_of(std::begin(Codes), std::end(Codes),
                       [view](const char* code) { return isCode(view, code); });
}

bool ArticleImporter::dropsCarriageReturns(const QString& line) const
{
    // The long text runs to the end of its record and is read without CRs.
    return isCode(line, "X4");
}

bool ArticleImporter::begin()
{
    m_stamp = stampFor(QStringLiteral("D05"));
    const QStringList written = columns() + m_stamp.columns;
    m_insert = prepare(insertStatement(QStringLiteral("D05"), written));
    m_update = prepare(updateStatement(QStringLiteral("D05"), written.mid(1), QStringLiteral("F1")));
    return m_error.isEmpty() && exec(QStringLiteral("delete from D05"));
}

bool ArticleImporter::record(const QString& line)
{
    const QStringView view(line);
    if (isCode(view, "L2"))
        return completeArticle() && startArticle(line);
    // The weighing records carry nothing this import keeps, wherever they stand.
    if (isCode(view, "MG"))
        return true;
    if (!m_open)
        return !wants(line) || outOfPlace(line);
    if (isCode(view, "L3"))
        return readValues(line);
    if (isCode(view, "L4"))
        return readLines(line);
    if (isCode(view, "X4")) {
        readLongText(line);
        return true;
    }
    // The extra line belongs to the article but carries nothing this import keeps.
    if (isCode(view, "LU"))
        return true;
    m_cutBy = view.mid(2, 2).toString();
    return completeArticle();
}

// A record of an article while none is open: its article was never opened,
// or a record of another kind came between.
bool ArticleImporter::outOfPlace(const QString& line)
{
    const QString article = RecordFields(line).text(7, 6).toString();
    if (m_cutBy.isEmpty())
        return fail(m_context.text(DataFileText::NoArticleRecord, {article}));
    return fail(m_context.text(DataFileText::ArticleInterrupted, {article, m_cutBy}));
}

bool ArticleImporter::finish()
{
    return completeArticle();
}

bool ArticleImporter::startArticle(const QString& line)
{
    RecordFields fields(line);
    fields.require(96);
    const qint64 number = fields.number(8, 6);
    const qint64 key = fields.number(14, 3);
    const qint64 price = fields.number(89, 8);
    if (!readable(fields))
        return false;
    const Slots& at = columnSlots();
    m_values = QVariantList(columns().size(), 0);
    m_values << m_stamp.values;
    m_values[at.f1] = number;
    m_values[at.f6] = key;
    m_values[at.f2] = fields.text(17, 24).toString();
    m_values[at.f3] = fields.text(41, 24).toString();
    m_values[at.f4] = double(price) / 100.0;
    for (const int line : at.lines)
        m_values[line] = QString();
    m_longText.clear();
    m_cutBy.clear();
    m_open = true;
    return true;
}

bool ArticleImporter::readValues(const QString& line)
{
    RecordFields fields(line);
    fields.require(117);
    for (size_t i = 0; i < ValueFields.size(); ++i) {
        const ValueField& field = ValueFields[i];
        m_values[columnSlots().values[i]] = fields.number(field.position, field.length);
    }
    return readable(fields);
}

bool ArticleImporter::readLines(const QString& line)
{
    RecordFields fields(line);
    // Two cells: article number, index digit and 48 characters each.
    for (const int at : {7, 62}) {
        fields.require(at + 54);
        const qint64 article = fields.number(at, 6);
        const qint64 index = fields.number(at + 6, 1);
        if (!readable(fields))
            return false;
        if (article == 0 || index < 0 || index > 9)
            continue;
        m_values[columnSlots().lines[index]] = decodeCell(fields.text(at + 7, 48));
    }
    return true;
}

void ArticleImporter::readLongText(const QString& line)
{
    QStringView piece = QStringView(line).mid(std::min<qsizetype>(14, line.size()));
    const qsizetype end = piece.indexOf(QChar(EndMark));
    if (end >= 0)
        piece = piece.left(end);
    // The printer breaks lines with TAB; the writer sends a line break as LF.
    for (const QChar c : piece) {
        if (c == u'\t' || c == u'\n')
            m_longText += QLatin1String("\r\n");
        else if (c != u'\r')
            m_longText += c;
    }
}

bool ArticleImporter::completeArticle()
{
    if (!m_open)
        return true;
    m_open = false;
    m_values[columnSlots().f24] = m_longText;
    const qint64 number = m_values.first().toLongLong();
    bool ok = false;
    if (m_written.contains(number)) {
        QVariantList values = m_values.mid(1);
        values << number;
        ok = run(m_update, values);
    } else {
        ok = run(m_insert, m_values);
        m_written.insert(number);
    }
    if (ok)
        ++m_rows;
    return ok;
}

QString ArticleImporter::decodeCell(QStringView cell)
{
    cell = cell.left(48);
    QString text;
    qsizetype i = 0;
    while (i < cell.size()) {
        const QChar c = cell[i];
        if (c == QChar(LineEndMark))
            break;
        if (c == u' ' && i + 1 < cell.size()) {
            const QChar next = cell[i + 1];
            // The marks the writer adds after codes and at the end are no text.
            if (next != QChar(LineEndMark) && next != QChar(NoCommaMark))
                text += next;
            i += 2;
        } else if (c == u'A' && i + 4 < cell.size()) {
            text += u'#';
            text += cell.mid(i + 1, 4);
            // A code is followed by one blank of its own.
            i += 5;
            if (i < cell.size() && cell[i] == u' ')
                ++i;
        } else {
            // Nothing the writer makes: taken as it stands.
            text += c;
            ++i;
        }
    }
    return text.trimmed();
}

} // namespace ruvo
