/*
 * Pixel operations of the logo editor, all writing QRgb values straight into scanlines and so
 * needing a 32-bit image. drawLine stamps a square dot at each Bresenham step, and drawRectangle
 * joins four such lines. floodFill repaints a 4-connected area, and invert applies the black rule
 * in reverse. resized puts the picture on a new white canvas.
 */
#include "LogoDrawing.h"

#include "printer/LogoBitmap.h"

#include <QPainter>
#include <vector>

namespace ruvo::LogoDrawing {

namespace {

void dot(QImage& image, int x, int y, QRgb colour, int size)
{
    // The square is centred: size 3 covers -1 to 1 and size 2 covers -1 to 0; dots off the image
    // are dropped, and size 0 draws nothing.
    const int from = -(size / 2);
    for (int dy = from; dy < from + size; ++dy) {
        for (int dx = from; dx < from + size; ++dx) {
            const int px = x + dx;
            const int py = y + dy;
            if (px >= 0 && py >= 0 && px < image.width() && py < image.height())
                reinterpret_cast<QRgb*>(image.scanLine(py))[px] = colour;
        }
    }
}

} // namespace

void drawLine(QImage& image, QPoint a, QPoint b, QRgb colour, int size)
{
    // Bresenham: every step moves one dot along the longer axis.
    int x = a.x();
    int y = a.y();
    const int dx = std::abs(b.x() - x);
    const int dy = -std::abs(b.y() - y);
    const int sx = x < b.x() ? 1 : -1;
    const int sy = y < b.y() ? 1 : -1;
    int error = dx + dy;
    while (true) {
        dot(image, x, y, colour, size);
        if (x == b.x() && y == b.y())
            return;
        // Example from (0,0) to (3,1): dx 3, dy -1, error 2; the steps visit (1,0), (2,1) and
        // (3,1).
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void drawRectangle(QImage& image, QPoint a, QPoint b, QRgb colour)
{
    const QPoint c(b.x(), a.y());
    const QPoint d(a.x(), b.y());
    drawLine(image, a, c, colour);
    drawLine(image, c, b, colour);
    drawLine(image, b, d, colour);
    drawLine(image, d, a, colour);
}

void floodFill(QImage& image, QPoint start, QRgb colour)
{
    if (!image.rect().contains(start))
        return;
    const auto at = [&image](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(image.scanLine(y))[x]; };
    const QRgb target = at(start.x(), start.y());
    // Without this the loop would never end, as filled pixels would still match the target.
    if (target == colour)
        return;
    // Scanlines from a stack of seeds: no recursion, so a large area cannot
    // exhaust the call stack.
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        const int y = seed.y();
        // A seed may already have been filled by another run, so it is checked again.
        if (at(seed.x(), y) != target)
            continue;
        int left = seed.x();
        while (left > 0 && at(left - 1, y) == target)
            --left;
        int right = seed.x();
        while (right + 1 < image.width() && at(right + 1, y) == target)
            ++right;
        for (int x = left; x <= right; ++x) {
            at(x, y) = colour;
            for (int ny : {y - 1, y + 1}) {
                // Only the first pixel of each run above or below is pushed, giving one seed per
                // run instead of one per pixel.
                if (ny >= 0 && ny < image.height() && at(x, ny) == target &&
                    (x == left || at(x - 1, ny) != target))
                    seeds.push_back(QPoint(x, ny));
            }
        }
    }
}

void invert(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = LogoBitmap::isBlack(line[x]) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    }
}

QImage resized(const QImage& image, QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    // A larger size leaves white to the right and below; a smaller one crops.
    QPainter(&canvas).drawImage(0, 0, image);
    return canvas;
}

} // namespace ruvo::LogoDrawing
