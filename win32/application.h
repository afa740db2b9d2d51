// The application shell on Windows: makes the two windows, runs the message loop and ends the
// program when the main window closes.
#pragma once

namespace pramik {

// Runs the program; its exit code.
int RunApplication(int showCommand);

}  // namespace pramik
