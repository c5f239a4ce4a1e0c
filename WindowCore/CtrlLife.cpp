// The life of a ctrl: construction and destruction, closing, dropping its input state when
// it leaves an open window, state notifications and hooks, the state setters, actions, info
// texts, loop flags, diagnostic names and the disabling of other windows in a modal run.
#include "CtrlInternal.h"

#include <cxxabi.h>
#include <typeinfo>

namespace Qel {

static void StartWindowCorePackage()
{
	// Initialising a function-local static runs once even when several threads get here together,
	// so constructing more ctrls doesn't install the box again.
	static bool started = (InstallFatalErrorBox(), true);
	(void)started;
}

Ctrl::Ctrl()
{
	StartWindowCorePackage();
	GuiLock __;
	BackEndInitCtrl(*this);
	destroying = false;
	frame0.frame = &GetNullFrame();
	frameMarker = 1;
	// PaintBuffered reads these modes: 1 paints the whole clip through one back buffer, 2 buffers
	// just the parts that are neither opaque nor transparent areas.
	backPaint = DefaultFullBackPaint() ? 1 : 2;
}

Ctrl::~Ctrl()
{
	EnterGuiLock();
	destroying = true;
	// The loop relies on RemoveChild unlinking the first child, so that firstChild moves on.
	// Children are detached here, not deleted.
	while(firstChild)
		RemoveChild(*firstChild);
	if(parent)
		parent->RemoveChild(*this);
	// The qualified call avoids virtual dispatch: the derived parts are already destroyed at this
	// point.
	Ctrl::CloseWindow();
	// Timed calls are keyed by an address, so this drops calls keyed by addresses within the Ctrl
	// part of the object.
	KillTimedCallRange(this, (const byte *)this + sizeof(Ctrl));
	LeaveGuiLock();
	ReleaseFrameTail();
}

void Ctrl::CloseWindow()
{
	GuiLock __;
	// Nothing happens without a window at the top. When HandedToGuiThread returns true, the lambda
	// does the closing and this call ends.
	if(!TopCtrlConst()->top || HandedToGuiThread([this] { Ctrl::CloseWindow(); }))
		return;
	// Comes before the parent test, so a child in an open window still loses its capture and focus
	// although no native window is closed for it.
	DropInputState();
	if(parent)
		return;
	NotifyState(CLOSE);
	if(IsUserLog())
		UserLog("   CLOSE " + DescribeCtrl(this));
	CloseNativeWindow();
	visible = true;
	popup = false;
}

void Ctrl::CancelTrackingDeep()
{
	GuiLock __;
	CancelTracking();
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->CancelTrackingDeep();
		// CancelTracking may detach q. Its nextSibling would then no longer lead through this
		// ctrl's children, so the walk stops.
		if(q->parent != this)
			break;
	}
}

static void ActivateEnabledOwner(Ctrl& popup)
{
	Ctrl *owner = popup.OwnerCtrl();
	if(owner && owner->IsEnabled())
		ActivateTopCtrl(owner);
}

void Ctrl::DropInputState()
{
	GuiLock __;
	if(!IsWindowOpen())
		return;
	Ctrl *capture = GetCaptureCtrl();
	if(capture && (capture == this || IsAncestorOf(capture)))
		capture->ReleasePointer();
	CancelTrackingDeep();
	ForgetPointerCtrlWithin(this);
	BackEndDropInput(*this);
	if(HasFocusWithin()) {
		// During destruction the focus change is queued for the parent instead of being run
		// through SetFocusCore, and wantsFocus stays off.
		if(destroying) {
			if(parent) {
				SetDeferredFocus(parent);
				AppendDeferredFocusLost(parent);
			}
			else if(popup)
				ActivateEnabledOwner(*this);
			wantsFocus = false;
		}
		else {
			// The old focus ctrl is read before the focus is cleared, because the notification
			// needs it afterwards.
			Ctrl *old = GetFocusCtrl();
			SetFocusCtrlDirect(nullptr);
			NotifyFocusLost(old);
			if(parent) {
				bool wants = wantsFocus;
				// Held at false just for this call, so that code testing the flag can't choose
				// this ctrl again while focus moves to the parent. The real value is put back
				// after.
				wantsFocus = false;
				SetFocusCore(parent, false);
				wantsFocus = wants;
			}
			else if(popup)
				ActivateEnabledOwner(*this);
		}
		SyncFocus();
	}
}

