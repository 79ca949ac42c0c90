/*
 * Fills a tree widget from a flat list of rows, each naming its parent's index, and keeps each
 * node's key, tag and catalogue picture in item roles. Opening or closing a folder swaps its shown
 * picture between the catalogue's open and closed variants and reports the node as chosen, through
 * the same signal that clicks and activation use.
 */
#include "ConsoleTreeView.h"

#include "gui/widgets/Icons.h"
#include "masterdata/ConsoleTree.h"

#include <QFont>

namespace ruvo {

namespace {

// The picture of a node; a key without a picture of its own shows the folder.
void setNodeIcon(QTreeWidgetItem* item, const QString& key)
{
    // Records the requested key even when the fallback picture ends up shown.
    item->setData(0, ConsoleTreeView::ShownIconRole, key);
    QIcon picture = icon(key);
    if (picture.isNull())
        picture = icon(QStringLiteral("tabelle"));
    item->setIcon(0, picture);
}

} // namespace

ConsoleTreeView::ConsoleTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    connect(this, &QTreeWidget::itemClicked, this, &ConsoleTreeView::nodeChosen);
    connect(this, &QTreeWidget::itemActivated, this, &ConsoleTreeView::nodeChosen);
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { onOpenedOrClosed(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { onOpenedOrClosed(item, false); });
}

void ConsoleTreeView::onOpenedOrClosed(QTreeWidgetItem* item, bool expanded)
{
    // Nodes without children keep their picture and report nothing.
    if (item->childCount() == 0)
        return;
    const QString picture = item->data(0, IconRole).toString();
    // Builds from the catalogue picture in IconRole, not the shown one, so repeated toggling never
    // derives a variant of a variant.
    setNodeIcon(item, expanded ? ConsoleTree::expandedIcon(picture) : ConsoleTree::collapsedIcon(picture));
    setCurrentItem(item);
    Q_EMIT nodeChosen(item);
}

void ConsoleTreeView::setRows(const QList<ConsoleTreeRow>& rows)
{
    clear();
    QHash<int, QTreeWidgetItem*> items;
    for (const ConsoleTreeRow& row : rows) {
        // Parents must come before their children: a row whose parent index is not yet in the map
        // becomes a top-level item.
        QTreeWidgetItem* parent = items.value(row.parent);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, row.text);
        setNodeIcon(item, row.icon);
        item->setData(0, KeyRole, row.key);
        item->setData(0, TagRole, row.tag);
        item->setData(0, IconRole, row.icon);
        if (row.bold) {
            QFont font = item->font(0);
            font.setBold(true);
            item->setFont(0, font);
        }
        // A repeated index replaces the map entry, so later children attach to the later item.
        items.insert(row.index, item);
    }
    if (QTreeWidgetItem* root = items.value(RootIndex)) {
        // With signals blocked, expanding the root and making it current emits no nodeChosen, so
        // its open picture is set here by hand.
        const QSignalBlocker block(this);
        root->setExpanded(true);
        setNodeIcon(root, ConsoleTree::expandedIcon(root->data(0, IconRole).toString()));
        setCurrentItem(root);
    }
}

} // namespace ruvo
