#pragma once

#include <QImage>
#include <functional>

namespace ruvo {

// Turning pictures into what the printer prints.
namespace LogoConversion {

// The printer's widest picture, in dots.
constexpr int MaxWidth = 832;

// Told the row done and the total of a long conversion; false stops it.
using Progress = std::function<bool(int done, int total)>;

// Sets every pixel the black rule calls black to pure black, over the first
// 832 columns whatever the width; near-white pixels stay as they are. The
// progress runs from 0 to the height + 1. Returns false when stopped (the
// rows done so far are converted).
bool Convert2BW(QImage& image, const Progress& progress = {});

// What the printer will print: black by the rule, everything else white.
QImage printed(const QImage& image);

// How a picture from outside becomes a logo.
struct ImportOptions
{
    int width = 0;       // scale to this width (a multiple of 8), 0 keeps the size
    bool dither = false; // error diffusion on the grey values instead of the black rule
};

// A picture turned into pure black and white as the options ask, with white
// rows at the bottom up to a height in multiples of 8, so that it can be saved.
QImage prepared(const QImage& image, const ImportOptions& options);

// Floyd-Steinberg error diffusion of the grey values to black and white.
QImage dithered(const QImage& image);

// The nearest multiple of 8 from 8 up to 832.
int snappedWidth(int width);

} // namespace LogoConversion

} // namespace ruvo
