#pragma once

#include <QLockFile>
#include <QStringList>

namespace ruvo {

// Who holds a lock file, for a refusal that names them: program, process
// number and computer ("?" each when the file cannot be read).
QStringList lockHolder(const QLockFile& file);

} // namespace ruvo
