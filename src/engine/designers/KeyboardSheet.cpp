/*
 * Draws the key overlay sheet. paintPage lays out a header and every key of one level at a common
 * scale, mapping the document's twip places to device pixels through scaled. drawName fits each
 * name into its key. writePdf runs paintPage once per level into a PDF written through a save
 * file.
 */
#include "KeyboardSheet.h"

#include "KeyboardDocument.h"
#include "KeyboardFace.h"
#include "base/Twips.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>

namespace ruvo {

namespace {

QRectF scaled(const QRect& twips, double factor, const QPointF& origin)
{
    return {origin.x() + twips.x() * factor, origin.y() + twips.y() * factor, twips.width() * factor,
            twips.height() * factor};
}

// Draws a name into a key: smaller until it fits on its lines, and cut
// short with "..." when even the smallest size does not.
void drawName(QPainter& painter, const QRectF& rect, const QString& name, QFont font)
{
    constexpr double Smallest = 4.5;
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // Goes down half a point per step: from 7 points it tries 7, 6.5 and so on to 4.5, six sizes
    // in all. A font that starts below 4.5 is not tried at all.
    for (double size = font.pointSizeF(); size >= Smallest; size -= 0.5) {
        font.setPointSizeF(size);
        const QFontMetricsF metrics(font, painter.device());
        const QRectF needed = metrics.boundingRect(rect, flags, name);
        if (needed.width() <= rect.width() && needed.height() <= rect.height()) {
            painter.setFont(font);
            painter.drawText(rect, flags, name);
            return;
        }
    }
    // Here the font holds the last size tried, or its own size when none was tried. The name then
    // goes on one line, cut at the key's width.
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(rect, Qt::AlignCenter, metrics.elidedText(name, Qt::ElideRight, rect.width()));
}

} // namespace

int KeyboardSheet::pageCount(const KeyboardDocument& document)
{
    return std::min(document.type().layers, int(KeyboardDocument::StoredLevels));
}

void KeyboardSheet::paintPage(QPainter& painter, const QRect& page, const KeyboardDocument& document,
                              int level, const QString& header)
{
    // Saved here and restored at the end, so the caller's pen, brush and font come back.
    painter.save();
    QFont headerFont(QStringLiteral("Arial"));
    headerFont.setPointSizeF(12);
    headerFont.setBold(true);
    painter.setFont(headerFont);
    // Two lines of the header font are kept free above the keys.
    const int headerHeight = QFontMetrics(headerFont, painter.device()).height() * 2;
    painter.drawText(QRect(page.left(), page.top(), page.width(), headerHeight), Qt::AlignLeft | Qt::AlignTop,
                     header);

    // Real size when it fits: an overlay cut from the sheet fits the keys.
    const QSize area = document.areaSize();
    const double dpi = painter.device()->logicalDpiX();
    const double real = dpi / Twips::PerInch;
    // The smaller of the two page-to-area ratios keeps the whole area on the page. max(1, ...)
    // keeps an empty area from dividing by zero.
    const double fit = std::min(double(page.width()) / std::max(1, area.width()),
                                double(page.height() - headerHeight) / std::max(1, area.height()));
    // Never bigger than real size: a page that holds the whole area gets real, a smaller page gets
    // fit.
    const double factor = std::min(real, fit);
    const QPointF origin(page.left(), page.top() + headerHeight);

    QFont keyFont(QStringLiteral("Arial"));
    // 7 points at real size, shrunk with the scale and held between 3 and 7. At half the real size
    // the keys get 3.5 points.
    keyFont.setPointSizeF(std::clamp(7.0 * factor / real, 3.0, 7.0));
    QFont numberFont = keyFont;
    numberFont.setBold(true);
    QPen border(Qt::black);
    // At least one pixel, otherwise dpi / 150, which is 8 pixels at 1200 dpi.
    border.setWidthF(std::max(1.0, dpi / 150));
    for (const KeyPlace& place : document.places()) {
        const KeyboardAssignment assignment = document.assignment(place.key, level);
        const KeyboardFace face = KeyboardFace::of(assignment, place.key, level);
        const QRectF rect = scaled(place.twips, factor, origin);
        painter.setPen(border);
        painter.setBrush(face.colour);
        painter.drawRect(rect);
        const double pad = rect.height() / 12;
        const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);
        // The key's top third carries the shown number in bold at the left and line1 at the right.
        // The two thirds below hold the name.
        const double third = inner.height() / 3;
        painter.setFont(numberFont);
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), third),
                         Qt::AlignLeft | Qt::AlignVCenter, face.line2);
        painter.setFont(keyFont);
        painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), third),
                         Qt::AlignRight | Qt::AlignVCenter, face.line1);
        // An unassigned key with no number gets no name, even if it carries text.
        const QString name =
            assignment.kind == KeyboardAssignment::Kind::None && assignment.numberValue() == 0
                ? QString()
                : assignment.text;
        drawName(painter, QRectF(inner.left(), inner.top() + third, inner.width(), 2 * third), name, keyFont);
    }
    painter.restore();
}

bool KeyboardSheet::writePdf(const QString& fileName, const KeyboardDocument& document,
                             const QStringList& headers, QString& error)
{
    // Written beside the target and renamed when complete, so a failed
    // export never leaves half a file under the chosen name.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    {
        // The writer and painter live in this block, so both are closed and the PDF finished
        // before commit renames the file. An early return leaves the file uncommitted, and nothing
        // lands under fileName.
        QPdfWriter pdf(&file);
        pdf.setTitle(headers.value(0));
        pdf.setCreator(QStringLiteral("RUVO"));
        pdf.setPageOrientation(document.areaSize().width() > document.areaSize().height()
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
        pdf.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
        QPainter painter(&pdf);
        if (!painter.isActive()) {
            error = QFileInfo(fileName).fileName();
            return false;
        }
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        for (int level = 1; level <= pageCount(document); ++level) {
            if (level > 1)
                pdf.newPage();
            // Each page is painted from (0, 0) with the paint rect's size. A missing header gives
            // an empty one.
            paintPage(painter, QRect(QPoint(0, 0), page.size()), document, level, headers.value(level - 1));
        }
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace ruvo
