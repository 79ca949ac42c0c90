#pragma once

#include <QHeaderView>
#include <QMimeData>

namespace ruvo {

// The column header of a grid: a click sorts, a drag carries the column to
// the group-by box.
class GridHeader : public QHeaderView
{
    Q_OBJECT

public:
    static const QString ColumnMimeType;

    GridHeader(quintptr grid, QWidget* parent = nullptr);

    // The width the caption of section needs.
    int captionWidth(int section) const { return sectionSizeFromContents(section).width(); }

    // What a drag of column section carries; grid tells the grids apart.
    static QMimeData* columnMimeData(quintptr grid, int section);
    // The column a drag carries when it comes from grid, else -1.
    static int columnOf(const QMimeData* data, quintptr grid);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    quintptr m_grid;
    QPoint m_pressPos;
    int m_pressSection = -1;
};

} // namespace ruvo