// State notifications and hooks.

static Vector<MouseHookFn>& MouseHooks() { static Vector<MouseHookFn> list; return list; }
static Vector<KeyHookFn>&   KeyHooks()   { static Vector<KeyHookFn> list; return list; }
static Vector<StateHookFn>& StateHooks() { static Vector<StateHookFn> list; return list; }

// Removes one entry per call, so a hook installed twice needs two removals.
template <class F>
static void RemoveFirst(Vector<F>& list, F f)
{
	for(int i = 0; i < list.GetCount(); i++)
		if(list[i] == f) {
			list.Remove(i);
			return;
		}
}

void InstallMouseHook(MouseHookFn hook) { GuiLock __; MouseHooks().Add(hook); }
void RemoveMouseHook(MouseHookFn hook)  { GuiLock __; RemoveFirst(MouseHooks(), hook); }
void InstallKeyHook(KeyHookFn hook)     { GuiLock __; KeyHooks().Add(hook); }
void RemoveKeyHook(KeyHookFn hook)      { GuiLock __; RemoveFirst(KeyHooks(), hook); }
void InstallStateHook(StateHookFn hook) { GuiLock __; StateHooks().Add(hook); }
void RemoveStateHook(StateHookFn hook)  { GuiLock __; RemoveFirst(StateHooks(), hook); }

// A hook may install or remove hooks: the list is walked on a copy.
bool CallMouseHooks(Ctrl *ctrl, bool inFrame, int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	Vector<MouseHookFn> list = MouseHooks();
	for(MouseHookFn h : list)
		if(h(ctrl, inFrame, code, p, delta, keyflags))
			return true;
	return false;
}

// The first hook that returns true takes the key and ends the walk. A hook removed during the walk
// may still be called, since it is in the copy.
bool CallKeyHooks(Ctrl *ctrl, dword key, int count)
{
	GuiLock __;
	Vector<KeyHookFn> list = KeyHooks();
	for(KeyHookFn h : list)
		if(h(ctrl, key, count))
			return true;
	return false;
}

// A hook that returns true suppresses the broadcast, so neither this ctrl nor its children get
// StateChanged.
void Ctrl::NotifyState(int reason)
{
	GuiLock __;
	Vector<StateHookFn> list = StateHooks();
	for(StateHookFn h : list)
		if(h(this, reason))
			return;
	BroadcastState(reason);
}

// Works bottom-up: children get StateChanged before their parent. A ctrl under destruction cuts
// off its whole subtree.
void Ctrl::BroadcastState(int reason)
{
	GuiLock __;
	if(destroying)
		return;
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->BroadcastState(reason);
		// StateChanged may have moved q elsewhere, in which case its sibling link is no longer
		// ours.
		if(q->parent != this)
			break;
	}
	StateChanged(reason);
}

// Returns a reference, so the handler is replaced by assigning to the result.
ErrorValueHookFn& ErrorValueHookRef()
{
	static ErrorValueHookFn hook = ShowErrorValueBox;
	return hook;
}

bool ShowErrorValueBox(const Value& v)
{
	GuiLock __;
	if(!v.IsError())
		return false;
	MessageBoxA(nullptr, v.GetRepString(), GetExeTitle(), MB_ICONQUESTION | MB_OK);
	return true;
}

// State setters.

void Ctrl::SetVisible(bool show)
{
	GuiLock __;
	if(visible == show)
		return;
	// InvalidateFrame has no effect on a hidden ctrl. The flag is therefore forced on first, so
	// that hiding still repaints the area being vacated. Clearing fullRefresh keeps later
	// Invalidate calls from returning early.
	fullRefresh = false;
	visible = true;
	InvalidateFrame();
	fullRefresh = false;
	visible = show;
	InvalidateFrame();
	if(parent)
		NotifyState(SHOW);
	if(top)
		ShowNativeWindow(show);
	// A ctrl in the frame can take room from the parent's view, so the parent must lay out again.
	if(inFrame && parent)
		parent->SyncLayout(1);
}

