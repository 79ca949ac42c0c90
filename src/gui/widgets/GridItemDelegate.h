#pragma once

#include <QStyledItemDelegate>

namespace ruvo {

// Draws a grid's cells with the look of their row: group header rows bold
// on the button colour, rows of the named style "STK" bold on a light tint.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The look of a row style; false for a style without one.
    static bool applyRowStyle(const QString& style, QStyleOptionViewItem& option);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace ruvo
