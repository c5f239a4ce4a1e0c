// The frame list of a ctrl: the first entry held inline, the others in a heap list; every
// change rebuilds the list, swaps it in and runs a layout pass.
#include "CtrlInternal.h"

namespace Qel {

// The marker has three meanings: 0 for no frame, 1 for frame0 alone, and any other value is the
// pointer to the heap list with entries 1 and up.
int Ctrl::FrameCount() const
{
	return frameMarker == 0 ? 0 : frameMarker == 1 ? 1 : GetFrameTail()->GetCount() + 1;
}

CtrlFrameEntry& Ctrl::FrameEntry(int i) const
{
	ASSERT(i >= 0 && i < FrameCount());
	return i == 0 ? const_cast<CtrlFrameEntry&>(frame0) : (*GetFrameTail())[i - 1];
}

CtrlFrame& Ctrl::GetFrame(int i) const { GuiLock __; return *FrameEntry(i).frame; }
Rect       Ctrl::FrameViewRect(int i) const { GuiLock __; return FrameEntry(i).GetRect(); }

Vector<CtrlFrameEntry> Ctrl::GetFrameList() const
{
	Vector<CtrlFrameEntry> list;
	for(int i = 0; i < FrameCount(); i++)
		list.Add(FrameEntry(i));
	return list;
}

// The marker must be rewritten here, as it would otherwise still hold the freed pointer. The
// dropped frames get no FrameRemove.
void Ctrl::ReleaseFrameTail()
{
	delete GetFrameTail();
	frameMarker = frame0.frame ? 1 : 0;
}

// The new list is complete before it replaces the old one, so an exception while it is
// built leaves the ctrl as it was.
void Ctrl::SetFrameList(const Vector<CtrlFrameEntry>& list)
{
	FrameTail *tail = nullptr;
	if(list.GetCount() > 1) {
		tail = new FrameTail;
		for(int i = 1; i < list.GetCount(); i++)
			tail->Add(list[i]);
	}
	delete GetFrameTail();
	if(list.IsEmpty()) {
		frame0 = CtrlFrameEntry();
		frameMarker = 0;
	}
	else {
		frame0 = list[0];
		// A pointer from new is never 0 or 1, so it cannot be mistaken for the two plain markers.
		frameMarker = tail ? (uintptr_t)tail : 1;
	}
}

void Ctrl::FrameListChanged()
{
	SyncLayout(0);
	InvalidateFrame();
}

// Keeps only the address, and nothing here deletes a frame: the caller's frame must outlive its
// place in the list. The entry's rectangle is filled by the next layout pass.
static CtrlFrameEntry EntryOf(CtrlFrame& f)
{
	CtrlFrameEntry e;
	e.frame = &f;
	return e;
}

// Missing slots are filled with the null frame: with one entry and i = 3, three are added and the
// last is replaced. Putting the same frame again skips FrameRemove and FrameAdd but still runs the
// layout.
Ctrl& Ctrl::PutFrame(int i, CtrlFrame& frame)
{
	GuiLock __;
	Vector<CtrlFrameEntry> list = GetFrameList();
	while(list.GetCount() <= i)
		list.Add(EntryOf(GetNullFrame()));
	CtrlFrame *old = list[i].frame;
	list[i] = EntryOf(frame);
	SetFrameList(list);
	if(old != &frame) {
		old->FrameRemove();
		frame.FrameAdd(*this);
	}
	FrameListChanged();
	return *this;
}

Ctrl& Ctrl::AppendFrame(CtrlFrame& frame)
{
	return InsertFrameAt(FrameCount(), frame);
}

Ctrl& Ctrl::InsertFrameAt(int i, CtrlFrame& frame)
{
	GuiLock __;
	Vector<CtrlFrameEntry> list = GetFrameList();
	list.Insert(min(max(i, 0), list.GetCount()), EntryOf(frame));
	SetFrameList(list);
	frame.FrameAdd(*this);
	FrameListChanged();
	return *this;
}

// An index out of range changes nothing. Removing the last entry leaves the null frame in its
// place, so the list does not become empty.
Ctrl& Ctrl::RemoveFrameAt(int i)
{
	GuiLock __;
	Vector<CtrlFrameEntry> list = GetFrameList();
	if(i < 0 || i >= list.GetCount())
		return *this;
	CtrlFrame *old = list[i].frame;
	list.Remove(i);
	if(list.IsEmpty())
		list.Add(EntryOf(GetNullFrame()));
	SetFrameList(list);
	old->FrameRemove();
	FrameListChanged();
	return *this;
}

int Ctrl::FindFrame(const CtrlFrame& frame) const
{
	GuiLock __;
	for(int i = 0; i < FrameCount(); i++)
		if(FrameEntry(i).frame == &frame)
			return i;
	return -1;
}

// Only the first entry with this frame goes.
Ctrl& Ctrl::RemoveFrameObject(CtrlFrame& frame)
{
	int i = FindFrame(frame);
	return i >= 0 ? RemoveFrameAt(i) : *this;
}

Ctrl& Ctrl::ClearFrames()
{
	GuiLock __;
	// GetFrameList returns a copy, so a FrameRemove that changes the frames cannot disturb this
	// loop.
	for(const CtrlFrameEntry& e : GetFrameList())
		e.frame->FrameRemove();
	Vector<CtrlFrameEntry> list;
	list.Add(EntryOf(GetNullFrame()));
	SetFrameList(list);
	FrameListChanged();
	return *this;
}

} // namespace Qel
