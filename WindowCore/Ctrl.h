// Ctrl, the base class of every control and window: its fields, the virtual operations with
// their base behaviour, the child tree, placement and frames, painting, input and focus; and
// CtrlFrame, the interface of the frames that decorate a ctrl's edges.
#pragma once

namespace Qel {

class Ctrl;
class TopWindow;
class PasteClip;
class CtrlFrame;
class ClipEntry;
struct NativeWindowRecord;
class SystemDraw;

// Key codes: a character code in the low 16 bits, or a virtual-key code with K_VIRTUAL;
// the modifiers and the release bit above. Input events also carry the mouse-button bits.
enum : dword {
	// The flag lies just above the 16-bit code, so a virtual key and a character with the same
	// number stay distinct: K_END is 0x10023, while the character '#' is 0x23.
	K_VIRTUAL     = 0x10000,
	K_CTRL        = 0x20000,
	K_SHIFT       = 0x40000,
	K_ALT         = 0x80000,
	K_KEYUP       = 0x100000,
	K_MOUSEMIDDLE = 0x200000,
	K_MOUSERIGHT  = 0x400000,
	K_MOUSELEFT   = 0x800000,
	K_MOUSEDOUBLE = 0x1000000,
	K_MOUSETRIPLE = 0x2000000,
	// Only Ctrl, Shift and Alt, 0xE0000 together; masking it out of a key leaves K_KEYUP and the
	// mouse bits in place. K_SHIFT_TAB is 0x40009 and becomes plain K_TAB, 9.
	K_MODIFIERS   = K_CTRL | K_SHIFT | K_ALT,

	// Tab, Enter and Space are character codes, while Backspace and Escape below carry K_VIRTUAL
	// although control characters exist for them too; a comparison with a bare 8 or 27 does not
	// match those.
	K_TAB       = 9,
	K_ENTER     = 13,
	K_SPACE     = 32,
	K_SHIFT_TAB = K_SHIFT | K_TAB,
	K_BACKSPACE = K_VIRTUAL | 0x08,
	K_ESCAPE    = K_VIRTUAL | 0x1B,
	K_PAGEUP    = K_VIRTUAL | 0x21,
	K_PAGEDOWN  = K_VIRTUAL | 0x22,
	K_END       = K_VIRTUAL | 0x23,
	K_HOME      = K_VIRTUAL | 0x24,
	K_LEFT      = K_VIRTUAL | 0x25,
	K_UP        = K_VIRTUAL | 0x26,
	K_RIGHT     = K_VIRTUAL | 0x27,
	K_DOWN      = K_VIRTUAL | 0x28,
	K_INSERT    = K_VIRTUAL | 0x2D,
	K_DELETE    = K_VIRTUAL | 0x2E,
	K_F1        = K_VIRTUAL | 0x70,
	// Bit 30 is above every flag in this enum, the highest being 0x2000000, so no mix of the key
	// codes and flags above can equal it.
	K_DBLCLICK  = 0x40000001, // pseudo-key of a double click: only a name
};

// Mouse events: the action in the high nibble, the button in the low one.
enum MouseEventCode {
	MOUSE_ENTER   = 0x10,
	MOUSE_MOVE    = 0x20,
	MOUSE_LEAVE   = 0x30,
	CURSOR_QUERY  = 0x40,
	MOUSE_WHEEL   = 0x50,
	BUTTON_DOWN   = 0x80,
	BUTTON_UP     = 0x90,
	BUTTON_DOUBLE = 0xA0,
	BUTTON_REPEAT = 0xB0,
	BUTTON_DRAG   = 0xC0,
	BUTTON_HOLD   = 0xD0,
	BUTTON_TRIPLE = 0xE0,
	MOUSE_ACTION  = 0xF0,

	// Zero, so a middle-button code is the bare action: MIDDLE_DOWN equals BUTTON_DOWN, 0x80. Test
	// for it by comparing the masked button with BUTTON_MIDDLE, since a bit test never finds it.
	// The enter, move and leave codes have a zero low nibble too, so check the action first.
	BUTTON_MIDDLE = 0,
	BUTTON_LEFT   = 1,
	BUTTON_RIGHT  = 2,
	MOUSE_BUTTON  = 0x0F,

	LEFT_DOWN     = BUTTON_DOWN | BUTTON_LEFT,
	LEFT_UP       = BUTTON_UP | BUTTON_LEFT,
	LEFT_DOUBLE   = BUTTON_DOUBLE | BUTTON_LEFT,
	LEFT_TRIPLE   = BUTTON_TRIPLE | BUTTON_LEFT,
	RIGHT_DOWN    = BUTTON_DOWN | BUTTON_RIGHT,
	RIGHT_UP      = BUTTON_UP | BUTTON_RIGHT,
	RIGHT_DOUBLE  = BUTTON_DOUBLE | BUTTON_RIGHT,
	MIDDLE_DOWN   = BUTTON_DOWN | BUTTON_MIDDLE,
	MIDDLE_UP     = BUTTON_UP | BUTTON_MIDDLE,
	MIDDLE_DOUBLE = BUTTON_DOUBLE | BUTTON_MIDDLE,
};

// Placement words, one per axis: the alignment in bits 31-30, then two signed 15-bit values
// A (bits 29-15) and B (bits 14-0); the size codes ask the ctrl for one of its sizes.
enum {
	ALIGN_CENTER = 0,
	ALIGN_START  = 1,
	ALIGN_END    = 2,
	ALIGN_BOTH   = 3,

