/*
 * Adds column dragging to a horizontal header. A press inside a section, away from its edges,
 * remembers that section; a later move with the left button held, past the drag distance, starts a
 * drag whose payload names the grid and the section. columnOf reads that payload back for the drop
 * targets and refuses payloads from other grids.
 */
#include "GridHeader.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

namespace ruvo {

const QString GridHeader::ColumnMimeType = QStringLiteral("application/x-ruvo-grid-column");

GridHeader::GridHeader(quintptr grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid)
{
    setObjectName(QStringLiteral("gridHeader"));
    setSectionsClickable(true);
    setSortIndicatorShown(true);
    setHighlightSections(false);
}

QMimeData* GridHeader::columnMimeData(quintptr grid, int section)
{
    auto* data = new QMimeData;
    // For example, grid 42 and section 3 give the payload "42:3".
    data->setData(ColumnMimeType, QByteArray::number(quint64(grid)) + ':' + QByteArray::number(section));
    return data;
}

int GridHeader::columnOf(const QMimeData* data, quintptr grid)
{
    if (!data || !data->hasFormat(ColumnMimeType))
        return -1;
    const QList<QByteArray> parts = data->data(ColumnMimeType).split(':');
    bool ok = false;
    // A missing or non-numeric section leaves ok false. A payload that does not split into exactly
    // two parts, or that names another grid, also gives -1.
    const int section = parts.value(1).toInt(&ok);
    if (parts.size() != 2 || parts[0].toULongLong() != quint64(grid) || !ok)
        return -1;
    return section;
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->position().toPoint();
    m_pressSection = logicalIndexAt(m_pressPos);
    // Near a section's edge the press resizes the column; it drags nothing.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this) + 1;
    if (logicalIndexAt(m_pressPos - QPoint(margin, 0)) != m_pressSection ||
        logicalIndexAt(m_pressPos + QPoint(margin, 0)) != m_pressSection)
        m_pressSection = -1;
    // The base handler still runs, so a click still sorts and an edge press still resizes.
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressSection >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const int section = m_pressSection;
        // Resetting first means each press starts at most one drag.
        m_pressSection = -1;
        auto* drag = new QDrag(this);
        drag->setMimeData(columnMimeData(m_grid, section));
        // The drag shows an image of just the dragged section.
        drag->setPixmap(grab(QRect(sectionViewportPosition(section), 0, sectionSize(section), height())));
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

} // namespace ruvo
