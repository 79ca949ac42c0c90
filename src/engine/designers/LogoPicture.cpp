/*
 * Both factories first flatten the image with LogoBitmap::editable, so the stored bitmap bytes and
 * the kept image come from the same pixels.
 */
#include "LogoPicture.h"

#include "printer/LogoBitmap.h"

namespace ruvo {

LogoPicture LogoPicture::fromImage(const QImage& image)
{
    const QImage flat = LogoBitmap::editable(image);
    return {LogoBitmap::toBmp(flat), flat};
}

LogoPicture LogoPicture::fromMonoImage(const QImage& image)
{
    const QImage flat = LogoBitmap::editable(image);
    return {LogoBitmap::toMonoBmp(flat), flat};
}

} // namespace ruvo
