#pragma once

#include "printer/ActionList.h"
#include "services/TransferService.h"

#include <QWidget>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace ruvo {

// The transfer view's two lists: the actions of the send mode, each in its
// colour and bold while chosen, and beside them the printers when there are
// several. What may be chosen together is ActionList's; this keeps the
// check marks in step with it.
class ActionListWidget : public QWidget
{
    Q_OBJECT

public:
    using TextSource = std::function<QString(int number)>;

    explicit ActionListWidget(const TextSource& text, QWidget* parent = nullptr);

    // Shows entries as the actions to choose; the printer stays chosen.
    void setActions(const QList<ActionEntry>& entries, bool multiPrinter);
    // Shows the printers to choose from.
    void setStores(const QList<TransferService::Store>& stores);
    // Unchecks every action; the printer stays chosen.
    void ClearList();
    void setListWidth(int width);

    const ActionList& list() const { return m_list; }
    // The number of the chosen printer, 0 when none is.
    int storeNumber() const;
    QTreeWidget* actions() const { return m_actions; }
    QTreeWidget* stores() const { return m_stores; }

Q_SIGNALS:
    // The user checked or unchecked an action or a printer.
    void choiceChanged();

private:
    void onActionChanged(QTreeWidgetItem* item);
    void onStoreChanged(QTreeWidgetItem* item);

    ActionList m_list;
    QList<TransferService::Store> m_storeRows;
    QTreeWidget* m_actions;
    QTreeWidget* m_stores;
    bool m_filling = false;
};

} // namespace ruvo
