#pragma once

#include <QHash>
#include <QWidget>

namespace ruvo {

class KeyboardDocument;
class KeyboardKey;

// The keys of a keyboard at their places, for one level at a time. Takes
// plain-text drops on its keys, from this window or any other. The keys
// grow with the area, keeping their shape, and stand in its middle; below
// their designed size the area scrolls instead.
class KeyboardKeyArea : public QWidget
{
    Q_OBJECT

public:
    KeyboardKeyArea(KeyboardDocument& document, QWidget* parent = nullptr);

    // Places the keys of the document's type (after loading).
    void build();
    // PaintKeyboard: shows the keys of a level.
    void PaintKeyboard(int level);
    int level() const { return m_level; }
    KeyboardKey* key(int number) const { return m_keys.value(number); }
    // The key at a position of this widget; 0 over the background.
    int keyAt(const QPoint& position) const;
    // How many times their designed size the keys are drawn.
    double scale() const { return m_scale; }

Q_SIGNALS:
    // The pointer is over a key (0: over the background).
    void hovered(int key);
    void assignRequested(int key);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showKey(int number);
    void placeKeys();
    bool accepts(const QPoint& position, const QString& payload) const;

    KeyboardDocument& m_document;
    QHash<int, KeyboardKey*> m_keys;
    int m_level = 1;
    QRect m_frame; // twips: the keys and an even margin around them
    double m_scale = 1.0;
};

} // namespace ruvo
