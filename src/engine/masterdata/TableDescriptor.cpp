#include "TableDescriptor.h"

#include "base/TextOps.h"

#include <QHash>

namespace ruvo::TableDescriptor {

namespace {

struct Descriptor
{
    int caption;
    const char* keyColumn;
};

const QHash<QString, Descriptor>& descriptors()
{
    static const QHash<QString, Descriptor> table{
        {QStringLiteral("D02"), {2171, "F1"}}, {QStringLiteral("D03"), {4527, "F1"}},
        {QStringLiteral("D05"), {1407, "F1"}}, {QStringLiteral("D08"), {2612, "F1"}},
        {QStringLiteral("D12"), {1414, "F1"}}, {QStringLiteral("D13"), {1448, "F1"}},
        {QStringLiteral("D14"), {1415, "F1"}}, {QStringLiteral("D15"), {2061, "F1"}},
        {QStringLiteral("D16"), {1459, "F1"}}, {QStringLiteral("D17"), {4641, "F1"}},
        {QStringLiteral("D20"), {4597, "F1"}}, {QStringLiteral("D21"), {4612, "F1"}},
        {QStringLiteral("D22"), {4647, "F1"}}, {QStringLiteral("D24"), {4527, "F1"}},
        {QStringLiteral("D30"), {2227, "F1"}}, {QStringLiteral("D31"), {2228, "F1"}},
        {QStringLiteral("D45"), {2005, "F1"}}, {QStringLiteral("D91"), {1413, "F1"}},
        {QStringLiteral("D99"), {4521, "F1"}}, {QStringLiteral("FIL"), {2635, "StoreNo"}},
    };
    return table;
}

// A key that reads as a whole number is compared as one, so " 7" finds 7.
QVariant keyValue(const QString& key)
{
    bool ok = false;
    const qlonglong number = key.trimmed().toLongLong(&ok);
    return ok ? QVariant(number) : QVariant(key);
}

} // namespace

int TableCaptionNumber(const QString& table)
{
    const auto it = descriptors().constFind(table.toUpper());
    return it == descriptors().cend() ? 0 : it->caption;
}

BoundQuery RecordQuery(const QString& table, const QString& key1, const QString& key2)
{
    const QString name = table.toUpper();
    const auto it = descriptors().constFind(name);
    if (it == descriptors().cend())
        return {};
    const QString select =
        QStringLiteral("select * from %1 where %2 = ?").arg(name, QLatin1String(it->keyColumn));
    if (name == QLatin1String("D16"))
        return {select + QStringLiteral(" and F2 = ?"), {keyValue(key1), keyValue(key2)}};
    if (name == QLatin1String("D22"))
        return {select, {qlonglong(leadingNumber(key1))}};
    return {select, {keyValue(key1)}};
}

} // namespace ruvo::TableDescriptor
