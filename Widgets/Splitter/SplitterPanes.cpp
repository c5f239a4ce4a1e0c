/*
 * Keeps the splitter's panes and its stored state. The panes are the child controls in sibling
 * order, and the positions and minimum sizes are indexed by that order, so each change of panes
 * must keep the lists in step. The layout itself is left to ArrangeChildren.
 */
#include <Widgets/Widgets.h>

namespace Qel {

// The most positions a stored form may announce before its values are read: a damaged
// count must not reserve memory it will never fill.
static const dword MAX_STORED_RESERVE = 21845;

// An int32 in the stream's little-endian form; a short stream is a load error.
static void StreamInt(Stream& s, int& v)
{
	if(s.IsStoring())
		s.Put32(v);
	else if(!s.IsError() && !s.GetAll(&v, 4))
		v = 0;
}

Splitter& Splitter::SetHorz(Ctrl& left, Ctrl& right)
{
	vertical = false;
	return SetPanes(left, right);
}

Splitter& Splitter::SetVert(Ctrl& top, Ctrl& bottom)
{
	vertical = true;
	return SetPanes(top, bottom);
}

Splitter& Splitter::SetPanes(Ctrl& a, Ctrl& b)
{
	RemoveAllPanes();
	AppendPane(a);
	AppendPane(b);
	ArrangeChildren();
	return *this;
}

Splitter& Splitter::AppendPane(Ctrl& ctrl)
{
	AppendChild(ctrl);
	ArrangeChildren();
	return *this;
}

Splitter& Splitter::InsertPane(int i, Ctrl& ctrl)
{
	if(i >= 0 && i < ChildCount()) {
		Ctrl *before = FirstChild();
		for(int k = 0; k < i; k++)
			before = before->NextSibling();
		InsertChildBefore(ctrl, before);
		positions.Clear(); // spread evenly again by the layout
	}
	else
		AppendChild(ctrl);
	ArrangeChildren();
	return *this;
}

void Splitter::ReplacePane(Ctrl& old, Ctrl& ctrl)
{
	if(old.GetParent() != this)
		return;
	// The newcomer goes in ahead of the old pane before that one leaves, so it gets the same pane
	// index, and the positions and minimums at that index now apply to it.
	ctrl.PlaceRect(old.PlacedRect());
	InsertChildBefore(ctrl, &old);
	RemoveChild(old);
}

void Splitter::RemovePane(Ctrl& ctrl)
{
	if(ctrl.GetParent() != this || ctrl.IsInFrame())
		return;
	int i = 0;
	Ctrl *c = FirstChild();
	for(; c && c != &ctrl; c = c->NextSibling())
		i += !c->IsInFrame();
	// A pane goes with the bar after it, the last pane with the bar before it. With positions 3000
	// and 6000, removing the middle pane drops 6000, and so does removing the last one.
	bool follows = false;
	for(Ctrl *n = ctrl.NextSibling(); n; n = n->NextSibling())
		follows = follows || !n->IsInFrame();
	if(follows && i < positions.GetCount())
		positions.Remove(i);
	else if(!follows && i > 0 && i - 1 < positions.GetCount())
		positions.Remove(i - 1);
	if(i < minSizes.GetCount())
		minSizes.Remove(i);
	if(i < minPixels.GetCount())
		minPixels.Remove(i);
	RemoveChild(ctrl);
}

void Splitter::RemoveAllPanes()
{
	while(Ctrl *c = FirstChild())
		RemoveChild(*c);
	positions.Clear();
	minSizes.Clear();
	minPixels.Clear();
}

void Splitter::Reset()
{
	RemoveAllPanes();
	zoomedPane = -1;
	vertical = false;
}

void Splitter::StreamValue(Stream& s)
{
	int version = 2;
	s.SerializeCount(version);
	if(s.IsLoading() && (version < 0 || version > 2)) {
		s.SetLoadError();
		return;
	}
	if(version >= 2) {
		dword n = positions.GetCount();
		s.SerializePackedCount(n);
		if(s.IsLoading()) {
			positions.Clear();
			positions.Reserve(int(std::min<dword>(n, MAX_STORED_RESERVE)));
			// Stops at the first failed read, so a count larger than the data costs no more than
			// one extra entry. The partial list is then dropped.
			for(dword i = 0; i < n && !s.IsError(); i++)
				StreamInt(s, positions.Add());
			if(s.IsError())
				positions.Clear();
		}
		else
			for(int& p : positions)
				StreamInt(s, p);
	}
	else {
		// Reached only on loading, since storing writes version 2. The older forms hold a single
		// position.
		int p = positions.GetCount() ? positions[0] : 10000;
		StreamInt(s, p);
		if(s.IsLoading() && !s.IsError())
			SetSplitPos(p, 0);
	}
	if(version >= 1) {
		s.SerializeCount(zoomedPane);
		if(version == 1 && zoomedPane == 3)
			zoomedPane = -1;
	}
	if(!s.IsLoading())
		return;
	// The cast turns negative values into huge ones, so one test rejects both -1 and 10001.
	for(int p : positions)
		if(dword(p) > 10000) {
			positions.Clear();
			s.SetLoadError();
			break;
		}
	// Checked against the panes present now: they must be added before loading, or a stored zoom
	// counts as a load error.
	if(zoomedPane >= PaneCount()) {
		zoomedPane = -1;
		s.SetLoadError();
	}
	ArrangeChildren();
}

} // namespace Qel
