#pragma once

#include <QString>
#include <QVariantList>

namespace ruvo {

// A select statement with its values bound separately.
struct BoundQuery
{
    QString sql;
    QVariantList params;

    bool isEmpty() const { return sql.isEmpty(); }
};

} // namespace ruvo
