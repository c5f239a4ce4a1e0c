// The base behaviour of Ctrl's virtual operations that concern values, validation, access
// keys and the notifications that pass up to the parent.
#include "CtrlInternal.h"

namespace Qel {

// Only a ctrl without a parent and with a record keeps the handle; on others the call has no
// effect.
void Ctrl::NativeCreated(HWND window)
{
	// Held until the method returns. The recursive walks below take it again on each level, so it
	// has to allow nested locking by one thread.
	GuiLock __;
	if(!parent && top)
		top->window = window;
}

void Ctrl::NativeDestroyed()
{
	GuiLock __;
	if(!parent)
		DestroyNativeWindow();
}

void Ctrl::NativeDestroyMessage() {}

bool Ctrl::PreFilterMessage(MSG *) { return false; }

// Depth first, own value before the children; the first failure ends the walk, with the focus
// requested for the ctrl whose value failed.
bool Ctrl::ConfirmInput()
{
	GuiLock __;
	// A hidden or disabled ctrl counts as valid together with its whole subtree.
	if(!visible || !enabled)
		return true;
	if(ErrorValueHookRef()(FetchValue())) {
		TakeFocus();
		return false;
	}
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		if(!q->ConfirmInput())
			return false;
		// The call ran overridable code that may have moved q elsewhere; its sibling link would
		// then lead into another list. The other child loops here test the same.
		if(q->parent != this)
			break;
	}
	return true;
}

void Ctrl::DiscardInput()
{
	GuiLock __;
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->DiscardInput();
		if(q->parent != this)
			break;
	}
}

void  Ctrl::PutValue(const Value&) {}
Value Ctrl::FetchValue() const { return Value(); }

// The own value comes first, then each child's in order, and this method adds no names or counts,
// so loading needs the same tree as storing.
void Ctrl::StreamValue(Stream& s)
{
	GuiLock __;
	Value v;
	if(s.IsStoring())
		v = FetchValue();
	v.Serialize(s);
	if(s.IsLoading())
		PutValue(v);
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->StreamValue(s);
		if(q->parent != this)
			break;
	}
}

// Unlike StreamValue, this handles the own value only and does not go down to the children;
// XmlValue is the same.
void Ctrl::JsonValue(JsonMapper& jio)
{
	GuiLock __;
	Value v;
	if(jio.IsStoring())
		v = FetchValue();
	v.Jsonize(jio);
	if(jio.IsLoading())
		PutValue(v);
}

void Ctrl::XmlValue(XmlMapper& xio)
{
	GuiLock __;
	Value v;
	if(xio.IsStoring())
		v = FetchValue();
	v.Xmlize(xio);
	if(xio.IsLoading())
		PutValue(v);
}

void Ctrl::MarkModified()        { GuiLock __; modified = true; }
void Ctrl::ClearModified()       { GuiLock __; modified = false; }
bool Ctrl::WasModified() const   { GuiLock __; return modified; }

void Ctrl::PaintView(Draw&) {}
int  Ctrl::PaintMargin() const { return 0; }
void Ctrl::CancelTracking() {}
void Ctrl::WindowActivated() {}
void Ctrl::WindowDeactivated() {}
void Ctrl::WindowDeactivatedBy(Ctrl *) {}

void Ctrl::PointerEnter(Point, dword) {}
void Ctrl::PointerMove(Point, dword) {}
void Ctrl::LeftPress(Point, dword) {}
// Falls back to the press, so a ctrl that handles only LeftPress also sees the later clicks of a
// fast series. The right button does likewise, the middle one does not.
void Ctrl::LeftDoubleClick(Point p, dword keyflags) { LeftPress(p, keyflags); }
void Ctrl::LeftTripleClick(Point p, dword keyflags) { LeftPress(p, keyflags); }
void Ctrl::LeftAutoRepeat(Point, dword) {}
void Ctrl::LeftDragStart(Point, dword) {}
void Ctrl::LeftLongPress(Point, dword) {}
void Ctrl::LeftRelease(Point, dword) {}
void Ctrl::RightPress(Point, dword) {}
void Ctrl::RightDoubleClick(Point p, dword keyflags) { RightPress(p, keyflags); }
void Ctrl::RightTripleClick(Point p, dword keyflags) { RightPress(p, keyflags); }
void Ctrl::RightAutoRepeat(Point, dword) {}
void Ctrl::RightDragStart(Point, dword) {}
void Ctrl::RightLongPress(Point, dword) {}
void Ctrl::RightRelease(Point, dword) {}
void Ctrl::MiddlePress(Point, dword) {}
void Ctrl::MiddleDoubleClick(Point, dword) {}
void Ctrl::MiddleTripleClick(Point, dword) {}
void Ctrl::MiddleAutoRepeat(Point, dword) {}
void Ctrl::MiddleDragStart(Point, dword) {}
void Ctrl::MiddleLongPress(Point, dword) {}
void Ctrl::MiddleRelease(Point, dword) {}
void Ctrl::PointerLeave() {}

