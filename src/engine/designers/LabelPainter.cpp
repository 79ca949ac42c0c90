/*
 * Draws a label format with QPainter in twips, reading field values, samples and logos through the
 * document and sizes through LabelGeometry. elementOf gives each printed field's rectangle and
 * stackingOrder the drawing order; paint and fieldAt both use these two, so what a press hits
 * matches what is drawn. Decoded logo pictures are cached in m_pictures until clearPictures.
 */
#include "LabelPainter.h"

#include "CharacterSets.h"
#include "LabelDocument.h"
#include "LabelGeometry.h"

#include <QFontMetricsF>
#include <QPainter>

namespace ruvo {

namespace {

constexpr int PlaceholderDots = 32; // a logo without a picture
constexpr int BarcodeModules = 95;  // the bars and gaps of an EAN-13

// Draws in a box of the unturned element's size centred on the element,
// turned clockwise by the field's rotation.
class TurnedBox
{
public:
    // Turns 1 and 3 hold swapped extents, so the box gets back the unturned width and height;
    // content drawn into box() while this object lives runs along the writing, and the destructor
    // restores the painter.
    TurnedBox(QPainter& painter, const QRect& element, int rotation) : m_painter(painter)
    {
        const bool across = rotation == 1 || rotation == 3;
        const QSizeF size = across ? QSizeF(element.height(), element.width()) : QSizeF(element.size());
        m_painter.save();
        m_painter.translate(QRectF(element).center());
        m_painter.rotate(90.0 * rotation);
        m_box = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    ~TurnedBox() { m_painter.restore(); }
    const QRectF& box() const { return m_box; }

private:
    QPainter& m_painter;
    QRectF m_box;
};

} // namespace

LabelPainter::LabelPainter(const LabelDocument& document) : m_document(document) {}

QRect LabelPainter::frame() const
{
    const int s = m_document.scale();
    return {0, 0, s * m_document.header().width.value(), s * m_document.header().height.value()};
}

QRect LabelPainter::elementOf(int number) const
{
    const LabelField& field = m_document.field(number);
    const LabelFieldKind kind = m_document.kind(number);
    const int s = m_document.scale();
    QSize logoSize;
    if (kind == LabelFieldKind::Logo) {
        const LabelLogo* logo = field.parameter ? m_document.catalogue().logo(*field.parameter) : nullptr;
        // The catalogue's size counts only when the logo has a picture that decodes; otherwise a
        // 32-dot square, 320 twips at scale 10.
        logoSize = logo && !logo->size.isEmpty() && picture(logo->number)
                       ? logo->size
                       : QSize(PlaceholderDots, PlaceholderDots);
    }
    return LabelGeometry::element(kind, field, m_document.sample(number), s, logoSize);
}

QList<int> LabelPainter::stackingOrder() const
{
    QList<int> logos;
    QList<int> others;
    for (int number : m_document.printedFields())
        (m_document.kind(number) == LabelFieldKind::Logo ? logos : others) << number;
    // Logos first puts them beneath everything else, and fieldAt, searching from the top, reaches
    // them last among equal sizes.
    return logos + others;
}

int LabelPainter::fieldAt(const QPoint& point) const
{
    QList<LabelGeometry::Placed> placed;
    for (int number : stackingOrder())
        placed.append({number, elementOf(number)});
    // Thin lines are hard to hit: a few dots around them count.
    return LabelGeometry::fieldAt(placed, point, 2 * m_document.scale());
}

void LabelPainter::paint(QPainter& painter, int selected) const
{
    const QRect label = frame();
    // The save and restore keep the border's pen and brush from reaching the fields; a cosmetic
    // pen stays one pixel wide at any scale.
    painter.save();
    painter.fillRect(label, Qt::white);
    QPen border(Qt::black);
    border.setCosmetic(true);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(label);
    painter.restore();
    for (int number : stackingOrder())
        paintField(painter, number, number == selected ? QColor(Qt::red) : QColor(Qt::black));
}

void LabelPainter::paintField(QPainter& painter, int number, const QColor& colour) const
{
    const QRect rect = elementOf(number);
    const LabelField& field = m_document.field(number);
    const int s = m_document.scale();
    switch (m_document.kind(number)) {
    case LabelFieldKind::Text:
        paintText(painter, number, rect, colour);
        break;
    case LabelFieldKind::Barcode:
        paintBarcode(painter, number, rect, colour);
        break;
    case LabelFieldKind::Logo:
        paintLogo(painter, number, rect, colour);
        break;
    case LabelFieldKind::Line:
        // A line of zero length or thickness has an empty rectangle that fillRect would not show,
        // so a dashed stroke at least 8 dots long marks it.
        if (rect.isEmpty()) {
            QPen pen(colour, 0, Qt::DashLine);
            painter.setPen(pen);
            painter.drawLine(rect.topLeft(), rect.topLeft() + QPoint(std::max(rect.width(), s * 8), 0));
        } else {
            painter.fillRect(rect, colour);
        }
        break;
    case LabelFieldKind::Box: {
        // A box thickness of 0 still draws one dot.
        const int thickness = std::max(1, field.f11) * s;
        QPen pen(colour, thickness);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The frame lies inside the box.
        const double inset = thickness / 2.0;
        painter.drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
        break;
    }
    }
}

void LabelPainter::paintText(QPainter& painter, int number, const QRect& rect, const QColor& colour) const
{
    const LabelField& field = m_document.field(number);
    const QString sample = m_document.sample(number);
    // Such a text still has an element (at least 10 dots along, 230 twips across), so it stays
    // selectable though nothing is drawn.
    if (!field.parameter || sample.isEmpty())
        return;
    const int s = m_document.scale();
    const QSize cell = CharacterSets::cell(*field.parameter);
    if (cell.isEmpty())
        return;
    TurnedBox turned(painter, rect, field.rotation);
    // Each character fills its cell, as the printer's fixed-width sets do.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, s * cell.height()));
    const QFontMetricsF metrics(font);
    const double height = metrics.ascent() + metrics.descent();
    const double advance = metrics.horizontalAdvance(sample);
    if (advance <= 0 || height <= 0)
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.translate(turned.box().topLeft());
    // Stretches the font's own shape so the sample spans one cell per character across and one
    // cell down: four characters in a 12-dot cell at scale 10 span 480 twips.
    painter.scale(double(s * cell.width()) * sample.size() / advance, double(s * cell.height()) / height);
    painter.drawText(QPointF(0, metrics.ascent()), sample);
    painter.restore();
}

void LabelPainter::paintBarcode(QPainter& painter, int number, const QRect& rect, const QColor& colour) const
{
    const LabelField& field = m_document.field(number);
    TurnedBox turned(painter, rect, field.rotation);
    const QRectF box = turned.box();
    const QString sample = m_document.sample(number);
    // The element's width is split into 95 equal modules.
    const double module = box.width() / BarcodeModules;
    // A pattern that follows the sample's digits: enough to see where the
    // code lies and which way it runs, not a code a scanner reads.
    for (int i = 0; i < BarcodeModules; ++i) {
        const int digit = sample.isEmpty() ? i : sample.at(i % sample.size()).unicode();
        // The first three, last three and middle three modules alternate on and off like EAN guard
        // bars; the rest follow bit i % 4 of the sample character's code.
        const bool guard = i < 3 || i > BarcodeModules - 4 || (i >= 46 && i <= 48);
        if (guard ? i % 2 == 0 : ((digit >> (i % 4)) & 1) != 0)
            painter.fillRect(QRectF(box.left() + i * module, box.top(), module, box.height()), colour);
    }
}

void LabelPainter::paintLogo(QPainter& painter, int number, const QRect& rect, const QColor& colour) const
{
    const LabelField& field = m_document.field(number);
    const QImage* image = field.parameter ? picture(*field.parameter) : nullptr;
    const LabelLogo* logo = field.parameter ? m_document.catalogue().logo(*field.parameter) : nullptr;
    // drawImage scales the picture into the element, which is the catalogue's size when a picture
    // exists.
    if (image && logo && !logo->size.isEmpty()) {
        painter.drawImage(rect, *image);
        // The picture is not recoloured, so a selected logo gets an outline in the selection
        // colour instead.
        if (colour != QColor(Qt::black)) {
            QPen pen(colour, 0);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect);
        }
        return;
    }
    // A logo without a picture shows as a dashed square with "Logo" at a third of its height.
    QPen pen(colour, 0, Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(std::max(1, rect.height() / 3));
    painter.setFont(font);
    painter.drawText(rect, Qt::AlignCenter, QStringLiteral("Logo"));
}

const QImage* LabelPainter::picture(int logo) const
{
    // A missing or undecodable picture is cached as a null image too, so it is not decoded again
    // until clearPictures.
    auto it = m_pictures.find(logo);
    if (it == m_pictures.end()) {
        const LabelLogo* row = m_document.catalogue().logo(logo);
        QImage image;
        if (row && !row->picture.isEmpty())
            image.loadFromData(row->picture);
        it = m_pictures.insert(logo, image);
    }
    return it->isNull() ? nullptr : &*it;
}

} // namespace ruvo
