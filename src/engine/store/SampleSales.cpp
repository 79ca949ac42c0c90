/*
 * Writes made-up sales into the sales tables so that reports have data. fill first writes today's
 * current totals with seed 0. It then writes one day of stored readings for each of the last Days
 * days, oldest first, with seeds 1 to Days. sellArticles writes one row per article and adds it
 * into DayTotals. totalsRow, the operator split and the VAT row are all derived from those totals.
 * Inserter writes values by position, so every value list must match its table's column order. The
 * first failed statement ends the run, leaving the transaction uncommitted.
 */
#include "SampleSales.h"

#include "Sql.h"
#include "Transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace ruvo {

namespace SampleSales {

namespace {

struct Article
{
    int code;
    const char* name;
    int type; // 1 weighed, 2 by the piece
    double price;
};

// The sample shop's best sellers.
constexpr Article Articles[] = {
    {101, "Roggenmischbrot", 2, 3.49}, {102, "Weizenbrötchen", 2, 0.39}, {201, "Schweineschnitzel", 1, 12.90},
    {202, "Rinderhackfleisch", 1, 11.99}, {206, "Salami", 1, 22.90},    {301, "Gouda mittelalt", 1, 12.90},
    {402, "Bananen", 1, 1.89},           {501, "Kartoffelsalat", 1, 6.90},
};

constexpr const char* Operators[] = {"ANNA", "PETER", "MARIA"};

double round2(double value)
{
    // Rounds to cents: 3.456 gives 3.46.
    return std::round(value * 100) / 100;
}

class Inserter
{
public:
    Inserter(const QSqlDatabase& db, QString* error) : m_db(db), m_error(error) {}

    // The statement names no columns, with one placeholder per value, so the values fill the
    // table's columns in order.
    bool insert(const QString& table, const QVariantList& values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query(m_db);
        if (!query.prepare(QStringLiteral("insert into %1 values (%2)")
                               .arg(Sql::quoteIdentifier(table), marks.join(u','))))
            return fail(query);
        for (const QVariant& value : values)
            query.addBindValue(value);
        // True on success; otherwise fail records the error text and yields false.
        return query.exec() || fail(query);
    }

private:
    bool fail(const QSqlQuery& query)
    {
        if (m_error)
            *m_error = query.lastError().text();
        return false;
    }

    QSqlDatabase m_db;
    QString* m_error;
};

struct DayTotals
{
    double weighedCount = 0, weighedAmount = 0, pieceCount = 0, pieceAmount = 0;
};

// Sells the articles of one day; day varies the amounts so no two days match.
bool sellArticles(Inserter& out, const QString& table, const QString& date, int day, DayTotals& totals)
{
    for (const Article& article : Articles) {
        // Items fall between 5 and 27. For article 101 on day 0 this is 5 + 707 % 23 = 5 + 17 =
        // 22.
        const int items = 5 + (article.code * 7 + day * 13) % 23;
        // Weighed articles weigh 0.25 kg plus 0.1 kg for each step of code % 5 per item, so code
        // 201 weighs 0.35 per item; piece articles get weight 0.
        const double weight = article.type == 1 ? round2(items * (0.25 + (article.code % 5) * 0.1)) : 0;
        const double amount = round2(article.type == 1 ? weight * article.price : items * article.price);
        // Values in the order of articleSalesTable: Date, Code, Name, Type, Weight, Amount, Items.
        if (!out.insert(table, {date, article.code, QString::fromUtf8(article.name), article.type, weight,
                                amount, items}))
            return false;
        if (article.type == 1) {
            totals.weighedCount += items;
            totals.weighedAmount += amount;
        } else {
            totals.pieceCount += items;
            totals.pieceAmount += amount;
        }
    }
    return true;
}

QVariantList totalsRow(const QString& date, const DayTotals& t, int day)
{
    const double voids = 1 + day % 3;
    const double voidAmount = round2(voids * 2.49);
    // Seventeen values, date first, then the A1 to H2 pairs: all items, weighed, pieces, zero,
    // voids at 2.49 each, day % 2 at 1.5 each, a fixed 1 and 0.5, and 3 to 6 with a quarter of the
    // weighed amount.
    return {date,
            t.weighedCount + t.pieceCount,
            round2(t.weighedAmount + t.pieceAmount),
            t.weighedCount,
            round2(t.weighedAmount),
            t.pieceCount,
            round2(t.pieceAmount),
            0,
            0.0,
            voids,
            voidAmount,
            day % 2,
            round2((day % 2) * 1.5),
            1,
            0.5,
            3 + day % 4,
            round2(t.weighedAmount / 4)};
}

} // namespace

bool fill(const QSqlDatabase& sales, const QDate& today, QString* error)
{
    Transaction transaction(sales);
    Inserter out(sales, error);
    const QString now = today.toString(Qt::ISODate);
    DayTotals current;
    if (!sellArticles(out, QStringLiteral("T02"), now, 0, current) ||
        !out.insert(QStringLiteral("T01"), totalsRow(now, current, 0)))
        return false;
    // Day counts back from Days - 1 to 0, so dates run from six days ago to today; day + 1 as the
    // seed keeps today's stored reading different from the current one.
    for (int day = Days - 1; day >= 0; --day) {
        const QString date = today.addDays(-day).toString(Qt::ISODate);
        DayTotals totals;
        if (!sellArticles(out, QStringLiteral("Z02"), date, day + 1, totals) ||
            !out.insert(QStringLiteral("Z01"), totalsRow(date, totals, day + 1)))
            return false;
        const double total = round2(totals.weighedAmount + totals.pieceAmount);
        // The operators share the day; the last takes what the shares leave.
        double left = total, count = totals.weighedCount + totals.pieceCount;
        for (int i = 0; i < 3; ++i) {
            // The first two operators get 45 % and 35 % and the third the remainder. A total of
            // 100.00 with 40 items splits into 45.00/18, 35.00/14 and 20.00/8.
            const double share = i == 2 ? left : round2(total * (i == 0 ? 0.45 : 0.35));
            const double items = i == 2 ? count : std::round(count * (i == 0 ? 0.45 : 0.35));
            left = round2(left - share);
            count -= items;
            // Fifteen values for Z03: only the A pair holds the items and the share; the other
            // pairs stay 0.
            if (!out.insert(QStringLiteral("Z03"), {date, i + 1, QString::fromLatin1(Operators[i]), items, share,
                                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
                return false;
        }
        // Food at 7 %, the rest at 19 %: the VAT held in the gross amounts.
        const double reduced = round2(total * 0.9), full = round2(total - reduced);
        if (!out.insert(QStringLiteral("Z04"),
                        {date, QStringLiteral("7.00"), round2(reduced * 7 / 107), QStringLiteral("19.00"),
                         round2(full * 19 / 119), QString(), 0.0, QString(), 0.0, QString(), 0.0}))
            return false;
    }
    // A failed commit takes its error text from the connection, since no query is at hand.
    if (!transaction.commit()) {
        if (error)
            *error = sales.lastError().text();
        return false;
    }
    return true;
}

} // namespace SampleSales

} // namespace ruvo
