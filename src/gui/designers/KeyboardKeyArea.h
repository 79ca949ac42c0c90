#pragma once

#include <QHash>
#include <QWidget>

namespace ruvo {

class KeyboardDocument;
class KeyboardKey;

// The keys of a keyboard at their places, for one level at a time. Takes
// plain-text drops on its keys, from this window or any other.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showKey(int number);
    bool accepts(const QPoint& position, const QString& payload) const;

    KeyboardDocument& m_document;
    QHash<int, KeyboardKey*> m_keys;
    int m_level = 1;
};

} // namespace ruvo
