#pragma once

#include "base/Twips.h"

class QScreen;
class QWidget;

// The one place that decides how many pixels an inch has on the screen:
// every twips measure of a window goes through here, so a window never
// guesses a resolution of its own.
namespace ruvo::ScreenResolution {

// The screen's logical dots per inch; the standard 96 when there is no screen.
double dotsPerInch(const QScreen* screen);
// Of the screen the widget is shown on, else the primary screen.
double dotsPerInch(const QWidget* widget);

// A length in twips as whole pixels on the widget's screen.
int pixels(const QWidget* widget, Twips twips);

} // namespace ruvo::ScreenResolution
