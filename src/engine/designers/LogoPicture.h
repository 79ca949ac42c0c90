#pragma once

#include <QByteArray>
#include <QImage>

namespace ruvo {

// A logo's picture twice: the bitmap bytes that are stored (as loaded from a
// bitmap file, or made by this program) and the decoded image that is shown
// and edited. Empty when the logo has none.
struct LogoPicture
{
    QByteArray bitmap;
    QImage image;

    bool isEmpty() const { return image.isNull(); }
    int width() const { return image.isNull() ? 0 : image.width(); }
    int height() const { return image.isNull() ? 0 : image.height(); }

    // A picture made by this program: stored as a 24-bit bitmap, its colours kept.
    static LogoPicture fromImage(const QImage& image);
    // A picture that is pure black and white: stored in one bit a dot.
    static LogoPicture fromMonoImage(const QImage& image);
};

} // namespace ruvo
