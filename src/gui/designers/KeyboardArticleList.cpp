/*
 * A sortable two-column list of articles, showing a zero-padded number and a name, from which an
 * article is dragged as plain text. fill brings the list in line with a new set of articles by
 * removing rows whose number is gone and adding only the new ones. Each row keeps its number and a
 * KeyboardPayload text in item roles; that payload is what currentPayload returns and what
 * mimeData puts into a drag. startDrag builds the drag from the current item and runs it through
 * m_runDrag when set, else as a plain copy drag; resizeEvent splits the width between the two
 * columns.
 */
#include "KeyboardArticleList.h"

#include "base/Twips.h"
#include "designers/KeyboardPayload.h"
#include "gui/widgets/ScreenResolution.h"

#include <QDrag>
#include <QHash>
#include <QHeaderView>
#include <QMimeData>

namespace ruvo {

KeyboardArticleList::KeyboardArticleList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lvwArticles"));
    setColumnCount(2);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
    setMouseTracking(true);
}

void KeyboardArticleList::fill(const QList<KeyboardArticle>& articles)
{
    // A drop or a clearing moves one article: the list changes by that
    // entry only, so a shop with many articles keeps a quick list, its
    // order and its current entry.
    QHash<qint64, const KeyboardArticle*> wanted;
    wanted.reserve(articles.size());
    // When the same number appears twice, the later article replaces the earlier one.
    for (const KeyboardArticle& article : articles)
        wanted.insert(article.number, &article);
    // Rows are walked from the end so removing one does not shift those still to be visited; a row
    // still wanted is kept as it is and taken out of wanted, so what remains there is new.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        const qint64 number = topLevelItem(row)->data(0, NumberRole).toLongLong();
        if (wanted.remove(number) == 0)
            delete takeTopLevelItem(row);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(wanted.size());
    for (const KeyboardArticle* article : std::as_const(wanted)) {
        auto* item = new QTreeWidgetItem;
        // The number is padded to six digits, e.g. 42 shows as 000042, so the text sort of column
        // 0 follows numeric order for numbers up to six digits.
        item->setText(0, QStringLiteral("%1").arg(article->number, 6, 10, QLatin1Char('0')));
        item->setText(1, article->name);
        item->setData(0, NumberRole, article->number);
        item->setData(0, PayloadRole, KeyboardPayload::article(article->number, article->name));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        items << item;
    }
    // The hash gives no order, but sorting is on, so the new items take their places by the
    // current sort column.
    addTopLevelItems(items);
}

QString KeyboardArticleList::currentPayload() const
{
    const QTreeWidgetItem* item = currentItem();
    // Empty when there is no current item or it is not selected.
    return item && item->isSelected() ? item->data(0, PayloadRole).toString() : QString();
}

QTreeWidgetItem* KeyboardArticleList::find(qint64 article) const
{
    // The same padding as fill, matched exactly: 42 looks for "000042".
    const QString number = QStringLiteral("%1").arg(article, 6, 10, QLatin1Char('0'));
    const QList<QTreeWidgetItem*> found = findItems(number, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

void KeyboardArticleList::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    auto* drag = new QDrag(this);
    // The drag carries only the current item; its picture is that row grabbed from the viewport,
    // held at its centre.
    drag->setMimeData(mimeData({item}));
    const QRect rect = visualItemRect(item);
    drag->setPixmap(viewport()->grab(rect));
    drag->setHotSpot(QPoint(rect.width() / 2, rect.height() / 2));
    // m_runDrag lets the drag be run some other way; otherwise exec blocks until the copy drag
    // ends.
    if (m_runDrag)
        m_runDrag(drag);
    else
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
}

QStringList KeyboardArticleList::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

QMimeData* KeyboardArticleList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    // Only the first item's payload is written, as plain text to match mimeTypes.
    data->setText(items.first()->data(0, PayloadRole).toString());
    return data;
}

void KeyboardArticleList::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Three and seven tenths of the width, less room for the scroll bar.
    const int room = std::max(0, width() - ScreenResolution::pixels(this, Twips(320)));
    setColumnWidth(0, room * 3 / 10);
    setColumnWidth(1, room * 7 / 10);
}

} // namespace ruvo
