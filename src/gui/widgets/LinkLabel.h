#pragma once

#include <QLabel>
#include <QUrl>

namespace ruvo {

// A label that opens its target with the desktop's handler when clicked. It
// turns red and underlined under the mouse and blue when the mouse leaves,
// so it reads as a link without a browser's styling.
class LinkLabel : public QLabel
{
    Q_OBJECT

public:
    LinkLabel(const QString& text, const QUrl& target, QWidget* parent = nullptr);

    const QUrl& target() const { return m_target; }
    bool isHovered() const { return m_hovered; }

signals:
    void activated(const QUrl& target);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);
    void open();

    QUrl m_target;
    bool m_hovered = false;
};

} // namespace ruvo
