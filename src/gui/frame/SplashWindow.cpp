/*
 * Builds a frameless splash window and places it on the primary screen. The window stacks the
 * program icon, the caption in a larger bold font and a version line. All the work happens in the
 * constructor, and the size is fixed from the three labels before the position is worked out from
 * it.
 */
#include "SplashWindow.h"

#include "base/Twips.h"
#include "base/Version.h"
#include "gui/widgets/Icons.h"
#include "gui/widgets/ScreenResolution.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace ruvo {

SplashWindow::SplashWindow(const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(caption);
    setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setAccessibleName(caption);
    picture->setPixmap(programIcon().pixmap(128, 128));
    picture->setAlignment(Qt::AlignHCenter);
    auto* title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("caption"));
    title->setAccessibleName(caption);
    title->setAlignment(Qt::AlignHCenter);
    QFont font = title->font();
    // Scales the inherited size by 1.6, so a 9-point default font becomes 14.4 points.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    title->setFont(font);
    auto* version = new QLabel(QStringLiteral("RUVO %1").arg(QLatin1String(VersionText)), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAccessibleName(version->text());
    version->setAlignment(Qt::AlignHCenter);
    layout->addWidget(picture);
    layout->addWidget(title);
    layout->addWidget(version);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("ruvo--SplashWindow { border: 1px solid palette(mid); }"));
    // The move below uses width() and height(), so the size must be settled first. Without this
    // the centring would use the widget's default size.
    adjustSize();

    // Centred across, 1500 twips above the middle.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A twip is 1/1440 inch, so at 96 dpi the 1500 twips come to 100 pixels above the middle.
        const int lift = Twips(1500).toPixels(ScreenResolution::dotsPerInch(screen));
        // With no primary screen the window keeps whatever position Qt gives it.
        move(area.center().x() - width() / 2, area.center().y() - height() / 2 - lift);
    }
}

} // namespace ruvo
