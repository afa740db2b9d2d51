// Printing from the main window: the printed page the program describes once, laid out on a Qt
// printer, top to bottom: the title, the picture at its laid-out size on paper drawn at the
// print's ratio (stored whole, never recompressed), the description of its lines and crossings,
// and the table of values, its rows going on over as many pages as they need.
#pragma once

class QPrinter;

namespace pramik {

struct PrintedPage;

// False when the printer could not be started.
[[nodiscard]] bool PrintPage(const PrintedPage& page, QPrinter& printer);

}  // namespace pramik
