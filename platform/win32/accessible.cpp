/*
 * Answers WM_GETOBJECT for the canvas with a COM object wrapped around the standard client object:
 * it gives its own name, value and role, adds to the state, and forwards the other IAccessible
 * calls. Attach has to come first, since OnGetObject declines while no canvas is set. Clients may
 * hold an object longer than Win32CanvasAccess lives, so both sides share a Source; the destructor
 * empties it, and from then on name, value and window requests for the canvas itself report a
 * disconnected object.
 */
#include "platform/win32/accessible.h"

// After <windows.h>, which the lean build keeps free of COM.
#include <ole2.h>
#include <oleacc.h>

struct Win32CanvasAccess::Source {
  HWND canvas = nullptr;  // nullptr once the window has gone
  std::function<std::wstring()> caretLine;
};

namespace {

// An IAccessible call names either the object itself or one of its simple children; only the first
// kind is answered here.
bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The caller owns the BSTR and frees it. Empty text still allocates a string, so it returns S_OK
// and not E_OUTOFMEMORY.
HRESULT Text(const std::wstring& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// The canvas's client object: its own name, role, state and value; the rest
// is the standard client object's answer.
class CanvasObject final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to standard without an AddRef; the destructor releases it.
  CanvasObject(std::shared_ptr<Win32CanvasAccess::Source> source, IAccessible* standard)
      : source_(std::move(source)), standard_(standard) {}
  CanvasObject(const CanvasObject&) = delete;
  CanvasObject& operator=(const CanvasObject&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    // Both bases derive from IUnknown, so one has to be picked. COM compares objects by their
    // IUnknown pointer, which must therefore be the same on every query.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible))
      *out = static_cast<IAccessible*>(this);
    else if (iid == __uuidof(IOleWindow))
      *out = static_cast<IOleWindow*>(this);
    else
      *out = nullptr;
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local because refs_ can't be read once the object is deleted.
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: clients of this interface call its methods directly.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // Zero type infos agrees with the E_NOTIMPL of the three methods below.
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IOleWindow: the window behind the object, for WindowFromAccessibleObject.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = Canvas();
    return *window ? S_OK : RPC_E_DISCONNECTED;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IAccessible: what the canvas says of itself.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    HWND canvas = Canvas();
    if (!canvas) return RPC_E_DISCONNECTED;
    // The window's caption, as its title bar shows it.
    HWND window = GetAncestor(canvas, GA_ROOT);
    // One character more than the length, for the terminator GetWindowTextW writes; the resize
    // then cuts to what was copied. A caption of 5 characters gets a buffer of 6 and ends at 5.
    // The reported length may be larger than the real one, so the second count decides.
    std::wstring caption(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(static_cast<size_t>(
        GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
    return Text(caption, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!IsSelf(child)) return standard_->get_accValue(child, value);
    // This check also guards the call below: the destructor empties caretLine along with canvas,
    // and calling an empty std::function throws.
    if (!Canvas()) return RPC_E_DISCONNECTED;
    return Text(source_->caretLine(), value);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (!IsSelf(child)) return standard_->get_accRole(child, role);
    if (!role) return E_POINTER;
    // The role is fixed, so it is given even after the window has gone.
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The standard state (hidden, off screen...), and always focusable.
    const HRESULT hr = standard_->get_accState(child, state);
    // A failure, a child's state or a state that isn't an integer goes back as the standard object
    // gave it; only an integer can take the flags below.
    if (FAILED(hr) || !IsSelf(child) || state->vt != VT_I4) return hr;
    HWND canvas = Canvas();
    if (!canvas) return RPC_E_DISCONNECTED;
    // GetFocus knows only the focus of the calling thread's message queue, so the focused flag
    // depends on this call running on the canvas's thread, where COM's apartment brings marshalled
    // calls.
    state->lVal |= STATE_SYSTEM_FOCUSABLE | (GetFocus() == canvas ? STATE_SYSTEM_FOCUSED : 0);
    return S_OK;
  }

  // IAccessible: the standard client object's answers.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return standard_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return standard_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return standard_->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
    return standard_->get_accDefaultAction(child, text);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h,
                                        VARIANT child) override {
    return standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return standard_->accDoDefaultAction(child);
  }
  // Setting a name or value is left to the standard object too; neither call touches the Source.
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 private:
  // Private, so that the object can't be deleted from outside or put on the stack: Release is what
  // ends it.
  ~CanvasObject() { standard_->Release(); }

  // The canvas while the editor's window lives; nullptr after.
  HWND Canvas() const {
    HWND canvas = source_->canvas;
    // IsWindow covers a canvas destroyed while Win32CanvasAccess still lives and its handle is
    // still in the Source.
    return canvas && IsWindow(canvas) ? canvas : nullptr;
  }

  // Starts with the creator's own reference, which OnGetObject drops after marshalling.
  LONG refs_ = 1;
  std::shared_ptr<Win32CanvasAccess::Source> source_;
  IAccessible* standard_;  // owned
};

}  // namespace

Win32CanvasAccess::Win32CanvasAccess() : source_(std::make_shared<Source>()) {
  // S_FALSE (already initialised) counts too; another threading model does not.
  com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

Win32CanvasAccess::~Win32CanvasAccess() {
  // Objects still held by clients keep the Source alive, so it is emptied here rather than left to
  // die with this class. Clearing caretLine also lets go of whatever the function captured.
  source_->canvas = nullptr;
  source_->caretLine = nullptr;
  // Each successful CoInitializeEx needs one CoUninitialize; after a failed one there is nothing
  // to balance.
  if (com_) CoUninitialize();
}

void Win32CanvasAccess::Attach(HWND canvas, std::function<std::wstring()> caretLine) {
  source_->canvas = canvas;
  source_->caretLine = std::move(caretLine);
}

// OBJID_CLIENT is -4, so lParam may arrive in 64 bits as 0x00000000FFFFFFFC or 0xFFFFFFFFFFFFFFFC;
// cut to a DWORD, both are 0xFFFFFFFC and match.
LRESULT Win32CanvasAccess::OnGetObject(WPARAM wParam, LPARAM lParam) {
  // The object id is a DWORD, however the sender widened it.
  if (!source_->canvas || static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return -1;
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(source_->canvas, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard))))
    return -1;
  // A new object for each request, which now owns the reference in standard.
  auto* object = new CanvasObject(source_, standard);
  // The result encodes a marshalled reference for the client named by wParam, or an error HRESULT,
  // which is turned into -1 below.
  const LRESULT result =
      LresultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
  object->Release();  // the client's reference, if any, is the marshalled one
  return FAILED(result) ? -1 : result;
}
