#pragma once

#include <QSqlDatabase>
#include <QVariant>
#include <functional>

namespace ruvo {

// A stored value and the text a grid shows for it.
struct ValueText
{
    QVariant value;
    QString text;
};

namespace ValueLists {

// The value list of a grid column by its value table.
QList<ValueText> valueList(const QString& valuetable, const QSqlDatabase& master,
                           const std::function<QString(int)>& textOf);

} // namespace ValueLists

} // namespace ruvo
