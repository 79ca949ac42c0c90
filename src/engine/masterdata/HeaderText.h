#pragma once

#include <QString>

namespace ruvo {

// A header line placed the way its print style prints it: plain styles
// trimmed, the normal wide styles centred in the whole line, the double-width
// styles cut to half the line and centred in that half.
namespace HeaderText {

QString format(const QString& text, int printStyle, int maxLength);

// The form's header line button number works on: the text box and the
// drop-down list of its print style, both counted from 1 among their kind
// (the first text box holds the record's number; a line's lists come in
// pairs, its print style first).
int lineTextBox(int button);
int styleList(int button);

} // namespace HeaderText

} // namespace ruvo
