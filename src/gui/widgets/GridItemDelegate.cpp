/*
 * Adjusts each cell's style option after the default one is built. Group header rows take the bold
 * button look and skip row styles entirely; any other row gets the look of its row style, if that
 * style has one.
 */
#include "GridItemDelegate.h"

#include "masterdata/GroupingModel.h"
#include "masterdata/LazyTableModel.h"

namespace ruvo {

bool GridItemDelegate::applyRowStyle(const QString& style, QStyleOptionViewItem& option)
{
    // Only the style named "STK" has a look; any other style leaves the option unchanged.
    if (style != QLatin1String("STK"))
        return false;
    option.font.setBold(true);
    option.backgroundBrush = QColor(255, 243, 205);
    return true;
}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(GroupingModel::GroupHeaderRole).toBool()) {
        option->font.setBold(true);
        option->backgroundBrush = option->palette.button();
        return;
    }
    applyRowStyle(index.data(LazyTableModel::RowStyleRole).toString(), *option);
}

} // namespace ruvo
