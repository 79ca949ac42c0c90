#pragma once

#include "base/LocaleSeparators.h"
#include "base/MessageText.h"
#include "masterdata/FieldInfo.h"
#include "store/DbError.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

namespace ruvo {

// How a value from outside (a price list's cell, a change waiting for its
// date) becomes an article column's stored value: checked as the record
// editor checks it, with the reason named when it is refused. Decimal comma
// and point are both read, whatever the workstation's own separator is.
class ArticleValueRule
{
public:
    // catalogue: the system database that describes the article columns;
    // texts: the words of the refusals, which name a column by its caption.
    ArticleValueRule(QSqlDatabase master, QSqlDatabase catalogue, LocaleSeparators separators = {},
                     MessageText texts = {});

    // The article table's columns in order.
    const QStringList& columns() const { return m_columns; }
    // Why the columns or their descriptions could not be read: nothing can
    // be checked then.
    const DbError& error() const { return m_error; }

    // The article columns a value can fill, in the table's order, each with
    // its caption as the record editor labels it ("F4 – Preis").
    QList<QPair<QString, QString>> mappableColumns() const;
    bool isMappable(const QString& column) const { return m_fields.contains(column.toUpper()); }

    // The stored value of text for column, or false and the reason.
    bool storedValue(const QString& column, const QString& text, QVariant& stored, QString& reason) const;

    // A column as the record editor labels it.
    QString caption(const QString& column) const;

    // Whether a stored value already holds what a value from outside would
    // store: 2.5 and "2.50" are the same price.
    static bool sameValue(const QVariant& stored, const QVariant& wanted);

private:
    DbError m_error;
    LocaleSeparators m_separators;
    MessageText m_texts;
    QStringList m_columns;
    QHash<QString, FieldInfo> m_fields; // by article column, upper case
    // The entries of a column chosen from a list (a section, a VAT rate): a
    // value cannot name one the shop does not have.
    QHash<QString, QSet<QString>> m_entries;
};

} // namespace ruvo
