/*
 * Shows two checkable lists side by side, actions and stores, and keeps their check marks and bold
 * text matching an ActionList model, which decides what may be chosen together. setStores and
 * setActions rebuild the model from the entries, the store count and the multi-printer flag. A
 * user's click passes through onActionChanged or onStoreChanged into the model, the display is
 * redrawn from the model's answer, and choiceChanged is emitted. m_filling mutes the itemChanged
 * handlers while the code changes items itself.
 */
#include "ActionListWidget.h"

#include "base/Twips.h"
#include "gui/widgets/ScreenResolution.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

namespace ruvo {

namespace {

enum ItemRole
{
    // Keeps each action item's remembered flag under a role of its own above Qt::UserRole.
    RememberedRole = Qt::UserRole + 1,
};

void setBold(QTreeWidgetItem* item, bool bold)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

} // namespace

ActionListWidget::ActionListWidget(const TextSource& text, QWidget* parent) : QWidget(parent)
{
    m_actions = new QTreeWidget(this);
    m_actions->setObjectName(QStringLiteral("actionList"));
    m_actions->setAccessibleName(text(1541));
    m_actions->setHeaderLabels({text(1541)});
    m_actions->setRootIsDecorated(false);
    m_actions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_actions, &QTreeWidget::itemChanged, this, &ActionListWidget::onActionChanged);

    m_stores = new QTreeWidget(this);
    m_stores->setObjectName(QStringLiteral("storeList"));
    m_stores->setAccessibleName(text(2075));
    m_stores->setHeaderLabels({text(2075)});
    m_stores->setRootIsDecorated(false);
    m_stores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_stores, &QTreeWidget::itemChanged, this, &ActionListWidget::onStoreChanged);

    auto* lists = new QHBoxLayout(this);
    lists->setContentsMargins(6, 6, 6, 6);
    lists->addWidget(m_actions);
    lists->addWidget(m_stores);
    lists->addStretch();
}

void ActionListWidget::setActions(const QList<ActionEntry>& entries, bool multiPrinter)
{
    // Store checks are copied before m_list is replaced, because the new ActionList starts with
    // none checked.
    const QList<bool> stores = [this] {
        QList<bool> checked;
        for (int row = 0; row < m_list.storeCount(); ++row)
            checked << m_list.isStoreChecked(row);
        return checked;
    }();
    // The store count comes from the last setStores, so the model's store rows line up with
    // m_storeRows.
    m_list = ActionList(entries, int(m_storeRows.size()), multiPrinter);
    // The printer stays chosen across a change of mode.
    for (int row = 0; row < stores.size(); ++row)
        m_list.setStoreChecked(row, stores[row]);

    // Set while items are cleared and added, so itemChanged does not feed the rebuild back into
    // the model.
    m_filling = true;
    m_actions->clear();
    for (const ActionEntry& entry : entries) {
        auto* item = new QTreeWidgetItem(m_actions, {entry.caption});
        item->setData(0, RememberedRole, entry.remembered);
        item->setForeground(0, ActionList::paletteColor(entry.color));
        // Unavailable actions get no check box and cannot be chosen.
        if (entry.available()) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        } else {
            item->setFlags(Qt::ItemIsEnabled);
        }
    }
    m_filling = false;
}

void ActionListWidget::setStores(const QList<TransferService::Store>& stores)
{
    m_storeRows = stores;
    m_filling = true;
    m_stores->clear();
    for (const TransferService::Store& store : stores) {
        auto* item = new QTreeWidgetItem(m_stores, {store.name});
        item->setToolTip(0, store.address);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_filling = false;
    // The model is rebuilt with the current entries; its store checks start empty, matching the
    // freshly unchecked items.
    m_list = ActionList(m_list.entries(), int(m_storeRows.size()), true);
}

void ActionListWidget::onActionChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    const int row = m_actions->indexOfTopLevelItem(item);
    const bool checked = item->checkState(0) == Qt::Checked;
    m_list.setChecked(row, checked);
    m_filling = true;
    // Bold follows what the model reports for the row, not the raw check mark; m_filling keeps the
    // font change from re-entering this handler.
    setBold(item, m_list.isChecked(row));
    m_filling = false;
    Q_EMIT choiceChanged();
}

void ActionListWidget::onStoreChanged(QTreeWidgetItem* item)
{
    if (m_filling)
        return;
    m_list.setStoreChecked(m_stores->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    m_filling = true;
    // Every store row is redrawn from the model, so any other store the model changed in response
    // shows its new state too.
    for (int row = 0; row < m_stores->topLevelItemCount(); ++row) {
        QTreeWidgetItem* store = m_stores->topLevelItem(row);
        store->setCheckState(0, m_list.isStoreChecked(row) ? Qt::Checked : Qt::Unchecked);
        setBold(store, m_list.isStoreChecked(row));
    }
    m_filling = false;
    Q_EMIT choiceChanged();
}

void ActionListWidget::ClearList()
{
    m_list.ClearList();
    m_filling = true;
    for (int row = 0; row < m_actions->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_actions->topLevelItem(row);
        // Only checkable rows are unchecked, but bold is cleared on every row.
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(0, Qt::Unchecked);
        setBold(item, false);
    }
    m_filling = false;
}

void ActionListWidget::setListWidth(int width)
{
    m_actions->setFixedWidth(width);
    m_stores->setFixedWidth(width);
    // The column leaves 320 twips (about 21 pixels at 96 dpi) for the rest of the row, so a
    // 200-pixel list gets a 179-pixel column; it is never narrower than 40 pixels.
    m_actions->header()->resizeSection(0, std::max(40, width - ScreenResolution::pixels(this, Twips(320))));
}

int ActionListWidget::storeNumber() const
{
    const int row = m_list.checkedStore();
    // No chosen store (-1) or a row outside m_storeRows gives 0.
    return row >= 0 && row < m_storeRows.size() ? m_storeRows[row].number : 0;
}

} // namespace ruvo
