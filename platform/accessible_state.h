// Tells assistive tools that a field has turned read-only or editable again.
//
// Qt reports the change as an accessibility event, but its AT-SPI bridge forwards only a few
// kinds of state change (checked, active, enabled, focused) and drops this one, so a screen
// reader on Linux would go on believing the field editable. There the same change is also sent
// as AT-SPI's own signal, on the connection to the accessibility bus that the bridge opened.
#pragma once

class QWidget;

namespace pramik {

// After field's read-only state has been set: says which state it is in now (read-only, or
// editable).
void ReportReadOnlyChange(QWidget& field, bool readOnly);

}  // namespace pramik
