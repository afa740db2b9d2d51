// The application shell: starts the program, creates its two windows, runs the event loop and
// ends when the main window has closed.
#pragma once

namespace pramik {

int RunApplication(int argc, char** argv);

}  // namespace pramik
