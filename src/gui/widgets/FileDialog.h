#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ruvo {

// The file dialogs a view asks, kept by the view as a Chooser so a test can
// answer in their place. proposed is the file offered (its folder is where
// the dialog starts); the answer is the chosen file, "" when cancelled.
class FileDialog
{
public:
    using Chooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposed,
                                          const QString& filter)>;

    static QString save(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter);
    static QString open(QWidget* parent, const QString& title, const QString& proposed,
                        const QString& filter);
};

} // namespace ruvo
