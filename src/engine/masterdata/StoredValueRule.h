#pragma once

#include "FieldInfo.h"
#include "base/LocaleSeparators.h"

#include <QVariant>

namespace ruvo {

// Whether a stored value is one the record editor could have stored in the
// field: the value, shown as the editor shows it, is taken by the field's
// control (a text box's keys and length, a list's entries, a check box's two
// states). Fields the editor does not edit, and empty values, keep no rule.
namespace StoredValueRule {

bool fits(const FieldInfo& field, const QVariant& stored, const LocaleSeparators& separators = {});

} // namespace StoredValueRule

} // namespace ruvo
