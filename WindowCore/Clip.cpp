// The clipboard and drag-and-drop data model: clip entries, the accepting of an offer, the
// routing of a hovering drag to the ctrl under the pointer, drag entry points and the name
// of internal drags.
#include "CtrlInternal.h"

namespace Qel {

// Each unit gives two bytes, so 0x20AC becomes AC 20 and the result is twice as long as the text.
String WStringToClipBytes(const WString& text)
{
	String s;
	for(int i = 0; i < text.GetLength(); i++) {
		wchar c = text[i];
		s.Cat(char(c & 0xFF));
		s.Cat(char(c >> 8));
	}
	return s;
}

// An odd last byte is dropped: 5 bytes give 2 units. The byte casts keep values above 7F from
// being sign-extended into the other half.
WString ClipBytesToWString(const String& bytes)
{
	WString s;
	for(int i = 0; i + 1 < bytes.GetLength(); i += 2)
		s.Cat(wchar(byte(bytes[i]) | (byte(bytes[i + 1]) << 8)));
	return s;
}

String DefaultClipRender(const Value& data) { return data.ToString(); }

void ClipDataMapCleanup(ClipDataMap& map) { map.Clear(); }

// Marks the offer as accepted in either case; the result tells the caller whether to take the data
// now or is only being asked during a hover.
bool PasteClip::Accept()
{
	accepted = true;
	return paste;
}

bool PasteClip::AcceptFormats(const char *formats)
{
	for(const String& name : SplitByChar(formats, ';', true)) {
		// A repeated call for the format already taken answers without fetching the data again.
		if(accepted && format == name)
			return paste;
		if(IsAvailable(name.Begin())) {
			accepted = true;
			// While hovering, acceptance is enough, so format and data stay untouched.
			if(!paste)
				return false;
			format = name;
			data = Get(name.Begin());
			return true;
		}
	}
	return false;
}

PasteClip& SystemClipboardClip()
{
	GuiLock __;
	static PasteClip clip;
	return clip;
}

PasteClip& FreshClipboardClip()
{
	GuiLock __;
	static PasteClip clip;
	// With no format remembered, AcceptFormats does not take its shortcut for a name accepted
	// earlier and looks at what is available again.
	clip.format.Clear();
	return clip;
}

static PasteClip& EmptyClipRecord()
{
	static PasteClip clip;
	return clip;
}

PasteClip& EmptyPasteClip()
{
	GuiLock __;
	PasteClip& clip = EmptyClipRecord();
	// Callers get a reference they can change, so the shared record is reset on each call.
	clip = PasteClip();
	return clip;
}

bool IsEmptyPasteClip(const PasteClip& clip)
{
	// Compares addresses, not contents: a copy of the empty clip does not count.
	return &clip == &EmptyClipRecord();
}

// The drag over a window.

namespace {

PteHandle<Ctrl> sDropTarget;
// Its address is also the key of the repeating timed call.
Point           sDropPoint;
bool            sDropInFrame;
PteHandle<Ctrl> sDragSourceTable;
Uuid            sInternalDragId;

// A copy of the last offer, kept so that DragDropRepeat can deliver it after the caller's clip is
// gone.
PasteClip& StoredClip()
{
	static PasteClip clip;
	return clip;
}

void DeliverDrop(Ctrl *ctrl, Point p, bool inFrame, PasteClip& clip)
{
	if(inFrame)
		ctrl->FrameDropOver(p, clip);
	else
		ctrl->DropOver(p, clip);
}

} // namespace

Ctrl *GetDropTargetCtrl() { GuiLock __; return sDropTarget; }

// Walks from the top ctrl towards the innermost one under the pointer and stops at the first that
// accepts, so a parent is asked before its children.
void DragDropOver(Ctrl *topCtrl, Point screenPoint, PasteClip& clip)
{
	GuiLock __;
	KillTimedCalls(&sDropPoint);
	StoredClip() = clip;
	Ctrl *target = nullptr;
	PteHandle<Ctrl> q(topCtrl);
	while(q) {
		if(!q->IsEnabled()) {
			target = q;
			break;
		}
		if(q->AcceptsMouse()) {
			Rect view = q->ScreenViewRect();
			bool inFrame = !Contains(view, screenPoint);
			// Frame points count from the ctrl's outer corner, view points from the view's. With
			// the ctrl at (100, 100) and its view at (110, 130), the pointer at (105, 120) is in
			// the frame and gives (5, 20).
			Point p = screenPoint - TopLeft(inFrame ? q->ScreenRect() : view);
			DeliverDrop(q, p, inFrame, clip);
			// The handler may have destroyed the ctrl, which empties the handle.
			if(!q)
				break;
			sDropPoint = p;
			sDropInFrame = inFrame;
			if(clip.IsAccepted()) {
				target = q;
				break;
			}
		}
		Point local = screenPoint - TopLeft(q->ScreenRect());
		q = q->MouseChildAt(local);
	}
	if(target != sDropTarget) {
		if(Ctrl *old = sDropTarget)
			old->DropLeave();
		sDropTarget = target;
		if(Ctrl *now = sDropTarget)
			now->DropEnter();
	}
	// Repeats every 40 ms while the pointer rests; the next move stops it first.
	if(sDropTarget)
		SetTimedCall(-40, DragDropRepeat, &sDropPoint);
}

void DragDropRepeat()
{
	GuiLock __;
	PteHandle<Ctrl> t(sDropTarget);
	if(!t) {
		KillTimedCalls(&sDropPoint);
		return;
	}
	t->DropAutoRepeat(sDropPoint);
	if(t) {
		// Works on a copy, so that what the handler accepts does not stay in the stored offer.
		PasteClip clip = StoredClip();
		DeliverDrop(t, sDropPoint, sDropInFrame, clip);
	}
}

void DragDropLeave()
{
	GuiLock __;
	if(Ctrl *t = sDropTarget) {
		t->DropLeave();
		KillTimedCalls(&sDropPoint);
		sDropTarget.Release();
	}
}

// Starting drags and internal drags.

int Ctrl::StartDrag(const HashMap<String, ClipEntry>& data, const Image& sample, dword actions)
{
	return DoDragAndDrop("", sample, actions, data);
}

int Ctrl::StartDragFormats(const String& formats, const Image& sample, dword actions)
{
	return DoDragAndDrop(formats, sample, actions, HashMap<String, ClipEntry>());
}

String InternalClipFormatName(const char *a, const char *b)
{
	GuiLock __;
	return "Qel Internal clip:" + sInternalDragId.ToString() + "-" + a + "-" + b;
}

// A new id for each call makes the names from InternalClipFormatName differ from those of earlier
// drags.
void SetDragSourceTable(Ctrl *table)
{
	GuiLock __;
	sInternalDragId.Generate();
	sDragSourceTable = table;
}

Ctrl *GetDragSourceTable() { GuiLock __; return sDragSourceTable; }

// Hands over the value with its render function instead of calling Render here.
void AppendClip(const char *format, const ClipEntry& entry)
{
	AppendClipboardDelayed(format, entry.GetData(), entry.GetRender());
}

void AppendClipMap(const ClipDataMap& map)
{
	for(int i = 0; i < map.GetCount(); i++)
		AppendClip(map.GetKey(i), map[i]);
}

const char *RtfClipFormats() { return "Rich Text Format;text/rtf;application/rtf"; }

} // namespace Qel
