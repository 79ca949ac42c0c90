/*
 * Lays out one KeyboardKey for each place the document lists in twips, scales them together to the
 * widget's size and paints their faces for the level in m_level. Drops and right-clicks go to the
 * document for that level, and key changes the document reports repaint only keys of the level on
 * show. hovered reports the key under the pointer or a drag, with 0 for none.
 */
#include "KeyboardKeyArea.h"

#include "KeyboardKey.h"
#include "base/Twips.h"
#include "designers/KeyboardDocument.h"
#include "designers/KeyboardPayload.h"
#include "gui/widgets/ScreenResolution.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <algorithm>
#include <cmath>

namespace ruvo {

namespace {

// Beyond this a keyboard of few keys would show lines larger than anyone
// needs; it stands in the middle at this size instead.
constexpr double LargestScale = 4.0;

} // namespace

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

// Old keys are deleted and new ones are created for every place. The frame is the union of the
// places, with the same margin added at right and bottom: a union at (100,200) of 1000 by 500
// twips becomes a frame of 1200 by 900.
void KeyboardKeyArea::build()
{
    qDeleteAll(m_keys);
    m_keys.clear();
    QRect keys;
    for (const KeyPlace& place : m_document.places()) {
        keys = keys.united(place.twips);
        auto* key = new KeyboardKey(place.key, this);
        key->setMouseTracking(true);
        key->installEventFilter(this);
        connect(key, &KeyboardKey::clearRequested, this,
                [this](int number) { m_document.Clearlabel3(number, m_level); });
        connect(key, &KeyboardKey::assignRequested, this, &KeyboardKeyArea::assignRequested);
        m_keys.insert(place.key, key);
        key->show();
    }
    // The margin before the first key goes after the last one as well, so
    // the keys stand in the middle.
    m_frame = keys.isEmpty() ? QRect(QPoint(0, 0), m_document.areaSize())
                             : keys.adjusted(-keys.left(), -keys.top(), keys.left(), keys.top());
    // The minimum size is the designed pixel size, so the scroll area shows scroll bars instead of
    // squeezing the keys below scale 1.
    setMinimumSize(Twips::rectToPixels(QRectF(m_frame), ScreenResolution::dotsPerInch(this)).size());
    placeKeys();
    PaintKeyboard(m_level);
}

void KeyboardKeyArea::placeKeys()
{
    if (m_frame.isEmpty())
        return;
    const QSize designed = Twips::rectToPixels(QRectF(m_frame), ScreenResolution::dotsPerInch(this)).size();
    // The scale is the smaller of the two size ratios, clamped to 1 to 4; a designed size of 800
    // by 600 pixels in a 1200 by 1200 area gives 1.5.
    m_scale = std::clamp(std::min(double(width()) / designed.width(), double(height()) / designed.height()),
                         1.0, LargestScale);
    const double pixelsPerTwip = ScreenResolution::dotsPerInch(this) * m_scale / Twips::PerInch;
    // The origin centres the scaled frame, and at() never lets it go below 0, so a smaller area
    // keeps the keys starting at the left and top.
    const QPointF origin((width() - designed.width() * m_scale) / 2,
                         (height() - designed.height() * m_scale) / 2);
    // Each edge is rounded on its own, so neighbouring keys keep even gaps.
    const auto at = [&](double x, double y) {
        return QPoint(int(std::lround(std::max(0.0, origin.x()) + (x - m_frame.left()) * pixelsPerTwip)),
                      int(std::lround(std::max(0.0, origin.y()) + (y - m_frame.top()) * pixelsPerTwip)));
    };
    for (const KeyPlace& place : m_document.places()) {
        KeyboardKey* key = m_keys.value(place.key);
        if (!key)
            continue;
        const QRect& t = place.twips;
        const QPoint topLeft = at(t.left(), t.top());
        // The width and height come from the rounded far edge, so a key ends exactly where the
        // rounding puts its neighbour.
        const QPoint end = at(t.left() + t.width(), t.top() + t.height());
        key->setGeometry(QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())));
        key->setScale(m_scale);
    }
}

void KeyboardKeyArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeKeys();
}

// Sets the level first, because showKey reads m_level for every key.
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
    // Returns the first key whose geometry contains the point, or 0 when the point is on no key.
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it.value()->geometry().contains(position))
            return it.key();
    }
    return 0;
}

bool KeyboardKeyArea::accepts(const QPoint& position, const QString& payload) const
{
    const int key = keyAt(position);
    // A drag is taken only over a key that is editable on this level and only when the text parses
    // as a payload.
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
        // Accepting with the key's rectangle lets Qt keep the answer while the drag moves inside
        // that key.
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
    // The document makes the final check at the drop; a drop on no key or a refused one is
    // ignored.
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
    // The pointer over a key reaches the key rather than the area, so the filter reports that
    // key's number; the event is still passed on.
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (auto* key = qobject_cast<KeyboardKey*>(watched))
            Q_EMIT hovered(key->number());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ruvo