void Ctrl::SetEnabled(bool enable)
{
	GuiLock __;
	if(enabled == enable)
		return;
	enabled = enable;
	if(top)
		ReleasePointerIf(enable);
	// The enabled flag is already false here, so a search that tests it skips this ctrl.
	if(!enable && parent && HasFocusWithin())
		FocusNextInTree(this, TopCtrl());
	InvalidateFrame();
	NotifyState(ENABLE);
	SyncFocus();
}

Ctrl& Ctrl::SetEditable(bool edit)
{
	GuiLock __;
	if(editable != edit) {
		editable = edit;
		InvalidateFrame();
		NotifyState(EDITABLE);
	}
	return *this;
}

// Tests just the visible flags up the parent chain; whether a window is open is the business of
// IsWindowOpen.
bool Ctrl::IsShownDeep() const
{
	GuiLock __;
	for(const Ctrl *q = this; q; q = q->parent)
		if(!q->visible)
			return false;
	return true;
}

bool Ctrl::IsWindowOpen() const
{
	GuiLock __;
	const Ctrl *t = TopCtrlConst();
	return t->windowOpen && t->HasNativeWindow();
}

bool Ctrl::IsForegroundWindow() const { GuiLock __; return TopCtrlConst()->IsNativeForeground(); }
void Ctrl::SetForeground()            { GuiLock __; TopCtrl()->SetNativeForeground(); }

// Covers this ctrl and its direct children, not deeper levels.
void Ctrl::ClearModifiedWithChildren()
{
	GuiLock __;
	ClearModified();
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->ClearModified();
		if(q->parent != this)
			break;
	}
}

bool Ctrl::WasModifiedWithChildren() const
{
	GuiLock __;
	if(WasModified())
		return true;
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		if(q->WasModified())
			return true;
	return false;
}

// Actions. The copy keeps the target alive while the action replaces or clears itself.
void Ctrl::RunAction()
{
	Function<void()> f = action;
	f();
}

void Ctrl::NoteEdit()
{
	MarkModified();
	ValueEdited();
}

void Ctrl::EditRefresh()
{
	NoteEdit();
	Invalidate();
}

void Ctrl::EditAction()
{
	NoteEdit();
	RunAction();
}

// The ctrl must outlive its own action, since Invalidate is called on it afterwards.
void Ctrl::EditActionRefresh()
{
	NoteEdit();
	RunAction();
	Invalidate();
}

// Info texts: five parts joined by the character 127.

Ctrl& Ctrl::SetInfoPart(int i, const String& text)
{
	GuiLock __;
	Vector<String> parts = SplitByChar(info, '\x7f', false);
	// An empty info has no parts, whatever the split returned. Setting part 2 then gives two empty
	// parts and the text, joined by two separators.
	if(info.IsEmpty())
		parts.Clear();
	while(parts.GetCount() <= i)
		parts.Add();
	// The index must not be negative, and the text must not contain character 127, or the next
	// split would shift the later parts.
	parts[i] = text;
	String s;
	for(int j = 0; j < parts.GetCount(); j++) {
		if(j)
			s.Cat('\x7f');
		s.Cat(parts[j]);
	}
	info = s;
	return *this;
}

String Ctrl::GetInfoPart(int i) const
{
	GuiLock __;
	Vector<String> parts = SplitByChar(info, '\x7f', false);
	return i >= 0 && i < parts.GetCount() ? parts[i] : String();
}

// Loops.

void Ctrl::EndLoop(int code)
{
	// Records the result and clears the flag without unwinding anything; the running loop has to
	// test inLoop.
	GuiLock __;
	loopResult = code;
	inLoop = false;
}

bool Ctrl::IsCurrentLoopCtrl() const
{
	GuiLock __;
	return GetLoopCtrl() == this;
}

// Diagnostic names.

static String TypeNameOf(const Ctrl& ctrl)
{
	// Ctrl is polymorphic, so typeid gives the dynamic type. From a constructor or destructor it
	// gives the class whose body is running.
	const char *raw = typeid(ctrl).name();
	int status = 0;
	char *plain = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
	String name = CleanTypeName(plain && status == 0 ? plain : raw);
	// The demangled buffer comes from malloc and belongs to the caller; on failure it is null,
	// which free accepts.
	free(plain);
	return name;
}

