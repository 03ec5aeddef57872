/*
 * Gives controls their own accessible name and description by subclassing them. A control's texts
 * live behind a heap shared_ptr that is found through a window property and also passed as
 * subclass data. On WM_GETOBJECT for the client object, the subclass creates the system's standard
 * object, wraps it in NamedAccessible and returns it via LresultFromObject; the wrapper answers
 * name and description for the control itself and forwards everything else. The wrapper keeps its
 * own shared_ptr copy, so the texts outlive the control while a client holds the object.
 * WM_NCDESTROY removes the subclass and property and deletes the heap pointer.
 */
#include "accessible_names.h"

#include <commctrl.h>
#include <oleacc.h>

#include <memory>
#include <new>

#include "unicode_text.h"

namespace ui {

namespace {

struct AccessibleTexts {
    std::wstring name;
    std::wstring description;
};
using SharedTexts = std::shared_ptr<AccessibleTexts>;

constexpr UINT_PTR kSubclassId = 0x41434e4d;  // 'ACNM'
// The window property that finds a control's texts.
constexpr wchar_t kTextsProperty[] = L"Quandrel.AccessibleTexts";

// Only a VT_I4 CHILDID_SELF refers to the control itself; child elements keep the system's
// answers.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's accessible object of a control with the name and the
// description replaced where given. Everything else is the system's.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to `standard`, which the private destructor releases.
    NamedAccessible(IAccessible* standard, SharedTexts texts)
        : standard_(standard), texts_(std::move(texts)) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
            IsEqualIID(id, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // Children, the window handle and the like: the system's object.
        return standard_->QueryInterface(id, object);
    }
    // Interlocked keeps the count right if clients call from more than one thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible: the name and description of the control itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // An empty name falls through to the system, which is how an empty string from
        // SetAccessibleName gives back the system's name.
        if (IsSelf(child) && !texts_->name.empty()) return Answer(texts_->name, name);
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (IsSelf(child) && !texts_->description.empty()) {
            return Answer(texts_->description, description);
        }
        return standard_->get_accDescription(child, description);
    }

    // The rest as the system answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        return standard_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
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
    // Private, so only Release deletes the object, once the count reaches zero.
    ~NamedAccessible() { standard_->Release(); }

    static HRESULT Answer(const std::wstring& text, BSTR* answer) {
        // SysAllocStringLen copies exactly text.size() characters; it returns null on failure,
        // which is reported as E_OUTOFMEMORY.
        if (answer == nullptr) return E_POINTER;
        *answer = SysAllocStringLen(text.data(), UINT(text.size()));
        return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at one: the creator's reference, which AnswerObjectQuery drops after handing the
    // object out.
    LONG references_ = 1;
    IAccessible* standard_;
    SharedTexts texts_;
};

// The control's object for an accessibility client, or 0 for the system's
// own answer.
LRESULT AnswerObjectQuery(HWND control, WPARAM wParam, const SharedTexts& texts) {
    // Handing the object out needs COM on this thread; a window thread that
    // has not started it gets it here, for the thread's lifetime.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;
    // CoInitializeEx's result is ignored; whether the object below can be created decides the
    // answer.
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        standard == nullptr) {
        // Zero makes NamedControlProc fall through to DefSubclassProc, so the system answers as
        // usual.
        return 0;
    }
    // With nothrow, a failed allocation falls back to the system's answer instead of an exception
    // leaving the window procedure.
    auto* named = new (std::nothrow) NamedAccessible(standard, texts);
    if (named == nullptr) {
        // No wrapper owns `standard` yet, so it is released here.
        standard->Release();
        return 0;
    }
    // LresultFromObject holds its own reference for the client, so dropping the creation reference
    // leaves the wrapper alive only as long as the client keeps it.
    const LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
    named->Release();
    return result;
}

LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
    // The heap SharedTexts* that TextsOf gave SetWindowSubclass.
    auto* texts = reinterpret_cast<SharedTexts*>(data);
    switch (message) {
        case WM_GETOBJECT:
            // Object ids are negative 32-bit values, so lParam is compared as a LONG; any other
            // object id goes to the system.
            if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
                if (const LRESULT answer = AnswerObjectQuery(control, wParam, *texts))
                    return answer;
            }
            break;
        case WM_NCDESTROY:
            // The last message a window gets. The subclass, property and heap pointer go together,
            // while wrappers still held by clients keep the texts through their own copies.
            RemoveWindowSubclass(control, NamedControlProc, kSubclassId);
            RemovePropW(control, kTextsProperty);
            delete texts;
            break;
        default:
            break;
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

// The texts of `control`, which answers the accessibility query from now on.
AccessibleTexts* TextsOf(HWND control) {
    // A control that already has the property is already subclassed, so each control gets one
    // subclass and one set of texts.
    if (HANDLE found = GetPropW(control, kTextsProperty)) {
        return static_cast<SharedTexts*>(found)->get();
    }
    auto* texts = new SharedTexts(std::make_shared<AccessibleTexts>());
    // On failure, null makes SetAccessibleName and SetAccessibleDescription do nothing.
    if (!SetPropW(control, kTextsProperty, texts)) {
        delete texts;
        return nullptr;
    }
    if (!SetWindowSubclass(control, NamedControlProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(texts))) {
        // The property is removed again so that a later call cannot find texts with no subclass to
        // free them at WM_NCDESTROY.
        RemovePropW(control, kTextsProperty);
        delete texts;
        return nullptr;
    }
    return texts->get();
}

}  // namespace

void SetAccessibleName(HWND control, const std::string& name) {
    if (control == nullptr) return;
    AccessibleTexts* texts = TextsOf(control);
    if (texts == nullptr) return;
    const std::wstring wide = WideFromUtf8(name);
    // An unchanged name returns early, so screen readers are not told of a change that did not
    // happen.
    if (texts->name == wide) return;
    texts->name = wide;
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

void SetAccessibleDescription(HWND control, const std::string& description) {
    if (control == nullptr) return;
    AccessibleTexts* texts = TextsOf(control);
    if (texts == nullptr) return;
    const std::wstring wide = WideFromUtf8(description);
    // As with the name, only a real change raises the event.
    if (texts->description == wide) return;
    texts->description = wide;
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

std::string NameFromCaption(const std::string& caption) {
    std::string name;
    // For example, "Save &As" gives "Save As", "R&&D" gives "R&D" and "One\r\nTwo" gives "One
    // Two"; a lone or trailing '&' is dropped.
    for (std::size_t k = 0; k < caption.size(); ++k) {
        const char c = caption[k];
        if (c == '&') {
            // "&&" stands for one ampersand.
            if (k + 1 < caption.size() && caption[k + 1] == '&') name += caption[++k];
            continue;
        }
        // CR is dropped and LF becomes a blank, so a CRLF pair yields a single blank.
        if (c == '\r') continue;
        name += c == '\n' ? ' ' : c;
    }
    return name;
}

}  // namespace ui
