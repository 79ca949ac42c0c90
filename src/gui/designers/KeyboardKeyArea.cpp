#include "KeyboardKeyArea.h"

#include "KeyboardKey.h"
#include "base/Twips.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardPayload.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace ruvo {

KeyboardKeyArea::KeyboardKeyArea(KeyboardDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("keyArea"));
    setAcceptDrops(true);
    setMouseTracking(true);
    setAutoFillBackground(true);
    connect(&m_document, &KeyboardDocument::keyChanged, this, [this](int key, int level) {
        if (level == m_level)
            showKey(key);
    });
}

void KeyboardKeyArea::build()
{
    qDeleteAll(m_keys);
    m_keys.clear();
    const double dpi = logicalDpiX();
    const QSize area = m_document.areaSize();
    setFixedSize(Twips(area.width()).toPixels(dpi), Twips(area.height()).toPixels(dpi));
    for (const KeyPlace& place : m_document.places()) {
        auto* key = new KeyboardKey(place.key, this);
        key->setGeometry(Twips::rectToPixels(QRectF(place.twips), dpi));
        key->setMouseTracking(true);
        key->installEventFilter(this);
        connect(key, &KeyboardKey::clearRequested, this,
                [this](int number) { m_document.Clearlabel3(number, m_level); });
        connect(key, &KeyboardKey::assignRequested, this, &KeyboardKeyArea::assignRequested);
        m_keys.insert(place.key, key);
        key->show();
    }
    PaintKeyboard(m_level);
}

void KeyboardKeyArea::PaintKeyboard(int level)
{
    m_level = level;
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it)
        showKey(it.key());
}

void KeyboardKeyArea::showKey(int number)
{
    if (KeyboardKey* key = m_keys.value(number))
        key->showFace(KeyboardFace::of(m_document.assignment(number, m_level), number, m_level));
}

int KeyboardKeyArea::keyAt(const QPoint& position) const
{
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it.value()->geometry().contains(position))
            return it.key();
    }
    return 0;
}

bool KeyboardKeyArea::accepts(const QPoint& position, const QString& payload) const
{
    const int key = keyAt(position);
    return key != 0 && m_document.isEditable(key, m_level) && KeyboardPayload::parse(payload).has_value();
}

void KeyboardKeyArea::dragEnterEvent(QDragEnterEvent* event)
{
    // Any plain text may come in; whether a key takes it shows while moving.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void KeyboardKeyArea::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint position = event->position().toPoint();
    Q_EMIT hovered(keyAt(position));
    if (accepts(position, event->mimeData()->text())) {
        event->setDropAction(Qt::CopyAction);
        event->accept(m_keys.value(keyAt(position))->geometry());
    } else {
        event->ignore();
    }
}

void KeyboardKeyArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    Q_EMIT hovered(0);
    QWidget::dragLeaveEvent(event);
}

void KeyboardKeyArea::dropEvent(QDropEvent* event)
{
    const int key = keyAt(event->position().toPoint());
    if (key != 0 && m_document.drop(key, m_level, event->mimeData()->text())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void KeyboardKeyArea::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT hovered(keyAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void KeyboardKeyArea::leaveEvent(QEvent* event)
{
    Q_EMIT hovered(0);
    QWidget::leaveEvent(event);
}

bool KeyboardKeyArea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (auto* key = qobject_cast<KeyboardKey*>(watched))
            Q_EMIT hovered(key->number());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruvo
