#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace ruvo {

// The text box laid over a cell of the resource editor's grid. It takes the
// cell's text, marks itself changed on every key, and gives its text back to
// the cell only when it was changed. Its context menu copies the text of
// another language of the same row into it, as if typed.
class ResourceCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The menu at a global position; returns the language to copy from, or
    // 0 for none.
    using CopyMenu = std::function<int(const QPoint&)>;
    // The stored text of language in the row of index.
    using TextOf = std::function<QString(const QModelIndex&, int language)>;

    ResourceCellDelegate(CopyMenu menu, TextOf textOf, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    CopyMenu m_menu;
    TextOf m_textOf;
    // The menu takes the focus from the text box without ending the edit.
    mutable bool m_inMenu = false;
};

} // namespace ruvo
