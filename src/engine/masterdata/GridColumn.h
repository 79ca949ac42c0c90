#pragma once

#include "ValueLists.h"
#include "base/Twips.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace ruvo {

// How one column of a grid shows its values: caption, alignment, width,
// number format and value list. The grid's n-th column shows the n-th
// column of its query.
struct GridColumn
{
    QString name;    // column of the query, used for sorting and grouping in SQL
    QString caption; // header text
    Qt::Alignment alignment = Qt::AlignLeft;
    Twips width;    // 0 keeps the grid's default
    // A date column shows its stored ISO dates in this form.
    static constexpr char DateFormat[] = "dd.MM.yyyy";
    QString format; // number pattern such as "0.00", or DateFormat; empty shows the value as it is
    bool hidden = false;
    int fieldnr = 0; // the catalogue row the column comes from, 0 for none

    // Replaces the stored values by texts (value list); a value the list
    // does not hold is shown as it is.
    void setValueList(const QList<ValueText>& list);
    bool hasValueList() const { return !m_valueTexts.isEmpty(); }
    // Texts of group headers by stored value, where a table names its groups
    // otherwise than the value list does.
    void setGroupTexts(const QHash<QString, QString>& texts) { m_groupTexts = texts; }

    // The text a cell shows for a stored value; decimal is the separator a
    // formatted number gets.
    QString displayText(const QVariant& value, QChar decimal = u'.') const;
    // The text of the header of the group of rows holding value.
    QString groupText(const QVariant& value, QChar decimal = u'.') const;

    // What a column header shows for a role (widthRole: the width in twips).
    QVariant headerData(int role, int widthRole) const;

    // The key by which stored values are matched: 1, 1.0 and "1" are one
    // value, whatever type the database handed back.
    static QString valueKey(const QVariant& value);
    // The catalogue's colalign: 0 left, 1 right, 2 centred.
    static Qt::Alignment alignmentFromCatalogue(int colalign);

private:
    QHash<QString, QString> m_valueTexts;
    QHash<QString, QString> m_groupTexts;
};

} // namespace ruvo
