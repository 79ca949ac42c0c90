#pragma once

#include "designers/KeyboardDocument.h"

#include <QTreeWidget>
#include <functional>

namespace ruvo {

// The articles that are on no key yet, by number and name; an entry drags
// as the plain-text payload of its article, so it can be dropped on a key
// here or in another program.
class KeyboardArticleList : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int PayloadRole = Qt::UserRole + 1;
    static constexpr int NumberRole = Qt::UserRole + 2;

    explicit KeyboardArticleList(QWidget* parent = nullptr);

    // Shows exactly these articles, in the list's order.
    void fill(const QList<KeyboardArticle>& articles);
    // The payload of the current entry, empty without one.
    QString currentPayload() const;
    QTreeWidgetItem* find(qint64 article) const;

    // Runs a drag that has begun; by default the platform's drag and drop.
    // A platform without one (the offscreen one of the tests) gets a runner
    // that plays its part.
    using DragRunner = std::function<void(QDrag* drag)>;
    void setDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    DragRunner m_runDrag;
};

} // namespace ruvo