	// Inside the signed 15-bit range, so they survive packing: -16380 is stored as 0x4004 and read
	// back as -16380. An ordinary value must not fall on one of them, or ResolveSizeCode takes it
	// for a request.
	SIZE_MINIMUM  = -16380,
	SIZE_MAXIMUM  = -16381,
	SIZE_STANDARD = -16382,
};

// Values outside -16384..16383 keep their low 15 bits.
constexpr dword MakePlacement(int align, int a, int b)
{
	// The casts to dword come before the shifts, so ALIGN_END and ALIGN_BOTH do not shift into a
	// sign bit, and the masks keep the sign bits of a negative A or B out of the neighbouring
	// fields. MakePlacement(ALIGN_END, 10, 20) gives 0x80050014. Nothing reports an overflow:
	// 16384 is read back as -16384.
	return (dword(align) << 30) | ((dword(a) & 0x7FFF) << 15) | (dword(b) & 0x7FFF);
}
constexpr int PlacementAlign(dword w) { return int(w >> 30); }
// Shifting left by 17 moves the field's sign bit, bit 14, to bit 31, and the signed shift back
// copies it down. For A = -8 the field is 0x7FF8, which becomes 0xFFF00000 and then -8.
constexpr int PlacementA(dword w)     { return int(((w >> 15) & 0x7FFF) << 17) >> 17; }
constexpr int PlacementB(dword w)     { return int((w & 0x7FFF) << 17) >> 17; }

// Both edges: empty when B is not greater than A; otherwise when the size B is not positive.
bool LogPosIsEmpty(dword word);

// A ctrl's full placement as two packed words. The default matches the initial hpos and vpos of a
// new Ctrl, ALIGN_START with A and B 0, which is the word 0x40000000 and not 0.
struct LogPos {
	dword x = MakePlacement(ALIGN_START, 0, 0);
	dword y = MakePlacement(ALIGN_START, 0, 0);

	LogPos() = default;
	// Takes finished placement words, not coordinates: a raw 10 would be read as ALIGN_CENTER with
	// A 0 and B 10.
	LogPos(dword x, dword y) : x(x), y(y) {}
	bool operator==(const LogPos& b) const = default;
};

// Position and far edge on one axis of the given extent (size codes already resolved).
void ResolveAxis(int align, int a, int b, int extent, int& pos, int& end);
// The size a size code asks the ctrl for, else (value, value).
Size ResolveSizeCode(const Ctrl& ctrl, int value);

// Access-key sets: 'A'..'Z' one bit each from bit 1, any other key bit 0, key 0 none.
dword AccessKeyBit(int key);

// The interface of a frame; frames are owned by whoever installs them.
class CtrlFrame {
public:
	virtual void FrameLayout(Rect& r) = 0;          // takes its part from r
	// The outward counterpart of FrameLayout: one takes the frame's room out of a rectangle, the
	// other adds it to a size, so an implementation must use the same thickness in both.
	virtual void FrameAddSize(Size& sz) = 0;        // adds its thickness
	virtual void FramePaint(Draw& w, const Rect& r) {}
	// The only call of this interface that names the ctrl. FrameRemove gets no argument, so a
	// frame that needs its ctrl at that point has to keep the one passed here.
	virtual void FrameAdd(Ctrl& ctrl) {}
	virtual void FrameRemove() {}
	virtual int  FramePaintMargin() const { return 0; }
	virtual ~CtrlFrame() {}
};

// One entry of a ctrl's frame list: the frame and the view left inside it and all frames
// before it, in the ctrl's own coordinates.
struct CtrlFrameEntry : Moveable<CtrlFrameEntry> {
	// The entry never deletes the frame, so the frame must stay alive for as long as an entry
	// points to it.
	CtrlFrame *frame = nullptr;
	int16_t      left = 0, top = 0, right = 0, bottom = 0;

	Rect GetRect() const      { return Rect(left, top, right, bottom); }
	// Narrows each edge to 16 bits without a check: 40000 would be stored as -25536.
	void SetRect(const Rect& r) { left = int16_t(r.left); top = int16_t(r.top); right = int16_t(r.right); bottom = int16_t(r.bottom); }
};

// The children form a doubly linked list threaded through their own sibling fields, so a ctrl can
// be in one parent's list at a time. Position is held twice, as placement words that say how to
// lay the ctrl out and as the resolved rectangle; a change to the first needs the second brought
// up to date. Derived classes override the virtual operations, while the fields are private and
// reached through the methods here.
class Ctrl : public Pte<Ctrl> {
public:
	// State reasons of StateChanged.
	enum {
		FOCUS      = 10,
		ACTIVATE   = 11,
		DEACTIVATE = 12,
		SHOW       = 13,
		ENABLE     = 14,
		EDITABLE   = 15,
		OPEN       = 16,
		CLOSE      = 17,
		POSITION   = 100,
		LAYOUTPOS  = 101,
	};

