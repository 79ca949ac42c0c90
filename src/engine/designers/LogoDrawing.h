#pragma once

#include <QImage>

namespace ruvo {

// The pixel operations of the built-in editor, on 32-bit pictures. Lines are
// drawn dot by dot without smoothing: a logo is one bit a dot.
namespace LogoDrawing {

// A line from a to b in squares of size dots (1 for the pencil).
void drawLine(QImage& image, QPoint a, QPoint b, QRgb colour, int size = 1);

// The outline of the rectangle spanned by two corners.
void drawRectangle(QImage& image, QPoint a, QPoint b, QRgb colour);

// Fills the area of pixels of the colour at start that touch it side by side.
void floodFill(QImage& image, QPoint start, QRgb colour);

// What prints black becomes white and the rest black.
void invert(QImage& image);

// The picture on a white canvas of the new size, kept at the top left.
QImage resized(const QImage& image, QSize size);

} // namespace LogoDrawing

} // namespace ruvo
