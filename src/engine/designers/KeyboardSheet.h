#pragma once

#include <QRect>
#include <QStringList>

class QPainter;

namespace ruvo {

class KeyboardDocument;

// The key overlay sheet of a keyboard: one page per stored level with every
// key as the designer draws it, its article number, shown key number and
// the article's name, at the keyboard's real size where the page allows.
namespace KeyboardSheet {

// The levels that get a page: those the type has, as far as they are kept.
int pageCount(const KeyboardDocument& document);
// Paints the page of a level into page (device pixels of painter's device).
void paintPage(QPainter& painter, const QRect& page, const KeyboardDocument& document, int level,
               const QString& header);
// Writes every page into a PDF file under its header (one per page);
// false with the reason in error.
bool writePdf(const QString& fileName, const KeyboardDocument& document, const QStringList& headers,
              QString& error);

} // namespace KeyboardSheet

} // namespace ruvo
