// What a Windows screen reader gets from the windows: the picture, the fields and the About
// window's text box through MSAA, asked from another thread as a screen reader asks from its
// own process; the picture's UI Automation element, asked in-process (wine has no UI Automation
// client); and what each command announces, seen where the program hands it to UI Automation.
#include <oleacc.h>
#include <uiautomationclient.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/drawing_description.h"
#include "app/window_description.h"
#include "files/wide_text.h"
#include "graph/validation.h"
#include "tests/win32/window_driver.h"
#include "win32/accessibility.h"
#include "win32/fonts.h"
#include "win32/unit1.h"
#include "win32/unit2.h"
#include "win32/unit3.h"
#include "win32/window_layout.h"

namespace pramik {
namespace {

using testing::Pump;

const PlotTexts kInitialTexts{"-2", "3", "-5", "5", "-10", "10"};

// What MSAA says of a window's client object.
struct MsaaView {
  HRESULT found = E_FAIL;
  std::wstring name;
  std::wstring description;
  long role = 0;
  long state = 0;
};

// Asks from another thread, through oleacc, while this thread answers as the window's thread.
MsaaView AskMsaa(HWND window) {
  MsaaView view;
  std::atomic<bool> done{false};
  std::thread client([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IAccessible* accessible = nullptr;
    view.found =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&accessible));
    if (SUCCEEDED(view.found) && accessible != nullptr) {
      VARIANT self;
      VariantInit(&self);
      self.vt = VT_I4;
      self.lVal = CHILDID_SELF;
      BSTR text = nullptr;
      if (accessible->get_accName(self, &text) == S_OK && text != nullptr) view.name = text;
      SysFreeString(text);
      text = nullptr;
      if (accessible->get_accDescription(self, &text) == S_OK && text != nullptr) {
        view.description = text;
      }
      SysFreeString(text);
      VARIANT answer;
      VariantInit(&answer);
      if (SUCCEEDED(accessible->get_accRole(self, &answer)) && answer.vt == VT_I4) {
        view.role = answer.lVal;
      }
      VariantClear(&answer);
      if (SUCCEEDED(accessible->get_accState(self, &answer)) && answer.vt == VT_I4) {
        view.state = answer.lVal;
      }
      VariantClear(&answer);
      accessible->Release();
    }
    CoUninitialize();
    done = true;
  });
  while (!done) {
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  client.join();
  return view;
}

// What UI Automation's client would read from an element provider.
std::wstring TextProperty(IRawElementProviderSimple& provider, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  std::wstring text;
  if (SUCCEEDED(provider.GetPropertyValue(property, &value)) && value.vt == VT_BSTR) {
    text = value.bstrVal;
  }
  VariantClear(&value);
  return text;
}

struct Announcement {
  std::wstring text;
  std::wstring providerName;
  int kind = -1;
  int processing = -1;
};

// The windows' descriptions-changed events MSAA clients receive.
std::vector<HWND>& DescriptionChanges() {
  static std::vector<HWND> changes;
  return changes;
}

void CALLBACK RecordDescriptionChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child,
                                      DWORD, DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) DescriptionChanges().push_back(window);
}

class ScreenReaderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    BecomeAwareOfEachMonitor();
    ASSERT_EQ(LoadEmbeddedFonts(), 2);
  }

  void SetUp() override {
    ReplaceNotificationRaiser(
        [this](IRawElementProviderSimple* provider, int kind, int processing, BSTR text, BSTR) {
          announced_.push_back({text != nullptr ? text : L"",
                                TextProperty(*provider, UIA_NamePropertyId), kind, processing});
          return S_OK;
        });
    hook_ =
        SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
                        &RecordDescriptionChange, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    form_ = std::make_unique<TForm1>(boxes_);
    about_ = std::make_unique<TForm2>(form_->window());
    form_->SetAboutWindow(about_.get());
    form_->Show();
    Pump();
  }
  void TearDown() override {
    about_.reset();
    form_.reset();
    Pump();
    if (hook_ != nullptr) UnhookWinEvent(hook_);
    DescriptionChanges().clear();
    ReplaceNotificationRaiser(nullptr);
  }

  HWND Control(const char* name) { return form_->Control(name); }
  void Click(const char* name) {
    SendMessageW(Control(name), BM_CLICK, 0, 0);
    Pump();
  }
  HWND Picture() { return form_->Picture().window(); }

  MessageBoxes boxes_{ProgramApplicationTitle()};
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<TForm2> about_;
  std::vector<Announcement> announced_;
  HWINEVENTHOOK hook_ = nullptr;
};

