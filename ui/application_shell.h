// The application shell: starts the program, creates its windows, runs the event loop.
#pragma once

namespace pramik {

int RunApplication(int argc, char** argv);

}  // namespace pramik