void   Ctrl::DropOver(Point, PasteClip&) {}
void   Ctrl::FrameDropOver(Point, PasteClip&) {}
void   Ctrl::DropAutoRepeat(Point) {}
void   Ctrl::DropEnter() {}
void   Ctrl::DropLeave() {}
String Ctrl::RenderDropData(const String& format) const { return RenderSelectionData(format); }
String Ctrl::RenderSelectionData(const String&) const { return String(); }

Image Ctrl::PointerImage(Point, dword) { return ArrowCursorImage(); }
bool  Ctrl::KeyInput(dword, int) { return false; }
void  Ctrl::FocusGained() {}
void  Ctrl::FocusLost() {}

dword Ctrl::UsedAccessKeys() const { return 0; }

dword AccessKeyBit(int key)
{
	// 'A' gives bit 1 and 'Z' bit 26, 0x4000000. Lower-case letters and digits all share bit 0, so
	// they cannot be told apart.
	if(key >= 'A' && key <= 'Z')
		return dword(1) << (key - 'A' + 1);
	return key ? 1 : 0;
}

void Ctrl::DistributeAccessKeys(dword used)
{
	GuiLock __;
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		q->DistributeAccessKeys(used);
		if(q->parent != this)
			break;
		// Read after q has distributed, so a key q has just taken counts as used for the siblings
		// that follow.
		used |= q->UsedAccessKeys();
	}
}

dword Ctrl::GatherAccessKeys() const
{
	GuiLock __;
	dword keys = UsedAccessKeys();
	for(Ctrl *q = firstChild; q; q = q->nextSibling) {
		keys |= q->GatherAccessKeys();
		if(q->parent != this)
			break;
	}
	return keys;
}

void Ctrl::AutoAccessKeys()
{
	GuiLock __;
	// Gathering comes first so that the used set already holds the keys of ctrls later in the
	// order, and an early ctrl can avoid them.
	DistributeAccessKeys(GatherAccessKeys());
}

// The operations that pass up to the parent.
void Ctrl::InputProcessed()
{
	GuiLock __;
	if(parent)
		parent->InputProcessed();
}

void Ctrl::ChildFrameMouse(Ctrl *child, int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	if(parent)
		parent->ChildFrameMouse(child, code, p, delta, keyflags);
}

// child and p pass up unchanged: p is not converted to each parent's coordinates, and child may be
// a deeper descendant.
void Ctrl::ChildMouse(Ctrl *child, int code, Point p, int delta, dword keyflags)
{
	GuiLock __;
	if(parent)
		parent->ChildMouse(child, code, p, delta, keyflags);
}

void Ctrl::ChildFocusGained()
{
	GuiLock __;
	if(parent)
		parent->ChildFocusGained();
}

void Ctrl::ChildFocusLost()
{
	GuiLock __;
	if(parent)
		parent->ChildFocusLost();
}

void Ctrl::ChildInserted(Ctrl *child)
{
	GuiLock __;
	if(parent)
		parent->ChildInserted(child);
}

void Ctrl::ChildDetached(Ctrl *child)
{
	GuiLock __;
	if(parent)
		parent->ChildDetached(child);
}

void Ctrl::ParentChanged() {}
void Ctrl::StateChanged(int) {}
void Ctrl::ArrangeChildren() {}

bool Ctrl::ShowsEnabled() const
{
	GuiLock __;
	if(!enabled)
		return false;
	// One disabled ancestor is enough to make the subtree show as disabled.
	return parent ? parent->ShowsEnabled() : true;
}

Rect Ctrl::OpaqueArea() const
{
	GuiLock __;
	if(transparent)
		return Rect();
	Size sz = ViewSize();
	return Rect(0, 0, sz.cx, sz.cy);
}

Rect   Ctrl::TransparentArea() const { return Rect(); }
void   Ctrl::ValueEdited() {}
String Ctrl::Description() const { return String(); }
void   Ctrl::NoteMinimumSize(Size) {}

} // namespace Qel