String DescribeCtrl(const Ctrl *ctrl)
{
	if(!ctrl)
		return "NULL";
	GuiLock __;
	String s = TypeNameOf(*ctrl);
	String desc = ctrl->Description();
	if(!desc.IsEmpty())
		s += " \"" + desc + "\"";
	else if(ctrl->GetParent() && ctrl->PrevSibling()) {
		// A ctrl without a description borrows the one of its previous sibling, often its label. A
		// label reading Name adds <<"Name">>.
		String label = ctrl->PrevSibling()->Description();
		if(!label.IsEmpty())
			s += " <<\"" + label + "\">>";
	}
	TopWindow *w = ctrl->OwnerTopWindow();
	if(w && (const Ctrl *)w != ctrl) {
		String title = w->Description();
		s += " (" + (title.IsEmpty() ? TypeNameOf(*w) : "\"" + title + "\"") + ")";
	}
	return s;
}

String CtrlDebugName(const Ctrl& ctrl)
{
	GuiLock __;
	String path;
	// Climbs to the root and puts each id in front: id ok inside id panel gives .panel.ok.
	for(const Ctrl *q = &ctrl; q; q = q->GetParent()) {
		String id = q->GetLayoutId();
		if(!id.IsEmpty())
			path = "." + id + path;
	}
	String s = TypeNameOf(ctrl) + " " + path + " : " + Sprintf("0x%x", (unsigned)(uintptr_t)&ctrl);
	if(ctrl.GetParent())
		s += " (parent " + TypeNameOf(*ctrl.GetParent()) + ")";
	return s;
}

String CtrlDebugNameOrNull(const Ctrl *ctrl)
{
	return ctrl ? CtrlWindowDebugName(*ctrl) : String("NULL");
}

// Top-level ctrls and modal runs.

Vector<Ctrl *> TopCtrlsExceptPopups()
{
	GuiLock __;
	Vector<Ctrl *> list;
	for(Ctrl *q : GetTopCtrls())
		if(!q->IsPopup())
			list.Add(q);
	return list;
}

void CloseTopCtrls()
{
	GuiLock __;
	// Closing one window may destroy others in the list, so handles are kept and tested before
	// each use.
	Vector<PteHandle<Ctrl>> list;
	for(Ctrl *q : GetTopCtrls())
		list.Add(PteHandle<Ctrl>(q));
	for(PteHandle<Ctrl>& q : list)
		if(q)
			q->CloseWindow();
}

// The walk starts at ctrl itself, so a ctrl counts as part of its own chain.
bool IsInOwnerChain(const Ctrl *ctrl, const Ctrl *candidate)
{
	GuiLock __;
	for(const Ctrl *q = ctrl; q; q = q->OwnerCtrl())
		if(q == candidate)
			return true;
	return false;
}

// The modal ctrl and the windows it owns stay enabled. Ctrls that were already disabled are left
// out of the result, so enabling the list later doesn't switch them on. With a null modal, every
// enabled entry is disabled.
Vector<PteHandle<Ctrl>> DisableOtherTops(const Vector<Ctrl *>& list, const Ctrl *modal)
{
	GuiLock __;
	Vector<PteHandle<Ctrl>> disabled;
	for(Ctrl *q : list)
		if(q && q->IsEnabled() && !IsInOwnerChain(q, modal)) {
			q->SetEnabled(false);
			disabled.Add(PteHandle<Ctrl>(q));
		}
	return disabled;
}

void EnableListedCtrls(const Vector<PteHandle<Ctrl>>& list)
{
	GuiLock __;
	for(int i = list.GetCount() - 1; i >= 0; i--)
		if(list[i])
			list[i]->SetEnabled(true);
}

// The focus is saved before the body disables anything, because SetEnabled can move it.
ModalDisabler::ModalDisabler(Ctrl *modal, bool foregroundOnly)
	: focus(GetFocusCtrl()), foregroundOnly(foregroundOnly)
{
	disabled = DisableOtherTops(TopCtrlsExceptPopups(), modal);
}

ModalDisabler::~ModalDisabler()
{
	GuiLock __;
	// The windows are enabled first, so that the saved ctrl can take the focus again.
	EnableListedCtrls(disabled);
	if(Ctrl *f = focus) {
		if(!foregroundOnly || f->TopCtrl()->IsNativeForeground())
			f->ForceFocus();
	}
	disabled.Clear();
	focus.Release();
}

} // namespace Qel
