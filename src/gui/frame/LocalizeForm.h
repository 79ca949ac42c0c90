#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ruvo {

// Puts a window into the user's language: its caption and the texts and tool
// tips of its controls that hold a text number (a leading number other than
// 0) become the text of that number; anything else stays as it is, so "-"
// or "Grid" remain. Menu entries and toolbar buttons are reached through
// their actions. Run it before the window is filled with data: a text box
// holding "10.0.0.7" would otherwise be taken for text number 10.
void LocalizeForm(QWidget* window, const std::function<QString(int)>& text);

} // namespace ruvo