	Ctrl();

	// Fields and flags.
	Ctrl       *GetParent() const          { return parent; }
	Ctrl       *PrevSibling() const        { return prevSibling; }
	Ctrl       *NextSibling() const        { return nextSibling; }
	Ctrl       *FirstChild() const         { return firstChild; }
	Ctrl       *LastChild() const          { return lastChild; }
	NativeWindowRecord *GetNativeRecord() const { return top; }
	HWND        GetNativeWindow() const;   // the record's window; null without one
	dword       GetHorzPlacement() const   { return hpos; }
	dword       GetVertPlacement() const   { return vpos; }
	LogPos      GetLogPos() const          { return LogPos(hpos, vpos); }
	int         GetPaintMargin() const     { return paintMargin; }

	// The inline setters in this group store a flag and do nothing else: no repaint, layout or
	// notification follows. Visible, enabled and editable have no such setter here and change
	// through SetVisible, SetEnabled and SetEditable.
	bool        IsUnicodeKeys() const      { return unicodeKeys; }
	Ctrl&       SetUnicodeKeys(bool b = true) { unicodeKeys = b; return *this; }
	bool        IsFullRefreshPending() const { return fullRefresh; }
	void        SetFullRefreshPending(bool b) { fullRefresh = b; }
	bool        IsTransparent() const      { return transparent; }
	Ctrl&       SetTransparent(bool b = true) { transparent = b; return *this; }
	// The ctrl's own flag alone: a visible ctrl inside a hidden parent still answers true.
	bool        IsVisible() const          { return visible; }
	// Also the own flag alone; the base ShowsEnabled additionally asks the chain of parents.
	bool        IsEnabled() const          { return enabled; }
	bool        WantsFocus() const         { return wantsFocus; }
	Ctrl&       SetWantsFocus(bool b = true) { wantsFocus = b; return *this; }
	bool        IsInitialFocus() const     { return initialFocus; }
	Ctrl&       SetInitialFocus(bool b = true) { initialFocus = b; return *this; }
	bool        IsEditable() const         { return editable; }
	// Reads the flag directly, while WasModified is virtual and may be overridden to answer from
	// somewhere else.
	bool        IsModifiedFlag() const     { return modified; }
	bool        IgnoresMouse() const       { return ignoresMouse; }
	Ctrl&       SetIgnoresMouse(bool b = true) { ignoresMouse = b; return *this; }
	bool        IsInFrame() const          { return inFrame; }
	bool        InLoop() const             { return inLoop; }
	void        SetInLoop(bool b)          { inLoop = b; }
	bool        IsWindowOpenFlag() const   { return windowOpen; }
	void        SetWindowOpenFlag(bool b)  { windowOpen = b; }
	bool        IsPopup() const            { return popup; }
	void        SetPopupFlag(bool b)       { popup = b; }
	int         GetBackPaint() const       { return backPaint; }
	// Keeps the low two bits to fit the bit-field, so 5 is stored as 1.
	Ctrl&       SetBackPaint(int mode)     { backPaint = mode & 3; return *this; }
	bool        AreAccessKeysShown() const { return accessKeysShown; }
	void        SetAccessKeysShownFlag(bool b) { accessKeysShown = b; }
	bool        IsBeingDestroyed() const   { return destroying; }
	void        SetBeingDestroyed()        { destroying = true; }
	bool        IsEmbeddedNativeWindow() const { return embeddedNative; }
	void        SetEmbeddedNativeWindow(bool b) { embeddedNative = b; }
	bool        HasOwnChildWindow() const  { return ownChildWindow; }
	void        SetOwnChildWindow(bool b)  { ownChildWindow = b; }

	// Life cycle and state.
	void  DropInputState();
	void  CancelTrackingDeep();
	void  NotifyState(int reason);
	void  BroadcastState(int reason);
	void  SetVisible(bool show);
	void  Show(bool show = true)            { SetVisible(show); }
	void  Hide()                            { SetVisible(false); }
	void  SetEnabled(bool enable);
	void  Enable(bool enable = true)        { SetEnabled(enable); }
	void  Disable()                         { SetEnabled(false); }
	Ctrl& SetEditable(bool edit);
	bool  IsShownDeep() const;
	bool  IsWindowOpen() const;
	bool  IsForegroundWindow() const;
	void  SetForeground();
	void  ClearModifiedWithChildren();
	bool  WasModifiedWithChildren() const;

	// The action callback and the edit notifications.
	Ctrl&                   SetAction(const Function<void()>& f) { action = f; return *this; }
	const Function<void()>& GetAction() const { return action; }
	void  RunAction();
	void  NoteEdit();
	void  EditRefresh();
	void  EditAction();
	void  EditActionRefresh();

