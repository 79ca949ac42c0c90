/*
 * A boxed caption label of fixed height: 400 twips converted to pixels for this widget, in bold
 * 12-point Tahoma, with the palette's dark colour as background and its base colour as text.
 */
#include "BandLabel.h"

#include "ScreenResolution.h"
#include "base/Twips.h"

namespace ruvo {

namespace {
constexpr int BandHeight = 400; // twips
}

BandLabel::BandLabel(QWidget* parent) : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setFixedHeight(ScreenResolution::pixels(this, Twips(BandHeight)));
    setAutoFillBackground(true);
    QFont bandFont(QStringLiteral("Tahoma"), 12);
    bandFont.setBold(true);
    setFont(bandFont);
    QPalette bandPalette = palette();
    bandPalette.setColor(QPalette::Window, palette().color(QPalette::Dark));
    bandPalette.setColor(QPalette::WindowText, palette().color(QPalette::Base));
    setPalette(bandPalette);
}

} // namespace ruvo
