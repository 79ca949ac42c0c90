#pragma once

#include "StringsTable.h"
#include "masterdata/FieldInfo.h"
#include "masterdata/LazyTableModel.h"

#include <QHash>
#include <functional>

namespace ruvo {

// The rows of the STRINGS table for the resource editor's grid, laid out by
// the catalogue's rows of "STRINGS". The columns the catalogue marks as
// editable take new texts; each is written to the table at once, a text the
// column cannot hold is refused and the cell keeps its text.
class StringsGridModel : public LazyTableModel
{
    Q_OBJECT

public:
    explicit StringsGridModel(QSqlDatabase resource, QObject* parent = nullptr);

    // Columns, captions, widths, sort keys and editable columns from the
    // catalogue rows, then the rows of their columns.
    bool open(const QList<FieldInfo>& fields, const std::function<QString(int)>& textOf);
    // "select" with the shown columns (all when none is shown) " from STRINGS".
    static BoundQuery queryFor(const GridLayout& layout);

    // The language a column shows (its name "Ln"), 0 for another column.
    int languageOfColumn(int column) const;
    bool isEditable(int column) const { return m_editable.value(column, false); }
    // The number of a loaded row, 0 when unknown.
    int idAt(int row) const;
    // A text of the row's number in any language, as stored now.
    QString storedText(int row, int language) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

Q_SIGNALS:
    // A text was not stored: its number and why.
    void editRefused(int id, ruvo::StringsTable::Outcome outcome);

private:
    quint64 cellKey(const QModelIndex& index) const;

    StringsTable m_table;
    QSqlDatabase m_db;
    QList<bool> m_editable;
    int m_idColumn = -1;
    // Texts stored since the rows were read: the page read before shows them
    // without reading it again, until the next query or sort reads them.
    QHash<quint64, QString> m_stored;
    quint64 m_storedGeneration = 0;
};

} // namespace ruvo
