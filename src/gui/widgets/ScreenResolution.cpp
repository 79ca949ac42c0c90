#include "ScreenResolution.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ruvo::ScreenResolution {

namespace {

// What a screen that reports nothing is taken to have.
constexpr double StandardDotsPerInch = 96.0;

} // namespace

double dotsPerInch(const QScreen* screen)
{
    return screen ? screen->logicalDotsPerInch() : StandardDotsPerInch;
}

double dotsPerInch(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    return dotsPerInch(screen ? screen : QGuiApplication::primaryScreen());
}

int pixels(const QWidget* widget, Twips twips)
{
    return twips.toPixels(dotsPerInch(widget));
}

} // namespace ruvo::ScreenResolution
