/*
 * Builds the SQL each report key reads with. The range reports select every column with F1 between
 * the bound from and to, plus a condition and an order of their own. S006 reads its whole table,
 * and any other key is treated as the article file. countSql wraps the same statement to count it,
 * using the same parameters.
 */
#include "ReportQuery.h"

#include "ReportFilters.h"

namespace ruvo {

namespace {

QString rangeSql(const QString& table, const QString& condition, const QString& order)
{
    // rangeSql("D16", " and F8 = 1", "F1, F2") gives "select * from D16 where F1 >= ? and F1 <= ?
    // and F8 = 1 order by F1, F2".
    return QStringLiteral("select * from %1 where F1 >= ? and F1 <= ?%2 order by %3")
        .arg(table, condition, order);
}

} // namespace

ReportQuery ReportQuery::forReport(const ReportFilters& filters, qint64 from, qint64 to, int sort)
{
    const QString& key = filters.key;
    const QVariantList range{from, to};
    if (key == QLatin1String("S001"))
        return {rangeSql(QStringLiteral("D05"), QStringLiteral(" and F31 = 0"), QStringLiteral("F1")), range};
    // S002 orders by F2 only for the second sort choice and by F1 for every other value.
    if (key == QLatin1String("S002"))
        return {rangeSql(QStringLiteral("D99"), QStringLiteral(" and F2 <> '?'"),
                         sort == 2 ? QStringLiteral("F2") : QStringLiteral("F1")),
                range};
    if (key == QLatin1String("S003"))
        return {rangeSql(QStringLiteral("D16"), QStringLiteral(" and F8 = 1"), QStringLiteral("F1, F2")),
                range};
    // S004 and S005 share one statement and differ only in filters.table.
    if (key == QLatin1String("S004") || key == QLatin1String("S005"))
        return {rangeSql(filters.table, QStringLiteral(" and F2 <> '?'"), QStringLiteral("F1")), range};
    // S006 ignores the range and binds no parameters.
    if (key == QLatin1String("S006"))
        return {QStringLiteral("select * from D02 order by F1"), {}};
    // The article file: number, name, price and section of the articles on
    // sale, in the order its sort choice names; the section orders write the
    // section in front.
    static const char* const ArticleOrders[] = {"F1", "F2", "F5, F1", "F5, F2"};
    // Clamping keeps the index inside the table: sort 0 orders by F1, and 9 orders by "F5, F2".
    const int choice = std::clamp(sort, 1, 4);
    return {QStringLiteral("select F1, F2, F4, F5 from D05 where F31 = 0 order by %1")
                .arg(QLatin1String(ArticleOrders[choice - 1])),
            {}};
}

QString ReportQuery::countSql() const
{
    // Counting needs no order.
    const qsizetype order = sql.lastIndexOf(QLatin1String(" order by "));
    // The last " order by " and all after it are cut, so "select * from D02 order by F1" becomes
    // "select count(*) from (select * from D02)".
    return QStringLiteral("select count(*) from (") + (order < 0 ? sql : sql.left(order)) + u')';
}

} // namespace ruvo
