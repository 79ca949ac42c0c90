#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRect>

class QPainter;

namespace ruvo {

class LabelDocument;

// Draws a label format as the preview and the test print show it: the white
// label with its border, logos below, texts, barcodes, lines and boxes
// above, the selected field in red. Coordinates are twips from the label's
// top left corner at the document's scale; the caller's transform decides
// how large that is on screen or paper.
class LabelPainter
{
public:
    explicit LabelPainter(const LabelDocument& document);

    void paint(QPainter& painter, int selected = 0) const;
    // One field's element, as paint draws it.
    void paintField(QPainter& painter, int number, const QColor& colour) const;

    // The rectangle a printed field takes (twips); a logo without a picture
    // still takes a small square, so it can be seen and moved.
    QRect elementOf(int number) const;
    // The label itself in twips.
    QRect frame() const;
    // Printed fields from the bottom up: logos first, then the others.
    QList<int> stackingOrder() const;
    // The printed field a press at a point (twips) takes, or 0: the smallest
    // one there, of equal ones the topmost.
    int fieldAt(const QPoint& point) const;

    // Forget decoded logo pictures (after the logos changed).
    void clearPictures() const { m_pictures.clear(); }

private:
    void paintText(QPainter& painter, int number, const QRect& rect, const QColor& colour) const;
    void paintBarcode(QPainter& painter, int number, const QRect& rect, const QColor& colour) const;
    void paintLogo(QPainter& painter, int number, const QRect& rect, const QColor& colour) const;
    const QImage* picture(int logo) const;

    const LabelDocument& m_document;
    mutable QHash<int, QImage> m_pictures;
};

} // namespace ruvo