	// Info texts: part 0 the tip, 1 to 3 bar texts, 4 the layout id.
	Ctrl&  SetInfoPart(int i, const String& text);
	String GetInfoPart(int i) const;
	Ctrl&  SetTip(const String& text)       { return SetInfoPart(0, text); }
	String GetTip() const                   { return GetInfoPart(0); }
	Ctrl&  SetInfoText1(const String& text) { return SetInfoPart(1, text); }
	String GetInfoText1() const             { return GetInfoPart(1); }
	Ctrl&  SetInfoText2(const String& text) { return SetInfoPart(2, text); }
	String GetInfoText2() const             { return GetInfoPart(2); }
	Ctrl&  SetInfoText3(const String& text) { return SetInfoPart(3, text); }
	String GetInfoText3() const             { return GetInfoPart(3); }
	Ctrl&  SetLayoutId(const String& id)    { return SetInfoPart(4, id); }
	String GetLayoutId() const              { return GetInfoPart(4); }

	// Caret, in view coordinates.
	void SetCaretRect(int x, int y, int cx, int cy);
	// SetCaretRect wants a size, so the edges are subtracted: Rect(10, 5, 12, 20) becomes position
	// 10, 5 and size 2 by 15.
	void SetCaretFromRect(const Rect& r)    { SetCaretRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
	// No caret is expressed as a zero size, not by a separate flag.
	void KillCaret()                        { SetCaretRect(0, 0, 0, 0); }
	Rect CaretRect() const                  { return Rect(caretX, caretY, caretX + caretCx, caretY + caretCy); }

	// Modal loops.
	void EndLoop(int code);
	int  GetLoopResult() const              { return loopResult; }
	void SetLoopResult(int code)            { loopResult = code; }
	bool IsCurrentLoopCtrl() const;

	// Access keys.
	dword GatherAccessKeys() const;
	void  AutoAccessKeys();

	// The child tree.
	void  InsertChildAfter(Ctrl& child, Ctrl *after);
	// On a ctrl without children lastChild is null, so InsertChildAfter has to accept a null after
	// and make the child the first one.
	void  AppendChild(Ctrl& child)          { InsertChildAfter(child, lastChild); }
	void  InsertChildBefore(Ctrl& child, Ctrl *before);
	void  RemoveChild(Ctrl& child);
	void  Detach();
	// Returns the parent and not the child, so a << b << c makes both b and c children of a.
	Ctrl& operator<<(Ctrl& child)           { AppendChild(child); return *this; }

	int   ChildCount() const;
	Ctrl *ChildAt(int i) const;
	int   ChildIndex(const Ctrl *child) const;
	int   ViewChildCount() const;
	Ctrl *ViewChildAt(int i) const;
	int   ViewChildIndex(const Ctrl *child) const;
	// Direct parenthood only, and false for null; deeper descendants are a matter for
	// IsAncestorOf.
	bool  IsParentOf(const Ctrl *ctrl) const { return ctrl && ctrl->parent == this; }
	bool  IsAncestorOf(const Ctrl *ctrl) const;
	Ctrl       *TopCtrl();
	const Ctrl *TopCtrlConst() const;

	Ctrl       *GetOwner() const;
	Ctrl       *TopOwner() const;
	Ctrl       *LastActiveCtrl() const;
	TopWindow  *OwnerTopWindow() const;
	TopWindow  *MainTopWindow() const;

	bool TakeFocus();
	bool ForceFocus();
	bool HasFocus() const;
	bool HasFocusWithin() const;
	Ctrl *FocusInside() const;

	// Placement.
	Ctrl& SetPlacement(LogPos pos, bool inFrame);
	// The Place and Anchor helpers with inline bodies end in SetPlacement with inFrame false, the
	// PlaceFrame and FrameAnchor ones with true.
	Ctrl& PlaceLogPos(LogPos pos)                { return SetPlacement(pos, false); }
	// Replaces one axis and passes the other one's current word along. The inFrame value is sent
	// with every call, so set both axes of a ctrl through the same family, PlaceHorz with
	// PlaceVert or PlaceFrameHorz with PlaceFrameVert.
	Ctrl& PlaceHorz(dword word)                  { return SetPlacement(LogPos(word, vpos), false); }
	Ctrl& PlaceVert(dword word)                  { return SetPlacement(LogPos(hpos, word), false); }
	Ctrl& PlaceFrameLogPos(LogPos pos)           { return SetPlacement(pos, true); }
	Ctrl& PlaceFrameHorz(dword word)             { return SetPlacement(LogPos(word, vpos), true); }
	Ctrl& PlaceFrameVert(dword word)             { return SetPlacement(LogPos(hpos, word), true); }
	Ctrl& PlaceAt(int x, int y, int cx, int cy);
	Ctrl& PlaceRect(const Rect& r);
	Ctrl& PlaceRectRaw(const Rect& r);
	Ctrl& AnchorLeftTop(int x, int y, int cx, int cy);
	Ctrl& AnchorRect(const Rect& r);
	Ctrl& FrameAnchorLeft(int a, int b)          { return SetPlacement(LogPos(MakePlacement(ALIGN_START, a, b), vpos), true); }
	Ctrl& FrameAnchorTop(int a, int b)           { return SetPlacement(LogPos(hpos, MakePlacement(ALIGN_START, a, b)), true); }
	Ctrl& AnchorLeft(int a, int b)               { return PlaceHorz(MakePlacement(ALIGN_START, a, b)); }
	Ctrl& AnchorRight(int a, int b)              { return PlaceHorz(MakePlacement(ALIGN_END, a, b)); }
	Ctrl& AnchorTop(int a, int b)                { return PlaceVert(MakePlacement(ALIGN_START, a, b)); }
	Ctrl& AnchorBottom(int a, int b)             { return PlaceVert(MakePlacement(ALIGN_END, a, b)); }
	Ctrl& AnchorHorzStretch(int a, int b)        { return PlaceHorz(MakePlacement(ALIGN_BOTH, a, b)); }
	Ctrl& AnchorVertStretch(int a, int b)        { return PlaceVert(MakePlacement(ALIGN_BOTH, a, b)); }
	Ctrl& AnchorFill();
	// The arguments are swapped on the way: the offset goes into A and the size into B.
	// AnchorHorzCenter(200, 10) builds 0x500C8, which is ALIGN_CENTER with A 10 and B 200.
	Ctrl& AnchorHorzCenter(int size, int offset) { return PlaceHorz(MakePlacement(ALIGN_CENTER, offset, size)); }
	Ctrl& AnchorVertCenter(int size, int offset) { return PlaceVert(MakePlacement(ALIGN_CENTER, offset, size)); }
	Ctrl& AnchorLeftScaled(int a, int b);
	Ctrl& AnchorRightScaled(int a, int b);
	Ctrl& AnchorTopScaled(int a, int b);
	Ctrl& AnchorBottomScaled(int a, int b);
	Ctrl& AnchorHorzStretchScaled(int a, int b);
	Ctrl& AnchorVertStretchScaled(int a, int b);
	Ctrl& AnchorHorzCenterScaled(int size, int offset);
	Ctrl& AnchorVertCenterScaled(int size, int offset);

	void ApplyPlacement(dword horz, dword vert, bool inFrame);
	void UpdateRect(bool layout = true);
	void UpdateRectAndInvalidate(bool layout = true);
	void SyncLayout(int mode = 0);
	// Static, with the placement and both areas passed in, so a position can be worked out for a
	// LogPos the ctrl does not have yet. The ctrl itself is const here and is needed for the sizes
	// that size codes ask for.
	static Rect ComputePlacedRect(const Ctrl& ctrl, LogPos pos, const Rect& frameArea, const Rect& viewArea);
	Rect PlacedRectIn(const Rect& frameArea, const Rect& viewArea) const;

	Rect PlacedRect() const                  { return Rect(rectLeft, rectTop, rectRight, rectBottom); }
	// Size of the placed rectangle, frames included; ViewSize is for the area left inside the
	// frames.
	Size GetSize() const                     { return Size(rectRight - rectLeft, rectBottom - rectTop); }
	Rect ViewRect() const;
	Size ViewSize() const;
	Rect ScreenRect() const;
	Rect ScreenViewRect() const;
	Rect VisibleScreenRect() const;
	Rect VisibleScreenView() const;
	Size AddFrameSizes(int cx, int cy) const;
	Size AddFrameSizes(Size sz) const        { return AddFrameSizes(sz.cx, sz.cy); }

	// Frames, outermost first; there is always at least one.
	int        FrameCount() const;
	CtrlFrame& GetFrame(int i) const;
	Rect       FrameViewRect(int i) const;  // the view left inside frames 0 to i
	Ctrl&      PutFrame(int i, CtrlFrame& frame);
	Ctrl&      SetFrame(CtrlFrame& frame)    { return PutFrame(0, frame); }
	Ctrl&      AppendFrame(CtrlFrame& frame);
	Ctrl&      InsertFrameAt(int i, CtrlFrame& frame);
	Ctrl&      RemoveFrameAt(int i);
	int        FindFrame(const CtrlFrame& frame) const;
	Ctrl&      RemoveFrameObject(CtrlFrame& frame);
	Ctrl&      ClearFrames();

	// Refresh and painting.
	void Invalidate();
	void InvalidateFrame();
	void InvalidateFrameRect(const Rect& r);
	// Turns position and size into edges: 10, 20, 5, 6 becomes Rect(10, 20, 15, 26). The overloads
	// of PropagateInvalidate and ScrollView do the same, so take care not to pass a right or
	// bottom edge as cx or cy.
	void InvalidateFrameXY(int x, int y, int cx, int cy) { InvalidateFrameRect(Rect(x, y, x + cx, y + cy)); }
	void PropagateInvalidate(const Rect& r);
	void PropagateInvalidate(int x, int y, int cx, int cy) { PropagateInvalidate(Rect(x, y, x + cx, y + cy)); }
	void ScrollView(const Rect& r, int dx, int dy);
	void ScrollView(int x, int y, int cx, int cy, int dx, int dy) { ScrollView(Rect(x, y, x + cx, y + cy), dx, dy); }
	void ScrollView(int dx, int dy);
	void ReplayScrolls();
	bool AddScroll(const Rect& r, int dx, int dy);
	void InvalidateScrollStrips(const Rect& r, int dx, int dy);
	void ScrollChildArea(Ctrl *child, const Rect& scroll, const Rect& childRect, int dx, int dy);
	void FlushScrollChildMaps();
	// r is taken by non-const reference and can come back changed, so pass a copy when the
	// original rectangle is still needed.
	Ctrl *ToTopRect(Rect& r, bool frameCoordinates, bool clip = true) const;
	Rect VisibleViewRect() const;
	void PaintUpdateArea(SystemDraw& w, const Rect& r);
	void FlushPaint();
	void PaintRectNow(const Rect& r);
	void DrawCtrl(Draw& w, int x = 0, int y = 0);
	void DrawCtrlWithParent(Draw& w, int x = 0, int y = 0);
	void UseBackBuffer();
	void PaintCaret(Draw& w);
	void PaintTree(Draw& w, const Rect& clip);

	// Mouse.
	bool  GrabPointer();
	bool  ReleasePointer();
	bool  HoldsCapture() const;
	bool  IsUnderPointer() const;
	bool  HasPointerWithin() const;
	bool  PointerInViewRect(const Rect& r) const;
	bool  PointerInFrameRect(const Rect& r) const;
	Point PointerPosInView() const;
	bool  AcceptsMouse() const;
	Ctrl *MouseChildAt(Point& p);
	Image DeliverFrameMouse(int code, Point p, int delta, dword keyflags);
	Image DeliverMouseWithHooks(int code, Point p, int delta, dword keyflags);
	Image DeliverMouse(int code, Point p, int delta, dword keyflags);
	bool  ShowsAccessKeys() const;

	// Clipboard and drag and drop.
	int StartDrag(const HashMap<String, ClipEntry>& data, const Image& sample, dword actions);
	int StartDragFormats(const String& formats, const Image& sample, dword actions);
	int DoDragAndDrop(const char *formats, const Image& sample, dword actions,
	                  const HashMap<String, ClipEntry>& data);

	// The native window of a top-level ctrl.
	void CreateNativeWindow(HWND owner, dword style, dword exStyle, bool saveBits, int showCommand, bool dropShadow);
	void DestroyNativeWindow();
	void CloseNativeWindow();
	void OpenPopup(Ctrl *owner, bool saveBits = true, bool activate = true, bool dropShadow = false, bool topMost = false);
	void OpenPopupOverWindow(HWND owner, bool saveBits = true, bool activate = true, bool dropShadow = false, bool topMost = false);
	bool HasNativeWindow() const;
	HWND NativeOwnerWindow() const;
	Ctrl *OwnerCtrl() const;
	Rect GetNativeWindowRect() const;
	void ShowNativeWindow(bool show);
	void UpdateNativeWindow();
	void InvalidateWindowRect(const Rect& r);
	void ScrollWindowRect(const Rect& r, int dx, int dy);
	void PaintWindowRectNow(const Rect& r);
	void SetNativeForeground();
	bool IsNativeForeground() const;
	bool SetNativeFocus();
	bool HasNativeFocus() const;
	bool SetNativeCapture();
	bool ReleaseNativeCapture();
	bool HasNativeCapture() const;
	void ReleasePointerIf(bool release);
	void SetNativeRect(const Rect& r);
	void SetWindowAlpha(byte alpha);
	void StartCornerResize(); // a top-level ctrl's: the system's sizing loop from its bottom-right corner
	void FitIntoWorkArea();
	Rect BackEndScreenRect() const;

	// Virtual operations, in slot order.
	virtual void    NativeCreated(HWND window);
	virtual void    NativeDestroyed();
	virtual void    NativeDestroyMessage();
	virtual LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
	virtual bool    PreFilterMessage(MSG *msg);
	virtual bool    ConfirmInput();
	virtual void    DiscardInput();
	// PutValue and FetchValue are the pair the base class builds on: StreamValue, JsonValue and
	// XmlValue use both and ConfirmInput checks what FetchValue returns, so a ctrl that overrides
	// the two can be stored, loaded and validated without overriding those.
	virtual void    PutValue(const Value& v);
	virtual Value   FetchValue() const;
	virtual void    StreamValue(Stream& s);
	virtual void    JsonValue(JsonMapper& jio);
	virtual void    XmlValue(XmlMapper& xio);
	virtual void    MarkModified();
	virtual void    ClearModified();
	virtual bool    WasModified() const;
	virtual void    PaintView(Draw& w);
	virtual int     PaintMargin() const;
	virtual void    CancelTracking();
	virtual void    WindowActivated();
	virtual void    WindowDeactivated();
	virtual void    WindowDeactivatedBy(Ctrl *active);
	virtual Image   DispatchFrameMouse(int code, Point p, int delta, dword keyflags);
	virtual Image   DispatchMouse(int code, Point p, int delta, dword keyflags);
	virtual void    PointerEnter(Point p, dword keyflags);
	virtual void    PointerMove(Point p, dword keyflags);
	virtual void    LeftPress(Point p, dword keyflags);
	virtual void    LeftDoubleClick(Point p, dword keyflags);
	virtual void    LeftTripleClick(Point p, dword keyflags);
	virtual void    LeftAutoRepeat(Point p, dword keyflags);
	virtual void    LeftDragStart(Point p, dword keyflags);
	virtual void    LeftLongPress(Point p, dword keyflags);
	virtual void    LeftRelease(Point p, dword keyflags);
	virtual void    RightPress(Point p, dword keyflags);
	virtual void    RightDoubleClick(Point p, dword keyflags);
	virtual void    RightTripleClick(Point p, dword keyflags);
	virtual void    RightAutoRepeat(Point p, dword keyflags);
	virtual void    RightDragStart(Point p, dword keyflags);
	virtual void    RightLongPress(Point p, dword keyflags);
	virtual void    RightRelease(Point p, dword keyflags);
	virtual void    MiddlePress(Point p, dword keyflags);
	virtual void    MiddleDoubleClick(Point p, dword keyflags);
	virtual void    MiddleTripleClick(Point p, dword keyflags);
	virtual void    MiddleAutoRepeat(Point p, dword keyflags);
	virtual void    MiddleDragStart(Point p, dword keyflags);
	virtual void    MiddleLongPress(Point p, dword keyflags);
	virtual void    MiddleRelease(Point p, dword keyflags);
	virtual void    WheelTurn(Point p, int delta, dword keyflags);
	virtual void    PointerLeave();
	virtual void    DropOver(Point p, PasteClip& clip);
	virtual void    FrameDropOver(Point p, PasteClip& clip);
	virtual void    DropAutoRepeat(Point p);
	virtual void    DropEnter();
	virtual void    DropLeave();
	virtual String  RenderDropData(const String& format) const;
	virtual String  RenderSelectionData(const String& format) const;
	virtual Image   PointerImage(Point p, dword keyflags);
	virtual bool    KeyInput(dword key, int count);
	virtual void    FocusGained();
	virtual void    FocusLost();
	virtual bool    ShortcutKey(dword key);
	virtual dword   UsedAccessKeys() const;
	virtual void    DistributeAccessKeys(dword used);
	virtual void    InputProcessed();
	// The Child operations pass up from parent to parent in their base versions, so an override
	// that does not call the base ends the climb at that ctrl.
	virtual void    ChildFrameMouse(Ctrl *child, int code, Point p, int delta, dword keyflags);
	virtual void    ChildMouse(Ctrl *child, int code, Point p, int delta, dword keyflags);
	virtual void    ChildFocusGained();
	virtual void    ChildFocusLost();
	virtual void    ChildInserted(Ctrl *child);
	virtual void    ChildDetached(Ctrl *child);
	virtual void    ParentChanged();
	virtual void    StateChanged(int reason);
	virtual void    ArrangeChildren();
	virtual Size    MinimumSize() const;
	virtual Size    StandardSize() const;
	virtual Size    MaximumSize() const;
	virtual bool    ShowsEnabled() const;
	virtual Rect    OpaqueArea() const;
	virtual Rect    TransparentArea() const;
	virtual void    ValueEdited();
	virtual void    CloseWindow();
	virtual String  Description() const;
	virtual void    NoteMinimumSize(Size sz);

	virtual ~Ctrl();

private:
	// Null for a top-level ctrl; NativeCreated and NativeDestroyed act on that condition, and
	// notifications passed up stop there.
	Ctrl               *parent = nullptr;
	NativeWindowRecord *top = nullptr;
	int32_t               loopResult = 0;
	Ctrl               *prevSibling = nullptr;
	Ctrl               *nextSibling = nullptr;
	Ctrl               *firstChild = nullptr;
	Ctrl               *lastChild = nullptr;
	dword               hpos = MakePlacement(ALIGN_START, 0, 0);
	dword               vpos = MakePlacement(ALIGN_START, 0, 0);
	// Sixteen bits an edge, like the frame entries, so coordinates must stay within -32768 to
	// 32767.
	int16_t               rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
	// The first frame inline; the marker is 0 for none, 1 for the inline one alone, else the
	// address of the heap list of the further entries.
	CtrlFrameEntry      frame0;
	uintptr_t           frameMarker = 0;
	String              info;
	int16_t               caretX = 0, caretY = 0, caretCx = 0, caretCy = 0;
	byte                paintMargin = 0;
	// Adjacent bit-fields share one memory location, so writing one flag can rewrite its
	// neighbours; changes from two threads need the GUI lock even when they touch different flags.
	bool                unicodeKeys : 1 = false;
	bool                fullRefresh : 1 = false;
	bool                transparent : 1 = false;
	bool                visible : 1 = true;
	bool                enabled : 1 = true;
	bool                wantsFocus : 1 = true;
	bool                initialFocus : 1 = true;
	bool                editable : 1 = true;
	bool                modified : 1 = false;
	bool                ignoresMouse : 1 = false;
	bool                inFrame : 1 = false;
	bool                inLoop : 1 = false;
	bool                windowOpen : 1 = false;
	bool                popup : 1 = false;
	byte                backPaint : 2 = 2;
	bool                accessKeysShown : 1 = false;
	bool                destroying : 1 = false;
	bool                embeddedNative : 1 = false;
	bool                ownChildWindow : 1 = false;
	Function<void()>    action;

	typedef Vector<CtrlFrameEntry> FrameTail;

	// The marker values 0 and 1 both mean there is no heap list. A real list address is aligned
	// and therefore above 1, so it cannot be confused with them. With three frames, the first is
	// in frame0 and the tail holds the other two.
	FrameTail        *GetFrameTail() const { return frameMarker > 1 ? (FrameTail *)frameMarker : nullptr; }
	CtrlFrameEntry&   FrameEntry(int i) const;
	void              SetFrameList(const Vector<CtrlFrameEntry>& list);
	void              ReleaseFrameTail();
	// Returns the list by value, so edits to it reach the ctrl only when it is handed back through
	// SetFrameList.
	Vector<CtrlFrameEntry> GetFrameList() const;
	void              FrameListChanged();
	void              StoreRect(const Rect& r);
	void              UnlinkChild(Ctrl& child);

};

// The shared frame that takes no room and paints nothing.
CtrlFrame& GetNullFrame();

// Hooks that watch or swallow input and state notifications; true consumes the event.
typedef bool (*MouseHookFn)(Ctrl *ctrl, bool inFrame, int code, Point p, int delta, dword keyflags);
// The hooks are plain function pointers without a context argument, so a hook has to keep its
// state in globals or statics, and it is removed by passing the same function again.
typedef bool (*KeyHookFn)(Ctrl *ctrl, dword key, int count);
typedef bool (*StateHookFn)(Ctrl *ctrl, int reason);

void InstallMouseHook(MouseHookFn hook);
void RemoveMouseHook(MouseHookFn hook);
void InstallKeyHook(KeyHookFn hook);
void RemoveKeyHook(KeyHookFn hook);
void InstallStateHook(StateHookFn hook);
void RemoveStateHook(StateHookFn hook);
bool CallMouseHooks(Ctrl *ctrl, bool inFrame, int code, Point p, int delta, dword keyflags);
bool CallKeyHooks(Ctrl *ctrl, dword key, int count);

// The validation hook: true when the value was an error value and has been reported.
typedef bool (*ErrorValueHookFn)(const Value& v);
// Returned by reference, so assigning to the result installs another hook. ConfirmInput calls
// through it without a null test, so it must hold a callable function.
ErrorValueHookFn& ErrorValueHookRef();
bool ShowErrorValueBox(const Value& v);

// Diagnostic texts naming a ctrl.
String DescribeCtrl(const Ctrl *ctrl);
String CtrlDebugName(const Ctrl& ctrl);
String CtrlDebugNameOrNull(const Ctrl *ctrl);
String CtrlWindowDebugName(const Ctrl& ctrl);

// Top-level ctrls and modal runs.
Vector<Ctrl *> TopCtrlsExceptPopups();
void           CloseTopCtrls(); // CloseWindow on each, one after the other
bool           IsInOwnerChain(const Ctrl *ctrl, const Ctrl *candidate);
// The returned list is of the type EnableListedCtrls takes, so a caller can keep it for the length
// of the modal run and then pass it on. It holds handles and not plain pointers because a ctrl may
// be destroyed in between.
Vector<PteHandle<Ctrl>> DisableOtherTops(const Vector<Ctrl *>& list, const Ctrl *modal);
void           EnableListedCtrls(const Vector<PteHandle<Ctrl>>& list);

// Scope guard for a modal run: the constructor and destructor bracket it, and the members carry
// state from one to the other. It cannot be copied, since each copy would run the destructor for
// the same list. Give the object a name, because an unnamed temporary ends at once, before the
// loop starts.
class ModalDisabler : NoCopy {
public:
	ModalDisabler(Ctrl *modal, bool foregroundOnly = false);
	~ModalDisabler();

private:
	PteHandle<Ctrl>         focus;
	bool                    foregroundOnly;
	Vector<PteHandle<Ctrl>> disabled;
};

// Focus traversal in document order; true when the focus moved.
bool FocusNextInTree(Ctrl *ctrl, Ctrl *container, bool deep = false, bool initialOnly = false, bool force = false);
// There is no initialOnly here, so the fourth argument means something else than in
// FocusNextInTree: the values false, true after the container set force in this call and
// initialOnly in the other.
bool FocusPrevInTree(Ctrl *ctrl, Ctrl *container, bool deep = false, bool force = false);
bool IsDHCtrl(const Ctrl *ctrl);

// The work area of the first monitor that holds the point, else the primary one.
Rect WorkAreaAt(Point p);

} // namespace Qel
