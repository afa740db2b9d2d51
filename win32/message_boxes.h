// The program's three message boxes on Windows: the information box of a wrong entry, the
// confirmation box of a close request and the fault box of an arithmetic fault, each shown as the
// windows' description has it (title, icon, button captions, default and cancel buttons) through
// the system's own message box.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/window_description.h"

namespace pramik {

// Shows a described box, modal for its owner, and returns what the button pressed answers. The
// first button is the default one; Esc, and every other way of closing the box, answers what its
// cancel button does. The buttons carry the description's captions whatever the system's
// language.
bool ShowBox(HWND owner, const BoxDescription& box, std::wstring_view applicationTitle,
             std::wstring_view text);

// The application title by the title rule, from the name of the program file this process runs.
std::wstring ProgramApplicationTitle();

class MessageBoxes {
 public:
  explicit MessageBoxes(std::wstring applicationTitle)
      : applicationTitle_(std::move(applicationTitle)) {}

  const std::wstring& applicationTitle() const { return applicationTitle_; }

  void ShowInformation(HWND owner, std::string_view text) const;
  // True only when "&Yes" was pressed.
  bool Confirm(HWND owner, std::string_view text) const;
  // The fault's message; the box shows it with the full stop of the fault text rule.
  void ShowFault(HWND owner, std::string_view message) const;

 private:
  std::wstring applicationTitle_;
};

}  // namespace pramik