// The picture, a locked and an open limit, and what was announced, at each step of the working
// cycle: at the start, after Kreslení, after Nové zadání, after Mazání.
TEST_F(ScreenReaderTest, MsaaHearsThePictureAndTheFieldsThroughTheWorkingCycle) {
  const TPlotRequest drawn = Validate(kInitialTexts).value();
  const std::wstring empty = ToWide(DescribeDrawing({}));
  const std::wstring oneLine = ToWide(DescribeDrawing(std::vector{drawn}));
  ASSERT_NE(empty, oneLine);
  struct Step {
    const char* command;  // null: the start
    std::wstring description;
    bool pictureFocusable;
    bool limitsReadOnly;
    std::string announced;
  };
  const std::vector<Step> steps{
      {nullptr, empty, false, false, ""},
      {"Button1", oneLine, true, false, AnnounceDrawn(std::vector{drawn})},
      {"Button2", oneLine, true, true, AnnounceNewInput()},
      {"Button4", empty, false, true, AnnounceErased()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.command != nullptr ? step.command : "start");
    announced_.clear();
    DescriptionChanges().clear();
    if (step.command != nullptr) Click(step.command);

    const MsaaView picture = AskMsaa(Picture());
    ASSERT_EQ(picture.found, S_OK);
    EXPECT_EQ(picture.name, L"Graf");
    EXPECT_EQ(picture.role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(picture.description, step.description);
    EXPECT_EQ((picture.state & STATE_SYSTEM_FOCUSABLE) != 0, step.pictureFocusable);

    const MsaaView xmin = AskMsaa(Control("Edit4"));
    ASSERT_EQ(xmin.found, S_OK);
    EXPECT_EQ(xmin.name, L"Xmin");
    EXPECT_EQ(xmin.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(xmin.description, ToWide(FieldControl(FieldRole::Xmin).accessibleDescription));
    EXPECT_EQ((xmin.state & STATE_SYSTEM_READONLY) != 0, step.limitsReadOnly);
    const MsaaView a = AskMsaa(Control("Edit1"));
    EXPECT_EQ(a.description, ToWide(FieldControl(FieldRole::a).accessibleDescription));
    EXPECT_EQ(a.state & STATE_SYSTEM_READONLY, 0);

    if (step.command == nullptr) {
      EXPECT_TRUE(announced_.empty());
      continue;
    }
    ASSERT_EQ(announced_.size(), 1u);
    EXPECT_EQ(announced_[0].text, ToWide(step.announced));
    EXPECT_EQ(announced_[0].providerName, L"Graf");
    EXPECT_EQ(announced_[0].kind, kNotificationActionCompleted);
    EXPECT_EQ(announced_[0].processing, kNotificationMostRecent);
    // MSAA clients hear of the new description; Nové zadání leaves it as it was.
    Pump();
    const bool changed = std::find(DescriptionChanges().begin(), DescriptionChanges().end(),
                                   Picture()) != DescriptionChanges().end();
    EXPECT_EQ(changed, std::string(step.command) != "Button2");
  }
}

// A wrong entry draws nothing: nothing is announced and the description stays.
TEST_F(ScreenReaderTest, AWrongEntryAnnouncesNothing) {
  SetWindowTextW(Control("Edit2"), L"x");
  testing::BoxAnswer answer(L"OK");
  Click("Button1");
  EXPECT_TRUE(answer.Seen().seen);
  EXPECT_TRUE(announced_.empty());
  EXPECT_EQ(AskMsaa(Picture()).description, ToWide(DescribeDrawing({})));
}

TEST_F(ScreenReaderTest, ThePicturesUiAutomationElementIsAnImageWithItsDescription) {
  Click("Button1");
  IRawElementProviderSimple* provider = ElementProvider(Picture());
  ASSERT_NE(provider, nullptr);
  ProviderOptions options{};
  ASSERT_EQ(provider->get_ProviderOptions(&options), S_OK);
  EXPECT_NE(options & ProviderOptions_ServerSideProvider, 0);
  VARIANT type;
  VariantInit(&type);
  ASSERT_EQ(provider->GetPropertyValue(UIA_ControlTypePropertyId, &type), S_OK);
  EXPECT_EQ(type.vt, VT_I4);
  EXPECT_EQ(type.lVal, 50006);  // UIA_ImageControlTypeId
  const std::wstring description =
      ToWide(DescribeDrawing(std::vector{Validate(kInitialTexts).value()}));
  EXPECT_EQ(TextProperty(*provider, UIA_NamePropertyId), L"Graf");
  EXPECT_EQ(TextProperty(*provider, 30159), description);  // UIA_FullDescriptionPropertyId
  EXPECT_EQ(TextProperty(*provider, UIA_HelpTextPropertyId), description);
  EXPECT_EQ(TextProperty(*provider, UIA_AutomationIdPropertyId), L"obrazek");
  VARIANT focusable;
  VariantInit(&focusable);
  ASSERT_EQ(provider->GetPropertyValue(UIA_IsKeyboardFocusablePropertyId, &focusable), S_OK);
  EXPECT_EQ(focusable.vt, VT_BOOL);
  EXPECT_EQ(focusable.boolVal, VARIANT_TRUE);
  // Another property is the system's, for the window.
  VARIANT other;
  VariantInit(&other);
  EXPECT_EQ(provider->GetPropertyValue(UIA_IsEnabledPropertyId, &other), S_OK);
  EXPECT_EQ(other.vt, VT_EMPTY);

  Click("Button4");
  EXPECT_EQ(TextProperty(*provider, 30159), ToWide(DescribeDrawing({})));
  provider->Release();
}

TEST_F(ScreenReaderTest, TheAboutTextBoxIsNamed) {
  const MsaaView box = AskMsaa(about_->Control("Memo1"));
  ASSERT_EQ(box.found, S_OK);
  EXPECT_EQ(box.name, L"Popis programu");
  EXPECT_EQ(box.state & STATE_SYSTEM_READONLY, 0);
}

// The table of values is the system's list view, named as the description names it. (Wine's
// oleacc answers for a list view with a plain client object, so its rows and columns, which
// Windows' proxy gives, cannot be heard here.)
TEST_F(ScreenReaderTest, TheTableOfValuesIsNamed) {
  Click("Button1");
  form_->Tabulkahodnot1Click();
  Pump();
  ASSERT_NE(form_->TableWindow(), nullptr);
  const MsaaView table = AskMsaa(form_->TableWindow()->Control("Tabulka1"));
  ASSERT_EQ(table.found, S_OK);
  EXPECT_EQ(table.name, L"Tabulka hodnot");
}

// The description can be heard again from the keyboard: once something is drawn, Tab comes to
// the picture after Ymax and goes on to a; after Mazání it passes the picture by.
TEST_F(ScreenReaderTest, TheDrawnPictureTakesTheFocusLastInTheTabOrder) {
  const auto tabFrom = [&](HWND from) {
    SetFocus(from);
    PostMessageW(from, WM_KEYDOWN, VK_TAB, 0);
    PostMessageW(from, WM_KEYUP, VK_TAB, 0);
    Pump();
    return GetFocus();
  };
  EXPECT_EQ(tabFrom(Control("Edit7")), Control("Edit1"));
  Click("Button1");
  EXPECT_EQ(tabFrom(Control("Edit7")), Picture());
  EXPECT_NE(AskMsaa(Picture()).state & STATE_SYSTEM_FOCUSED, 0);
  EXPECT_EQ(tabFrom(Picture()), Control("Edit1"));
  Click("Button4");
  EXPECT_EQ(tabFrom(Control("Edit7")), Control("Edit1"));
}

}  // namespace
}  // namespace pramik
