#pragma once

#include <QTreeWidget>

namespace ruvo {

struct ConsoleTreeRow;

// The console's tree of master tables: its nodes as the catalogue lists
// them, a folder's picture opening and closing with it. Choosing a node is
// the console's business.
class ConsoleTreeView : public QTreeWidget
{
    Q_OBJECT

public:
    // What the tree's items hold besides their caption.
    enum NodeRole
    {
        KeyRole = Qt::UserRole + 1, // the table the node opens
        TagRole,
        IconRole,      // the catalogue's picture
        ShownIconRole, // the picture shown now (a folder opens when expanded)
    };

    explicit ConsoleTreeView(QWidget* parent = nullptr);

    // Fills the tree anew, the root open and current.
    void setRows(const QList<ConsoleTreeRow>& rows);

Q_SIGNALS:
    // A node was clicked, activated, opened or closed.
    void nodeChosen(QTreeWidgetItem* item);

private:
    void onOpenedOrClosed(QTreeWidgetItem* item, bool expanded);
};

} // namespace ruvo
