// TopWindow's platform-independent side: the modal run and its result code, the actions
// behind the buttons, closing, activation with the remembered focus, navigation between the
// ctrls, background, minimum size, title, icons and style flags, and the shutdown passes.
#include "CtrlInternal.h"

namespace Qel {

// All parameters but the draw and the rectangle are ignored: the face colour is asked for at every
// paint, so a changed colour shows at the next one.
void DialogBackgroundCls::Paint(Draw& w, const Rect& r, const Value&, Color, Color, dword) const
{
	w.FillRect(r, StyleFace());
}

const Display& DialogBackground()
{
	// Built on first use, so a TopWindow constructed during static initialisation already finds
	// it.
	static DialogBackgroundCls display;
	return display;
}

namespace {

// Each value has a state byte: NONE makes the getter compute it, DEFAULT marks the getter's own
// value and EXPLICIT one given by the setter.
Value sFaceLook;
byte  sFaceLookState;
byte  sFaceLookRegistered;
bool  sReversedOrder;
byte  sReversedState;
byte  sReversedRegistered;

// The getter is called for its side effect alone: it fills the value again if the state is back at
// NONE, and otherwise changes nothing.
void FaceLookRecompute() { DialogFaceLook(); }
void ReversedRecompute() { ReversedButtonOrder(); }

} // namespace

const Value& DialogFaceLook()
{
	if(sFaceLookState == SKIN_VALUE_NONE) {
		RegisterSkinValue(&sFaceLookState, &sFaceLookRegistered, FaceLookRecompute);
		sFaceLook = Value();
		sFaceLookState = SKIN_VALUE_DEFAULT;
	}
	return sFaceLook;
}

void SetDialogFaceLook(const Value& look)
{
	// Registered here too, since the setter may run before the getter ever has. The explicit state
	// then keeps the getter from putting its default over this value.
	RegisterSkinValue(&sFaceLookState, &sFaceLookRegistered, FaceLookRecompute);
	sFaceLook = look;
	sFaceLookState = SKIN_VALUE_EXPLICIT;
	ClearSkinChanged();
}

bool ReversedButtonOrder()
{
	if(sReversedState == SKIN_VALUE_NONE) {
		RegisterSkinValue(&sReversedState, &sReversedRegistered, ReversedRecompute);
		sReversedOrder = false;
		sReversedState = SKIN_VALUE_DEFAULT;
	}
	return sReversedOrder;
}

void SetReversedButtonOrder(bool b)
{
	RegisterSkinValue(&sReversedState, &sReversedRegistered, ReversedRecompute);
	sReversedOrder = b;
	sReversedState = SKIN_VALUE_EXPLICIT;
	ClearSkinChanged();
}

void ArrangeButtonPair(Ctrl& first, Ctrl& second)
{
	if(!ReversedButtonOrder())
		return;
	// Both positions are copied before either ctrl moves; otherwise the second would be given back
	// its own place.
	LogPos a = first.GetLogPos(), b = second.GetLogPos();
	// The positions are exchanged only if both ctrls agree in PlacementB on both axes; an unlike
	// pair stays as it was laid out.
	if(PlacementB(a.x) != PlacementB(b.x) || PlacementB(a.y) != PlacementB(b.y))
		return;
	first.PlaceLogPos(b);
	second.PlaceLogPos(a);
}

// Construction and destruction.

TopWindow::TopWindow()
	: background(DialogBackground(), Value()), look(DialogFaceLook)
{
	SetBackPaint(2);
	// Only the default: WhenClose hands out a reference, so a user may put another function here.
	closeCallback = [this] { CloseWindow(); };
}

TopWindow::~TopWindow()
{
	SetBeingDestroyed();
	if(InLoop())
		EndLoop(IDOK);
	// Virtual dispatch no longer reaches a derived class at this point, so the call names the
	// version that runs.
	if(!GetParent())
		TopWindow::CloseWindow();
	ReleaseIcons();
	for(Abreak *a : actions)
		delete a;
}

// The modal run.

static bool Listed(const Vector<Ctrl *>& list, const Ctrl *q)
{
	for(const Ctrl *x : list)
		if(x == q)
			return true;
	return false;
}

// Top-level ctrls that owner owns, directly or not, and that run no loop of their own.
static void CollectOwnedTops(Ctrl *owner, Vector<Ctrl *>& list)
{
	// A window is listed before its own windows are searched, so one already met is not entered
	// again and the recursion ends. If A owns B and B owns C, the call for A lists B, then C.
	for(Ctrl *q : GetTopCtrls())
		if(q->OwnerCtrl() == owner && !q->InLoop() && !Listed(list, q)) {
			list.Add(q);
			CollectOwnedTops(q, list);
		}
}

int TopWindow::RunModal(bool appModal)
{
	GuiLock __;
	if(!IsWindowOpen())
		OpenOverActive();
	if(!IsShownDeep())
		SetVisible(true);
	// The loop state is saved and put back at the end, so a run started while this window is
	// already in a loop leaves the outer run's state as it was.
	bool savedInLoop = InLoop();
	int  savedResult = GetLoopResult();
	// INT_MIN stands for no result yet; the tests after the loop rely on it, so it cannot serve as
	// a button's code.
	SetLoopResult(INT_MIN);
	Vector<Ctrl *> list;
	if(appModal)
		list = GetTopCtrls();
	else {
		// Without appModal only part of the program is blocked: windows that run a loop
		// themselves, the main window and what it owns. Other independent windows stay usable.
		for(Ctrl *q : GetTopCtrls())
			if(q->InLoop())
				list.Add(q);
		if(TopWindow *main = MainTopWindow()) {
			if(!Listed(list, main))
				list.Add(main);
			CollectOwnedTops(main, list);
		}
	}
	Vector<PteHandle<Ctrl>> disabled = DisableOtherTops(list, this);
	// A handler may destroy this dialog while the loop runs. No member may be touched after the
	// loop until this handle has been tested.
	PteHandle<Ctrl> self(this);
	try {
		EventLoop(this);
	}
	catch(...) {
		// A handler's exception leaves the dialog: the other windows work again.
		EnableListedCtrls(disabled);
		if(self) {
			SetInLoop(savedInLoop);
			SetLoopResult(savedResult);
		}
		throw;
	}
	// The others are enabled while this window is still open. Windows cannot activate a disabled
	// owner, so closing the dialog first could hand the foreground to another program.
	EnableListedCtrls(disabled);
	if(!self)
		return INT_MIN;
	// The loop can end without a code. The close callback then gets the first chance to set one,
	// and CloseInLoop chooses if it did not.
	if(GetLoopResult() == INT_MIN) {
		if(closeCallback) {
			// A copy is run, because the callback may replace closeCallback or destroy the window
			// that holds it.
			Function<void()> f = closeCallback;
			f();
		}
		if(self && GetLoopResult() == INT_MIN)
			CloseInLoop();
	}
	if(!self)
		return INT_MIN;
	// The code is read before the saved result overwrites it.
	int code = GetLoopResult();
	SetInLoop(savedInLoop);
	SetLoopResult(savedResult);
	return code;
}

int TopWindow::ExecuteModal()
{
	int code = RunModal(false);
	CloseWindow();
	return code;
}

bool TopWindow::AcceptBreak(int code)
{
	// A refused confirmation leaves the loop running, so the user can correct the input.
	if(!ConfirmInput())
		return false;
	EndLoop(code);
	return true;
}

void TopWindow::RejectBreak(int code)
{
	DiscardInput();
	EndLoop(code);
}

void TopWindow::Abreak::EndWith()       { window.EndLoop(code); }
void TopWindow::Abreak::ConfirmAndEnd() { window.AcceptBreak(code); }
void TopWindow::Abreak::DiscardAndEnd() { window.RejectBreak(code); }

TopWindow::Abreak *TopWindow::FindAction(int code) const
{
	for(Abreak *a : actions)
		if(a->code == code)
			return a;
	return nullptr;
}

TopWindow::Abreak& TopWindow::FindOrAddAction(int code)
{
	// There is one record per code, shared by all buttons with that code. CloseInLoop also takes
	// the records as the list of answers the window offers, so making an action affects what
	// closing means.
	if(Abreak *a = FindAction(code))
		return *a;
	Abreak *a = new Abreak(code, *this);
	actions.Add(a);
	return *a;
}

// The callbacks hold the record through a tracking pointer: a dead window's buttons do nothing.
Function<void()> TopWindow::MakeBreakAction(int code)
{
	PteHandle<Abreak> a(&FindOrAddAction(code));
	return [a] { if(a) a->EndWith(); };
}

Function<void()> TopWindow::MakeAcceptAction(int code)
{
	PteHandle<Abreak> a(&FindOrAddAction(code));
	return [a] { if(a) a->ConfirmAndEnd(); };
}

Function<void()> TopWindow::MakeRejectAction(int code)
{
	PteHandle<Abreak> a(&FindOrAddAction(code));
	return [a] { if(a) a->DiscardAndEnd(); };
}

void TopWindow::Backup()
{
	StringStream s;
	s.SetStoring();
	// Only the values are written, one child after another with no names. Restore must therefore
	// meet the same children in the same order.
	for(Ctrl *q = FirstChild(); q; q = q->NextSibling())
		q->StreamValue(s);
	backup = s.GetResult();
}

void TopWindow::Restore()
{
	StringStream s(backup);
	s.SetLoading();
	for(Ctrl *q = FirstChild(); q; q = q->NextSibling())
		q->StreamValue(s);
}

bool TopWindow::ConfirmInput()
{
	// The first child that refuses ends the pass; those after it are not asked.
	for(Ctrl *q = FirstChild(); q; q = q->NextSibling())
		if(!q->ConfirmInput())
			return false;
	return true;
}

void TopWindow::DiscardInput()
{
	for(Ctrl *q = FirstChild(); q; q = q->NextSibling())
		q->DiscardInput();
	// An empty backup means that none was taken or that CloseWindow has dropped it; the children
	// then keep what their own DiscardInput left.
	if(!backup.IsEmpty())
		Restore();
}

void TopWindow::CloseInLoop()
{
	// The least committing answer wins. With Yes and No buttons closing means No; with OK alone it
	// means OK, which still has to pass ConfirmInput. CLOSE_IS_CANCEL forces Cancel even without
	// such a button.
	if(FindAction(IDCANCEL) || (flags & CLOSE_IS_CANCEL))
		RejectBreak(IDCANCEL);
	else if(FindAction(IDNO))
		RejectBreak(IDNO);
	else if(FindAction(IDEXIT))
		AcceptBreak(IDEXIT);
	else if(FindAction(IDYES))
		AcceptBreak(IDYES);
	else
		AcceptBreak(IDOK);
}

void TopWindow::CloseWindow()
{
	// In a loop, closing only ends the loop, and whoever started it closes the window afterwards.
	// If another ctrl's loop is the current one, the request is dropped.
	if(InLoop()) {
		if(IsCurrentLoopCtrl())
			CloseInLoop();
		return;
	}
	backup.Clear();
	bool open = IsWindowOpen();
	if(open)
		IgnoreMouseIfPressed();
	Ctrl::CloseWindow();
	// The record is given up before the window is destroyed, so WM_DESTROY does not reach
	// this window: a window closed maximized opens again at its normal size.
	if(open && normalRect.left != normalRect.right && normalRect.top != normalRect.bottom)
		PlaceRect(normalRect);
}

// Activation and the remembered focus.

void TopWindow::WindowActivated()
{
	if(IsUserLog())
		UserLog("   ACTIVATE " + DescribeCtrl(this));
	Ctrl *f = GetFocusCtrl();
	// A child that already holds the focus keeps it; the remembered one is used only when the
	// focus is on the window itself or outside it.
	if(Ctrl *r = remembered)
		if((f == this || !IsAncestorOf(f)) && IsEnabled())
			r->TakeFocus();
	if(flags & URGENT)
		ApplyStyle();
}

void TopWindow::WindowDeactivated()
{
	// If the focus has already left the window, the ctrl remembered earlier is kept.
	if(HasFocusWithin())
		remembered = GetFocusCtrl();
	if(IsUserLog())
		UserLog("   DEACTIVATE " + DescribeCtrl(this));
}

void TopWindow::ChildFocusGained()
{
	remembered = GetFocusCtrl();
}

void TopWindow::SetInitialFocus(Ctrl& ctrl)
{
	if(GetParent())
		return;
	// Kept even when the window is not in the foreground: FocusOnOpen and WindowActivated use it
	// later.
	remembered = &ctrl;
	if(IsForegroundWindow())
		ctrl.TakeFocus();
}

void TopWindow::FocusOnOpen()
{
	if(Ctrl *r = remembered)
		r->ForceFocus();
	else
		FocusNextInTree(this, this, false, true);
}

bool TopWindow::KeyInput(dword key, int count)
{
	// The ordinary handling comes first, so arrows and Tab navigate only when nothing else wanted
	// them. A window placed inside a parent leaves navigation to that parent.
	if(Ctrl::KeyInput(key, count))
		return true;
	if(GetParent())
		return false;
	bool next = key == K_TAB || key == K_RIGHT || key == K_DOWN;
	bool prev = key == K_SHIFT_TAB || key == K_LEFT || key == K_UP;
	if(!next && !prev)
		return false;
	Ctrl *edge = next ? FirstChild() : LastChild();
	if(!edge)
		return false;
	Ctrl *f = GetFocusCtrl();
	// The search starts at the focused ctrl; if it finds none, it goes on from the opposite end.
	// Tab on the last ctrl thus tries the first child, then those after it.
	if(f && IsAncestorOf(f) && (next ? FocusNextInTree(f, this) : FocusPrevInTree(f, this)))
		return true;
	if(!edge->TakeFocus()) {
		if(next)
			FocusNextInTree(edge, this);
		else
			FocusPrevInTree(edge, this);
	}
	return true;
}

// Looks, sizes and placement.

void TopWindow::PaintView(Draw& w)
{
	Size sz = ViewSize();
	Rect r(0, 0, sz.cx, sz.cy);
	// The look is a function, asked at each paint, so a new skin value needs no call to the
	// window. A void or null look leaves the face to the background display.
	const Value& v = look();
	if(v.IsVoid() || v.IsNull())
		background.Paint(w, r, StyleText(), StyleShadow(), 0);
	else
		PaintLook(w, r, v);
}

TopWindow& TopWindow::SetBackground(const DisplayedValue& v)
{
	background = v;
	Invalidate();
	return *this;
}

TopWindow& TopWindow::SetBackgroundLook(const Value& (*l)())
{
	look = l;
	SyncLayout();
	InvalidateFrame();
	return *this;
}

Size TopWindow::MinimumSize() const     { return minSize; }
Size TopWindow::StandardSize() const    { return minSize; }
void TopWindow::NoteMinimumSize(Size sz) { minSize = sz; }
bool TopWindow::ShowsEnabled() const    { return true; }

void ApplyLayoutSize(TopWindow& window, Size& size)
{
	size = window.AddFrameSizes(size);
	window.NoteMinimumSize(size);
}

void ApplyLayoutSizeXY(TopWindow& window, int cx, int cy)
{
	Size sz(cx, cy);
	ApplyLayoutSize(window, sz);
}

void TopWindow::InitialPlacement(Ctrl *owner)
{
	Rect r = PlacedRect();
	if(IsEmptyRect(r)) {
		PlaceRect(DefaultWindowRect());
		return;
	}
	Size least = MinimumSize();
	// The size grows to the minimum with the top-left corner fixed.
	r.right = max(r.right, r.left + least.cx);
	r.bottom = max(r.bottom, r.top + least.cy);
	PlaceRect(r);
	// A corner other than 0, 0 counts as a chosen position and is not centred.
	if(r.left || r.top)
		return;
	if(centring == 1) {
		Rect wa = GetCtrlWorkArea(owner ? *owner : *this);
		// A window larger than the work area is cut to it. In a 1920 by 1040 area at 0, 0, a 400
		// by 300 window lands at 760, 370.
		int cx = min(Width(r), Width(wa));
		int cy = min(Height(r), Height(wa));
		int x = wa.left + (Width(wa) - cx) / 2;
		int y = wa.top + (Height(wa) - cy) / 2;
		PlaceRect(Rect(x, y, x + cx, y + cy));
	}
}

void TopWindow::MaximizeIfTooWide(int width)
{
	if(Width(GetCtrlWorkArea(*this)) <= width)
		MaximizeWindow();
}

// Title, icons and style flags.

TopWindow& TopWindow::SetCaption(const String& text)
{
	return SetCaptionW(ToWString(text, GetDefaultCharset()));
}

TopWindow& TopWindow::SetCaptionW(const WString& text)
{
	// An unchanged title does not reach the native window.
	if(text != title) {
		title = text;
		ApplyTitle();
	}
	return *this;
}

String TopWindow::Description() const
{
	return FromWString(title, GetDefaultCharset(), '?');
}

TopWindow& TopWindow::SetStyleFlag(int flag, bool b)
{
	flags = b ? flags | flag : flags & ~flag;
	ApplyStyle();
	return *this;
}

TopWindow& TopWindow::SetUrgent(bool b)    { GuiLock __; return SetStyleFlag(URGENT, b); }
TopWindow& TopWindow::SetFrameless(bool b) { GuiLock __; return SetStyleFlag(FRAMELESS, b); }

TopWindow& TopWindow::SetIcon(const Image& small)  { return SetIcons(small, largeIcon); }
TopWindow& TopWindow::SetLargeIcon(const Image& large) { return SetIcons(icon, large); }

TopWindow& TopWindow::SetIcons(const Image& small, const Image& large)
{
	// SetIcon and SetLargeIcon pass the other icon through unchanged, so the style is applied anew
	// only if one really differs.
	if(small.IsSame(icon) && large.IsSame(largeIcon))
		return *this;
	icon = small;
	largeIcon = large;
	ApplyStyle();
	return *this;
}

void TopWindow::InheritIcons()
{
	TopWindow *main = MainTopWindow();
	if(!main || main == this)
		return;
	// Each size is taken over on its own, and only where this window has none.
	if(icon.IsEmpty() && !main->icon.IsEmpty()) {
		icon = main->icon;
		ApplyStyle();
	}
	if(largeIcon.IsEmpty() && !main->largeIcon.IsEmpty()) {
		largeIcon = main->largeIcon;
		ApplyStyle();
	}
}

void TopWindow::PrepareShutdown() {}

// Each open and enabled window is asked once: a close callback that keeps its window open
// would otherwise be asked again in every pass, for ever.
void ShutdownTopWindows()
{
	GuiLock __;
	// Handles rather than plain pointers: a new window allocated at a destroyed one's address is
	// not mistaken for one already asked.
	Vector<PteHandle<Ctrl>> asked;
	auto wasAsked = [&](Ctrl *q) {
		for(PteHandle<Ctrl>& h : asked)
			if(h == q)
				return true;
		return false;
	};
	for(bool again = true; again;) {
		again = false;
		// A fresh snapshot for each pass, since the callbacks may open, close or destroy windows.
		Vector<PteHandle<Ctrl>> list;
		for(Ctrl *q : GetTopCtrls())
			list.Add(PteHandle<Ctrl>(q));
		for(PteHandle<Ctrl>& h : list) {
			TopWindow *w = dynamic_cast<TopWindow *>(h.Get());
			if(!w || !w->IsWindowOpen() || !w->IsEnabled() || wasAsked(w))
				continue;
			asked.Add(PteHandle<Ctrl>(w));
			w->SetForeground();
			w->PrepareShutdown();
			// PrepareShutdown may have destroyed or closed the window, so both are tested again
			// before its callback is fetched.
			if(h && w->IsWindowOpen()) {
				Function<void()> f = w->WhenClose();
				f();
			}
			// One window gone may have changed the others, so the pass starts over. A window that
			// stays open just lets the pass go on to the next.
			if(!h || !w->IsWindowOpen()) {
				again = true;
				break;
			}
		}
	}
}

} // namespace Qel
