#pragma once

#include "base/UserMessage.h"

class QWidget;

namespace ruvo {

// Shows engine messages as message boxes over parent.
MessageSink messageBoxSink(QWidget* parent);

} // namespace ruvo
