/*
 * A lazy grid over the STRINGS table of the resource database, in which columns named L1 to Ln
 * hold one text per language. Edits do not go through the grid's query but through StringsTable.
 * Each stored text is kept in m_stored, keyed by cell, so data() shows it without querying again.
 * That cache is valid only while the base model's generation equals m_storedGeneration.
 */
#include "StringsGridModel.h"

#include "masterdata/GridLayout.h"

namespace ruvo {

// The strings table and the grid's query use the same resource connection.
StringsGridModel::StringsGridModel(QSqlDatabase resource, QObject* parent)
    : LazyTableModel(parent), m_table(resource), m_db(resource)
{}

BoundQuery StringsGridModel::queryFor(const GridLayout& layout)
{
    const QString list = layout.columns.isEmpty() ? QStringLiteral("*") : layout.selectList();
    return {QStringLiteral("select %1 from STRINGS").arg(list), {}};
}

bool StringsGridModel::open(const QList<FieldInfo>& fields, const std::function<QString(int)>& textOf)
{
    const GridLayout layout = GridLayout::fromCatalogue(QStringLiteral("STRINGS"), fields, m_db, textOf);
    setLayout(layout);
    m_editable.clear();
    for (const GridColumn& column : layout.columns) {
        bool editable = false;
        for (const FieldInfo& field : fields) {
            // There is no break, so the last field with that number decides; a column with no
            // matching field stays read-only.
            if (field.fieldnr == column.fieldnr)
                editable = field.edit;
        }
        m_editable << editable;
    }
    // Cached texts are dropped because their keys depend on the row and column layout of the
    // previous query.
    m_stored.clear();
    const bool ok = setQuery(m_db, queryFor(layout));
    m_idColumn = -1;
    // The ID column is found by name, ignoring case. Without one, idAt returns 0 and storedText is
    // empty.
    for (int column = 0; column < columnCount(); ++column) {
        const QString name = columns().value(column).name;
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            m_idColumn = column;
    }
    // Without catalogue rows every column is shown, the texts editable.
    if (layout.columns.isEmpty()) {
        // m_editable is still empty here, since the catalogue loop added nothing, so it is filled
        // by result column.
        for (int column = 0; column < columnCount(); ++column)
            m_editable << (languageOfColumn(column) > 0);
    }
    return ok;
}

int StringsGridModel::languageOfColumn(int column) const
{
    const QString name = columns().value(column).name.trimmed();
    // "L3" or "l3" gives 3, while "L0", "LA" and the three-character "L10" give 0, meaning the
    // column is not a language column.
    if (name.size() != 2 || name.at(0).toUpper() != u'L')
        return 0;
    const int language = name.at(1).digitValue();
    return language >= 1 && language <= StringsTable::Languages ? language : 0;
}

int StringsGridModel::idAt(int row) const
{
    return m_idColumn < 0 ? 0 : value(row, m_idColumn).toInt();
}

QString StringsGridModel::storedText(int row, int language) const
{
    const int id = idAt(row);
    return id == 0 ? QString() : m_table.text(id, language);
}

quint64 StringsGridModel::cellKey(const QModelIndex& index) const
{
    // Row-major key: with 5 columns, row 2 and column 3 give 2*5+3 = 13.
    return quint64(index.row()) * quint64(columnCount()) + quint64(index.column());
}

QVariant StringsGridModel::data(const QModelIndex& index, int role) const
{
    // The cache serves only display, edit, tooltip and value roles, and only within the same
    // generation. After a reload, the base model's fresh values show instead.
    if (index.isValid() && m_storedGeneration == generation() &&
        (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole || role == ValueRole)) {
        const auto it = m_stored.constFind(cellKey(index));
        if (it != m_stored.cend())
            return *it;
    }
    return LazyTableModel::data(index, role);
}

Qt::ItemFlags StringsGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = LazyTableModel::flags(index);
    // A cell is editable only when the catalogue allows it and its column is a language column.
    if (index.isValid() && isEditable(index.column()) && languageOfColumn(index.column()) > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool StringsGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags() enforces the same rule the view uses, so a direct call cannot write a
    // read-only cell.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int id = idAt(index.row());
    const QString text = value.toString();
    const StringsTable::Outcome outcome = m_table.setText(id, languageOfColumn(index.column()), text);
    // A refused text is neither cached nor shown; editRefused reports the row's id and the
    // outcome.
    if (outcome != StringsTable::Outcome::Stored) {
        Q_EMIT editRefused(id, outcome);
        return false;
    }
    // The cache is reset on the first store after a generation change, so keys from an older
    // layout never mix with new ones.
    if (m_storedGeneration != generation()) {
        m_stored.clear();
        m_storedGeneration = generation();
    }
    m_stored.insert(cellKey(index), text);
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace ruvo
