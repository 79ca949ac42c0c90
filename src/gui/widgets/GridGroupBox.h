#pragma once

#include <QFrame>

class QLabel;
class QMimeData;
class QToolButton;

namespace ruvo {

// The box above a grid into which the user drags a column header to group
// the rows by that column. While grouped it holds one button for the group:
// a click turns the groups' order round, a drag back onto the grid ends the
// grouping.
class GridGroupBox : public QFrame
{
    Q_OBJECT

public:
    static const QString GroupMimeType;

    GridGroupBox(quintptr grid, const QString& hint, QWidget* parent = nullptr);

    // Shows the grouping: the column's caption and the groups' order; an
    // empty caption shows the hint.
    void showGroup(const QString& caption, Qt::SortOrder order);
    QToolButton* groupButton() const { return m_button; }
    QLabel* hintLabel() const { return m_hint; }

    // What a drag of the group button carries.
    static QMimeData* groupMimeData(quintptr grid);
    static bool isGroupOf(const QMimeData* data, quintptr grid);

Q_SIGNALS:
    void groupRequested(int column);
    void groupOrderToggled();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    quintptr m_grid;
    QLabel* m_hint;
    QToolButton* m_button;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace ruvo
