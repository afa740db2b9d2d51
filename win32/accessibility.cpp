/*
 * Gives window controls a name, description, role and state for assistive technology, through both
 * MSAA and UI Automation. AnswerAccessibleObject hangs a pointer to the caller's facts on the
 * control as a window property and puts AccessibleProcedure in front of its window procedure. A
 * WM_GETOBJECT message then goes through AnswerGetObject, which builds a ControlAccessible or, for
 * a graphic, a PictureProvider; what it declines goes on to the previous procedure. Both objects
 * look the facts up again through FactsOf when they need them, so an object outliving its window
 * reports that instead of reading stale facts. The accessibility libraries are loaded at run time,
 * and where a function is absent its feature is left out.
 */
#include "win32/accessibility.h"

#include <oleacc.h>
#include <uiautomationclient.h>

#include <atomic>
#include <optional>
#include <utility>

#include "files/wide_text.h"

namespace pramik {

namespace {

// The facts property holds a borrowed pointer. The other property holds the replaced window
// procedure, and its presence also marks a control as already subclassed.
constexpr wchar_t kFactsProperty[] = L"PramikAccessibleFacts";
constexpr wchar_t kPreviousProcedureProperty[] = L"PramikPreviousProcedure";

// UI Automation's numbers that MinGW-w64's headers lack, or declare only in a header C++ cannot
// read.
constexpr long kImageControlType = 50006;
constexpr PROPERTYID kFullDescriptionProperty = 30159;
constexpr LONG kUiaRootObjectId = -25;
constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);

// Gives null both for a library that did not load and for an export it lacks, so callers test the
// one pointer and need not know which it was.
template <typename Function>
Function LibraryFunction(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The functions taken from the accessibility libraries, looked up once; any may be null.
struct SystemFunctions {
  HRESULT(WINAPI* initializeCom)(void*, DWORD) = nullptr;
  LRESULT(WINAPI* resultFromObject)(REFIID, WPARAM, IUnknown*) = nullptr;
  HRESULT(WINAPI* createStandardObject)(HWND, LONG, REFIID, void**) = nullptr;
  BSTR(WINAPI* allocateString)(const OLECHAR*) = nullptr;
  void(WINAPI* freeString)(BSTR) = nullptr;
  LRESULT(WINAPI* returnProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
  HRESULT(WINAPI* hostProvider)(HWND, IRawElementProviderSimple**) = nullptr;
  HRESULT(WINAPI* raiseNotification)(IRawElementProviderSimple*, int, int, BSTR, BSTR) = nullptr;
};

const SystemFunctions& System() {
  // Built on the first call and kept for the rest of the process. The library handles are
  // deliberately not freed, since the function pointers taken from them must stay valid.
  static const SystemFunctions functions = [] {
    const auto load = [](const wchar_t* name) {
      // Looks in the system directory alone, so a library of the same name beside the program or
      // on the path is not picked up.
      return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    };
    HMODULE ole32 = load(L"ole32.dll");
    HMODULE oleaut32 = load(L"oleaut32.dll");
    HMODULE oleacc = load(L"oleacc.dll");
    HMODULE automation = load(L"uiautomationcore.dll");
    SystemFunctions found;
    found.initializeCom = LibraryFunction<decltype(found.initializeCom)>(ole32, "CoInitializeEx");
    found.allocateString =
        LibraryFunction<decltype(found.allocateString)>(oleaut32, "SysAllocString");
    found.freeString = LibraryFunction<decltype(found.freeString)>(oleaut32, "SysFreeString");
    found.resultFromObject =
        LibraryFunction<decltype(found.resultFromObject)>(oleacc, "LresultFromObject");
    found.createStandardObject =
        LibraryFunction<decltype(found.createStandardObject)>(oleacc, "CreateStdAccessibleObject");
    found.returnProvider =
        LibraryFunction<decltype(found.returnProvider)>(automation, "UiaReturnRawElementProvider");
    found.hostProvider =
        LibraryFunction<decltype(found.hostProvider)>(automation, "UiaHostProviderFromHwnd");
    // Older Windows has the library without this export, so the pointer can be null while the
    // other two from it are set.
    found.raiseNotification =
        LibraryFunction<decltype(found.raiseNotification)>(automation, "UiaRaiseNotificationEvent");
    return found;
  }();
  return functions;
}

// Handing an object to another thread or process takes COM on the window's thread.
bool ComReady() {
  // Worked out once for each thread and then remembered, a failure included.
  thread_local const bool ready = [] {
    const auto initialize = System().initializeCom;
    if (initialize == nullptr) return false;
    const HRESULT result = initialize(nullptr, COINIT_APARTMENTTHREADED);
    // RPC_E_CHANGED_MODE means that COM already runs on this thread in the other threading mode.
    // That serves as well, so it counts as ready, as does S_FALSE for a repeated initialization.
    return SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
  }();
  return ready;
}

// Gives a new BSTR that the caller owns, or null when the allocator is absent or out of memory.
// The text is read as a null-terminated string, so it ends at the first null character inside it.
BSTR StringOf(const std::wstring& text) {
  const auto allocate = System().allocateString;
  return allocate != nullptr ? allocate(text.c_str()) : nullptr;
}

// The facts of a control still there; null once it has gone.
const AccessibleFacts* FactsOf(HWND control) {
  // Clients may hold an object longer than the window lives. A destroyed window fails here, and
  // one that is just being destroyed has lost the property, so both give null.
  if (!IsWindow(control)) return nullptr;
  return static_cast<const AccessibleFacts*>(GetPropW(control, kFactsProperty));
}

// Tells a question about the control itself from one about a child element, which the facts say
// nothing of.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

bool IsReadOnlyEdit(HWND control) {
  // A class name longer than 15 characters is cut to fit, which cannot make it equal to "Edit". If
  // the call fails the buffer stays empty and the answer is false.
  wchar_t className[16] = {};
  GetClassNameW(control, className, 16);
  // The class has to be checked as well as the style, because the low style bits mean different
  // things in different window classes.
  return _wcsicmp(className, L"Edit") == 0 &&
         (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0;
}

// The reference count and the interface lookup every object this file hands to COM shares. It
// answers for IUnknown and for each interface of Answered with its one Interface, and deletes
// itself with its last reference.
template <typename Interface, typename... Answered>
class ComObject : public Interface {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID asked, void** object) override {
    if (object == nullptr) return E_POINTER;
    // Answered must list the interfaces that Interface derives from as well as itself. For
    // IAccessible that is IDispatch; single inheritance lets the one pointer serve for all of
    // them, and it keeps the IUnknown identity the same on each query, as COM demands.
    if (IsEqualIID(asked, __uuidof(IUnknown)) || (IsEqualIID(asked, __uuidof(Answered)) || ...)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local variable because the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  // Protected, so that outside code ends an object through Release. Virtual, so that the delete
  // there also runs the derived class's destructor.
  virtual ~ComObject() = default;

 private:
  // Starts at 1 for the creator, who must call Release once the object has been handed over.
  std::atomic<ULONG> references_{1};
};

// The control's MSAA object: the system's own for its window, with the facts' name, role,
// description and read-only state in place of the system's.
class ControlAccessible final : public ComObject<IAccessible, IDispatch, IAccessible> {
 public:
  // Takes over the caller's reference to standard and releases it in the destructor; the caller
  // must not release it as well.
  ControlAccessible(HWND control, IAccessible* standard) : control_(control), standard_(standard) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return standard_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return standard_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID asked, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* identifiers) override {
    return standard_->GetIDsOfNames(asked, names, count, locale, identifiers);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID asked, LCID locale, WORD flags,
                                   DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    return standard_->Invoke(member, asked, locale, flags, parameters, result, exception,
                             argumentError);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** made) override {
    return standard_->get_accChild(child, made);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (facts == nullptr) return CO_E_OBJNOTCONNECTED;
    // An empty name in the facts leaves the name the system works out. An empty description is
    // treated differently: it is reported as none.
    if (!IsSelf(child) || facts->name.empty()) return standard_->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    *name = StringOf(facts->name);
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (facts == nullptr) return CO_E_OBJNOTCONNECTED;
    if (!IsSelf(child)) return standard_->get_accDescription(child, description);
    if (description == nullptr) return E_POINTER;
    *description = nullptr;
    // S_FALSE with a null string is MSAA's way to say that there is no description; the system's
    // own is not asked for.
    if (facts->description.empty()) return S_FALSE;
    *description = StringOf(facts->description);
    return *description != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (facts == nullptr) return CO_E_OBJNOTCONNECTED;
    // Only a graphic has its role replaced. Other controls with facts, such as an edit box, keep
    // the system's role.
    if (!IsSelf(child) || !facts->graphic) return standard_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_GRAPHIC;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (facts == nullptr) return CO_E_OBJNOTCONNECTED;
    // The system's state comes first, so bits not handled below, such as invisible or unavailable,
    // pass through. Without a success and an integer state there is nothing to adjust.
    const HRESULT result = standard_->get_accState(child, state);
    if (FAILED(result) || !IsSelf(child) || state == nullptr || state->vt != VT_I4) return result;
    // Read-only, or editable: never both. The picture takes the focus only while it is a tab stop.
    state->lVal &= ~(STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    // The three cleared bits are worked out afresh. For example, a focused picture that is a tab
    // stop and that the system calls read-only (0x40) drops to 0, gains focusable (0x100000) and
    // then focused (0x4), and reports 0x100004.
    if (IsReadOnlyEdit(control_)) state->lVal |= STATE_SYSTEM_READONLY;
    const bool focusable = IsWindowEnabled(control_) && IsWindowVisible(control_) &&
                           (GetWindowLongW(control_, GWL_STYLE) & WS_TABSTOP) != 0;
    if (focusable) state->lVal |= STATE_SYSTEM_FOCUSABLE;
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    // Asks the thread that owns the control, since GetFocus would answer only for the calling
    // thread. The structure's size must be set beforehand or the call fails.
    if (focusable && GetGUIThreadInfo(GetWindowThreadProcessId(control_, nullptr), &thread) &&
        thread.hwndFocus == control_) {
      state->lVal |= STATE_SYSTEM_FOCUSED;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so the object cannot live on the stack or be deleted directly. It gives back the
  // reference taken in the constructor.
  ~ControlAccessible() override { standard_->Release(); }

  HWND control_;
  IAccessible* standard_;
};

// The picture's UI Automation element: an Image with the picture's name, and its description
// as both the full description and the help text (which older readers read). Whatever else a
// client asks is the system's, for the window.
class PictureProvider final
    : public ComObject<IRawElementProviderSimple, IRawElementProviderSimple> {
 public:
  // Keeps just the window handle; the facts are fetched anew for each property, so later changes
  // to them show up in an element a client already holds.
  explicit PictureProvider(HWND control) : control_(control) {}

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    if (options == nullptr) return E_POINTER;
    // Called on the window's thread, where the window's state is read.
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  // A null pattern with success says that the element supports no control pattern, which is not an
  // error.
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
    if (pattern == nullptr) return E_POINTER;
    *pattern = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
    if (value == nullptr) return E_POINTER;
    // Empty until a value is ready. Empty with S_OK tells UI Automation that this provider has no
    // answer, and it then turns to the window's host provider.
    value->vt = VT_EMPTY;
    const AccessibleFacts* facts = FactsOf(control_);
    if (facts == nullptr) return kElementNotAvailable;
    const auto text = [&](const std::wstring& said) {
      if (said.empty()) return S_OK;
      value->bstrVal = StringOf(said);
      if (value->bstrVal == nullptr) return E_OUTOFMEMORY;
      // The type is set only after the allocation succeeded, so a client never sees a string type
      // with a null string after a failure.
      value->vt = VT_BSTR;
      return S_OK;
    };
    switch (property) {
      case UIA_ControlTypePropertyId:
        value->vt = VT_I4;
        value->lVal = kImageControlType;
        return S_OK;
      case UIA_NamePropertyId:
        return text(facts->name);
      case kFullDescriptionProperty:
      case UIA_HelpTextPropertyId:
        return text(facts->description);
      case UIA_AutomationIdPropertyId:
        return text(facts->automationIdentifier);
      case UIA_IsKeyboardFocusablePropertyId:
        value->vt = VT_BOOL;
        value->boolVal =
            (GetWindowLongW(control_, GWL_STYLE) & WS_TABSTOP) != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
      case UIA_HasKeyboardFocusPropertyId:
        value->vt = VT_BOOL;
        // GetFocus knows only the calling thread's focus. That fits here because the provider
        // options bring calls to the window's thread.
        value->boolVal = GetFocus() == control_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
      default:
        return S_OK;
    }
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    if (host == nullptr) return E_POINTER;
    *host = nullptr;
    // The host provider supplies what this element leaves empty, such as its place on the screen.
    // Null is a valid answer when it cannot be had.
    const auto fromWindow = System().hostProvider;
    if (fromWindow == nullptr || !IsWindow(control_)) return S_OK;
    return fromWindow(control_, host);
  }

 private:
  ~PictureProvider() override = default;

  HWND control_;
};

// The object asked for, handed over as WM_GETOBJECT's answer; none for what the system answers.
std::optional<LRESULT> AnswerGetObject(HWND control, WPARAM flags, LPARAM object) {
  const AccessibleFacts* facts = FactsOf(control);
  if (facts == nullptr) return std::nullopt;
  const SystemFunctions& system = System();
  // Object identifiers are negative 32-bit numbers and may arrive sign-extended or not in a 64-bit
  // LPARAM. Comparing the low 32 bits handles both: -25 becomes 0xFFFFFFE7 on each side.
  const auto asked = static_cast<DWORD>(object);
  if (asked == static_cast<DWORD>(OBJID_CLIENT)) {
    // Everything needed is checked before anything is created, so an early return leaves nothing
    // to release.
    if (system.createStandardObject == nullptr || system.resultFromObject == nullptr ||
        !ComReady()) {
      return std::nullopt;
    }
    IAccessible* standard = nullptr;
    if (FAILED(system.createStandardObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&standard))) ||
        standard == nullptr) {
      return std::nullopt;
    }
    auto* accessible = new ControlAccessible(control, standard);
    const LRESULT result = system.resultFromObject(__uuidof(IAccessible), flags, accessible);
    // Drops the creator's reference. Whatever the system took keeps the object alive; if it took
    // none, the object is deleted here and releases the standard one with it.
    accessible->Release();
    return result;
  }
  // UI Automation gets its own element for graphics only. For other controls the request falls
  // through to the previous procedure, which lets the system supply its usual element.
  if (asked == static_cast<DWORD>(kUiaRootObjectId) && facts->graphic) {
    if (system.returnProvider == nullptr || !ComReady()) return std::nullopt;
    auto* provider = new PictureProvider(control);
    const LRESULT result = system.returnProvider(control, flags, object, provider);
    provider->Release();
    return result;
  }
  return std::nullopt;
}

LRESULT CALLBACK AccessibleProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read before the message is handled, because WM_NCDESTROY removes the property and the call at
  // the end still needs the procedure.
  const auto previous = reinterpret_cast<WNDPROC>(GetPropW(control, kPreviousProcedureProperty));
  if (message == WM_GETOBJECT) {
    if (const std::optional<LRESULT> answer = AnswerGetObject(control, wParam, lParam)) {
      return *answer;
    }
  } else if (message == WM_NCDESTROY) {
    // Objects a client still holds answer that the control has gone.
    RemovePropW(control, kFactsProperty);
    RemovePropW(control, kPreviousProcedureProperty);
    // Puts the old procedure back during the window's last message, which is still passed on to it
    // below.
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  }
  return CallWindowProcW(previous, control, message, wParam, lParam);
}

// An empty raiser, as at the start, means that Announce uses the system's function.
NotificationRaiser& Raiser() {
  static NotificationRaiser raiser;
  return raiser;
}

}  // namespace

void AnswerAccessibleObject(HWND control, const AccessibleFacts* facts) {
  if (control == nullptr || facts == nullptr) return;
  // The pointer is stored, not the facts, so they must stay in place until the control is
  // destroyed. A second call for the same control replaces the pointer.
  SetPropW(control, kFactsProperty, const_cast<AccessibleFacts*>(facts));
  // Subclassing twice would store AccessibleProcedure as its own previous procedure, and each
  // message it passed on would come back to it without end.
  if (GetPropW(control, kPreviousProcedureProperty) != nullptr) return;
  const LONG_PTR previous =
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AccessibleProcedure));
  SetPropW(control, kPreviousProcedureProperty, reinterpret_cast<HANDLE>(previous));
}

