/*
 * Turns pictures into pure black and white for the printer. prepared is the import path: it scales
 * the picture and pads its height to a multiple of 8 with white rows. It then hands the picture to
 * printed, which applies the black rule, or to dithered, which diffuses the error. Convert2BW
 * applies the black rule in place for a paint run, and snappedWidth rounds a width for the import
 * options.
 */
#include "LogoConversion.h"

#include "printer/LogoBitmap.h"

#include <QPainter>
#include <vector>

namespace ruvo::LogoConversion {

bool Convert2BW(QImage& image, const Progress& progress)
{
    // The loops below read each scanline as QRgb, which only holds for a 32-bit format.
    if (image.format() != QImage::Format_RGB32)
        image = LogoBitmap::editable(image);
    const int h = image.height();
    const int columns = std::min(image.width(), MaxWidth);
    for (int y = 0; y < h; ++y) {
        // The total is h + 1 so that the closing call after the last row marks completion;
        // stopping leaves the earlier rows converted.
        if (progress && !progress(y, h + 1))
            return false;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < columns; ++x) {
            if (LogoBitmap::isBlack(line[x]))
                line[x] = qRgb(0, 0, 0);
        }
    }
    if (progress)
        progress(h + 1, h + 1);
    return true;
}

QImage printed(const QImage& image)
{
    QImage result = LogoBitmap::editable(image);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = LogoBitmap::isBlack(line[x]) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return result;
}

QImage dithered(const QImage& image)
{
    QImage result = LogoBitmap::editable(image);
    const int w = result.width();
    const int h = result.height();
    // Two rows of carried error, one pixel of margin on either side.
    std::vector<int> current(std::size_t(w) + 2, 0);
    std::vector<int> next(std::size_t(w) + 2, 0);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // The row below starts with no carried error; after the swap it becomes the current row.
        std::fill(next.begin(), next.end(), 0);
        for (int x = 0; x < w; ++x) {
            // Grey and error are kept sixteen times larger, so the shares lose little to integer
            // division; current[x + 1] holds the error for pixel x. Example: grey 100 gives 1600,
            // below the threshold 2048, so the pixel turns black and its error 1600 spreads 700 to
            // the right, 300 below left, 500 below and 100 below right.
            const int grey = qGray(line[x]) * 16 + current[std::size_t(x) + 1];
            const bool white = grey >= 128 * 16;
            line[x] = white ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            const int error = grey - (white ? 255 * 16 : 0);
            current[std::size_t(x) + 2] += error * 7 / 16;
            next[std::size_t(x)] += error * 3 / 16;
            next[std::size_t(x) + 1] += error * 5 / 16;
            next[std::size_t(x) + 2] += error / 16;
        }
        std::swap(current, next);
    }
    return result;
}

QImage prepared(const QImage& image, const ImportOptions& options)
{
    QImage source = LogoBitmap::editable(image);
    if (options.width > 0 && !source.isNull() && source.width() != options.width) {
        source = source.scaledToWidth(options.width, Qt::SmoothTransformation);
    }
    if (source.height() % 8 != 0) {
        // Rounds the height up: 13 rows become 16, and the new rows are white.
        QImage padded(source.width(), (source.height() + 7) / 8 * 8, QImage::Format_RGB32);
        padded.fill(Qt::white);
        // The temporary QPainter ends with this statement, so the drawing is finished before
        // padded is copied.
        QPainter(&padded).drawImage(0, 0, source);
        source = padded;
    }
    return options.dither ? dithered(source) : printed(source);
}

int snappedWidth(int width)
{
    // Rounds to the nearest multiple of 8, halves up: 11 gives 8 and 12 gives 16; 3 gives 0 and
    // 900 gives 904, which the clamp turns into 8 and 832.
    const int snapped = (width + 4) / 8 * 8;
    return std::clamp(snapped, 8, MaxWidth);
}

} // namespace ruvo::LogoConversion
