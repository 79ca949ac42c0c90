#pragma once

#include "UserMessage.h"

#include <QStringList>

namespace ruvo {

// Opens files, folders and addresses with the desktop's default programs and
// runs programs to their end.
namespace Launcher {

// A local path or an address ("mailto:", "https:"); the outcome is ignored.
void OpenTarget(const QString& target);

// Opens a file with its default program. A missing file or one that no
// program takes is reported through sink; returns whether it was opened.
bool OpenDocument(const QString& file, const MessageSink& sink);

// Starts program with its arguments (never through a shell) and waits for its
// end while the event loop keeps running. Returns the process id, or 0 when
// the program could not be started.
qint64 RunAndWait(const QString& program, const QStringList& arguments);

} // namespace Launcher

} // namespace ruvo
