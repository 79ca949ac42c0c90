#pragma once

#include <QWidget>

namespace ruvo {

// The window that shows while the editor starts: the program's picture and
// its caption, centred and a little above the middle of the screen.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(const QString& caption, QWidget* parent = nullptr);
};

} // namespace ruvo
