#pragma once

#include "LogoBitmap.h"

#include <QByteArray>

namespace ruvo {

// Whether a JPEG or GIF file reaches its end. Their readers show whatever
// arrived of a cut file without an error, grey or empty below the cut, so
// the file's own structure is walked to its end marker instead.
namespace PictureEnd {

// Truncated when a JPEG lacks its end-of-image marker or a GIF its trailer
// (or a block runs past the end of the bytes); Damaged when a GIF holds a
// block of no known kind. Other formats pass: their readers report a cut.
LogoBitmap::Fault check(const QByteArray& bytes);

bool isJpeg(const QByteArray& bytes);
bool isGif(const QByteArray& bytes);

} // namespace PictureEnd

} // namespace ruvo
