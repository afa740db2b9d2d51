// pramik-plot's command line and messages as UTF-8 on every system. On Windows the arguments are
// taken from the wide command line (the narrow one is in the system's code page, which cannot
// hold every Czech file name), and a message to a console window is written to it as UTF-16, so
// that it shows right whatever the console's code page; a message to a file or a pipe gets the
// UTF-8 bytes a Linux program writes.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace pramik {

// The arguments after the program's name; nothing when one is not valid Unicode (Windows only:
// a lone surrogate in the wide command line).
[[nodiscard]] std::optional<std::vector<std::string>> ProgramArguments(int argc, char** argv);

// Writes the UTF-8 text to stdout or stderr as it is, or to the console window it shows in.
void WriteText(std::FILE* stream, const std::string& text);

}  // namespace pramik
