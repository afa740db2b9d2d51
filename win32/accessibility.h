// What the program's windows tell screen readers beyond what the system says of a window by
// itself: a field's or text box's description and read-only state, and the picture's role, name
// and description, through MSAA (IAccessible) and UI Automation (a provider for the picture),
// and what each command has done, said as a UI Automation notification.
//
// The accessibility libraries (oleacc, oleaut32, ole32 and UIAutomationCore) are loaded when a
// screen reader first asks or the first announcement is made, not when the program starts: a
// program without a screen reader never loads them, and a system without UI Automation's
// notifications still runs the program, its screen readers hearing the description's change.
#pragma once

#include <ole2.h>
#include <uiautomationcore.h>
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace pramik {

// What a control answers with, beside what the system says of its window.
struct AccessibleFacts {
  // Empty: the system's name (for a field, the caption before it).
  std::wstring name;
  std::wstring description;
  // The described name, for UI Automation.
  std::wstring automationIdentifier;
  // A picture: role graphic, control type Image, a UI Automation provider of its own.
  bool graphic = false;
};

// From now on the control answers WM_GETOBJECT with the facts, which must stay until the control
// has been destroyed. A read-only edit control reports read-only, an editable one not.
void AnswerAccessibleObject(HWND control, const AccessibleFacts* facts);

// The control's description has changed: MSAA clients are told (the facts hold the new one).
void DescriptionChanged(HWND control);

// The UI Automation provider of a control that answers with facts; null for any other, or where
// the libraries are missing. The caller releases it.
IRawElementProviderSimple* ElementProvider(HWND control);

// The notification kinds and processing UI Automation knows (NotificationKind and
// NotificationProcessing of its API).
inline constexpr int kNotificationActionCompleted = 2;
inline constexpr int kNotificationMostRecent = 3;

// Says text on behalf of the control, without moving the focus: a UI Automation notification of
// an action completed, the latest replacing any not yet said. Nothing where the system cannot.
void Announce(HWND control, std::string_view text);

// The call an announcement ends in: UiaRaiseNotificationEvent's arguments. The system's own
// unless replaced; a replacement sees every announcement instead of the system.
using NotificationRaiser = std::function<HRESULT(IRawElementProviderSimple* provider, int kind,
                                                 int processing, BSTR text, BSTR activity)>;
void ReplaceNotificationRaiser(NotificationRaiser raiser);

}  // namespace pramik
