#pragma once

#include "designers/KeyboardFace.h"

#include <QLabel>

namespace ruvo {

// One key of the keyboard designer: its two lines on its colour, the
// article's name as tool tip. It takes the focus, so the keys can be used
// without a mouse; its accessible name is what it shows.
class KeyboardKey : public QLabel
{
    Q_OBJECT

public:
    KeyboardKey(int number, QWidget* parent = nullptr);

    int number() const { return m_number; }
    void showFace(const KeyboardFace& face);
    // Draws the key's lines larger or smaller with the key (1: as designed).
    void setScale(double scale);
    const KeyboardFace& face() const { return m_face; }

Q_SIGNALS:
    void clearRequested(int key);
    void assignRequested(int key);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_number;
    KeyboardFace m_face;
};

} // namespace ruvo
