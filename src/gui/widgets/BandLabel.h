#pragma once

#include <QLabel>

namespace ruvo {

// The dark band above a view's content that says what the view shows.
class BandLabel : public QLabel
{
    Q_OBJECT

public:
    explicit BandLabel(QWidget* parent = nullptr);
};

} // namespace ruvo
