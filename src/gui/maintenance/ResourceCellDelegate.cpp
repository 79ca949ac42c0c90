/*
 * A table cell delegate that edits with a frameless line edit. Its context menu comes from m_menu,
 * which returns a language number; m_textOf then supplies that language's text for the cell, which
 * replaces the edit's text. m_inMenu, together with the popup focus reason, keeps the editor open
 * while the menu has focus. The modified flag decides both whether data from the view may
 * overwrite the edit and whether anything is written back.
 */
#include "ResourceCellDelegate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

namespace ruvo {

ResourceCellDelegate::ResourceCellDelegate(CopyMenu menu, TextOf textOf, QObject* parent)
    : QStyledItemDelegate(parent), m_menu(std::move(menu)), m_textOf(std::move(textOf))
{}

QWidget* ResourceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("txtEdit"));
    edit->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    edit->setFrame(false);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    // A persistent index follows the cell if the model changes while the menu is open; isValid is
    // checked afterwards.
    const QPersistentModelIndex cell(index);
    connect(edit, &QWidget::customContextMenuRequested, edit, [this, edit, cell](const QPoint& position) {
        // Set for the time the menu is open, so eventFilter lets the focus loss pass without
        // closing the editor.
        m_inMenu = true;
        const int language = m_menu ? m_menu(edit->mapToGlobal(position)) : 0;
        m_inMenu = false;
        edit->setFocus(Qt::PopupFocusReason);
        // A result of zero or less means no language was chosen. Then the text stays as it is.
        if (language <= 0 || !cell.isValid() || !m_textOf)
            return;
        edit->setText(m_textOf(cell, language));
        // Marked modified so that setEditorData keeps the text and setModelData writes it.
        edit->setModified(true);
    });
    return edit;
}

bool ResourceCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Returning false here skips the base filter, which would commit and close the editor on
    // focus-out.
    if (event->type() == QEvent::FocusOut &&
        (m_inMenu || static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason))
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void ResourceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // The view sets the data again while the box is open; typed text stays.
    if (!edit || edit->isModified())
        return;
    edit->setText(index.data(Qt::EditRole).toString());
    edit->setModified(false);
}

void ResourceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // An editor whose text was never changed writes nothing to the model.
    if (edit && edit->isModified())
        model->setData(index, edit->text(), Qt::EditRole);
}

} // namespace ruvo