// Only sends the event, on which clients read the description again. The facts must therefore hold
// the new text before the call.
void DescriptionChanged(HWND control) {
  NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

// The caller owns the one reference of the element returned and must release it. Null means that
// the control has gone, has no facts or is not a graphic.
IRawElementProviderSimple* ElementProvider(HWND control) {
  const AccessibleFacts* facts = FactsOf(control);
  if (facts == nullptr || !facts->graphic) return nullptr;
  return new PictureProvider(control);
}

void Announce(HWND control, std::string_view text) {
  const SystemFunctions& system = System();
  const NotificationRaiser& replaced = Raiser();
  // Checked first, so that no element or string is made when there is nothing to raise the
  // notification with.
  if (!replaced && system.raiseNotification == nullptr) return;
  IRawElementProviderSimple* provider = ElementProvider(control);
  if (provider == nullptr) return;
  BSTR said = StringOf(ToWide(text));
  BSTR activity = StringOf(L"Pramik.Announcement");
  // If either string could not be made the announcement is dropped, but the clean-up below still
  // runs.
  if (said != nullptr && activity != nullptr) {
    if (replaced) {
      replaced(provider, kNotificationActionCompleted, kNotificationMostRecent, said, activity);
    } else {
      system.raiseNotification(provider, kNotificationActionCompleted, kNotificationMostRecent,
                               said, activity);
    }
  }
  if (system.freeString != nullptr) {
    // The strings are freed as soon as the raiser returns, so a replacement that wants to keep the
    // text must copy it. SysFreeString accepts null, so a failed allocation needs no test.
    system.freeString(said);
    system.freeString(activity);
  }
  provider->Release();
}

// Takes effect from the next Announce. Passing an empty raiser restores the system's function.
void ReplaceNotificationRaiser(NotificationRaiser raiser) {
  Raiser() = std::move(raiser);
}

}  // namespace pramik
