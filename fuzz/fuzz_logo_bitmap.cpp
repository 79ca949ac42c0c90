// Picture files from outside as the logo editor reads them: any bytes go
// through the bitmap header check and Qt's readers; a picture that is taken
// is converted by the black rule and written as a 1-bit bitmap, which must
// read back at the same size.
#include "printer/LogoBitmap.h"
#include "designers/LogoConversion.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

using namespace ruvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_logo_bitmap";
    static char* argv[] = {name, nullptr};
    static const bool started = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
        return true;
    }();
    Q_UNUSED(started);

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    LogoBitmap::checkBmp(bytes);
    QImage image;
    // Every second input is scaled on reading, as the import does.
    const int width = size % 2 == 0 ? 0 : 64;
    if (LogoBitmap::read(bytes, image, width) != LogoBitmap::Fault::None)
        return 0;
    if (image.isNull() || image.width() > LogoBitmap::MaxSide || image.height() > LogoBitmap::MaxSide)
        std::abort();
    LogoConversion::Convert2BW(image);
    const QByteArray mono = LogoBitmap::toMonoBmp(image);
    QImage back;
    if (LogoBitmap::read(mono, back) != LogoBitmap::Fault::None || back.size() != image.size())
        std::abort();
    return 0;
}
