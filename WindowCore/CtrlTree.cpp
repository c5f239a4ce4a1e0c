// The child tree: linking and unlinking with their notifications and repaints, queries over
// the children, the top, owner and TopWindow lookups, and the focus walks in document order.
#include "CtrlInternal.h"

namespace Qel {

// Keeps a ctrl's children in a doubly linked sibling list and walks it for lookups and focus
// moves. Linking happens in one insertion method and unlinking in UnlinkChild, which keep
// firstChild, lastChild and both sibling links in step. Top and owner lookups climb the parent
// links, then may hop to the owner's tree. The focus walks go in document order, a parent before
// its children, and their static scans rely on the caller's GuiLock.
void Ctrl::InsertChildAfter(Ctrl& child, Ctrl *after)
{
	GuiLock __;
	if(&child == after)
		return;
	bool isNew = true;
	// A child already here is only moved: it is unlinked first, so the links read below no longer
	// include it, and it gets no OPEN notification. A child of another parent leaves through
	// RemoveChild and counts as new.
	if(child.parent == this) {
		UnlinkChild(child);
		isNew = false;
	}
	else if(child.parent)
		child.parent->RemoveChild(child);
	child.parent = this;
	// after must be a child of this ctrl; null puts the child first. With A, B and after = A, the
	// result is A, child, B.
	if(after) {
		child.prevSibling = after;
		child.nextSibling = after->nextSibling;
		if(after->nextSibling)
			after->nextSibling->prevSibling = &child;
		else
			lastChild = &child;
		after->nextSibling = &child;
	}
	else {
		child.prevSibling = nullptr;
		child.nextSibling = firstChild;
		if(firstChild)
			firstChild->prevSibling = &child;
		else
			lastChild = &child;
		firstChild = &child;
	}
	child.CancelTrackingDeep();
	if(isNew)
		child.UpdateRectAndInvalidate(true);
	ChildInserted(&child);
	child.ParentChanged();
	if(isNew && IsWindowOpen())
		child.NotifyState(OPEN);
}

// A null before appends. If child already stands right before it, prevSibling is the child itself
// and InsertChildAfter returns without a change.
void Ctrl::InsertChildBefore(Ctrl& child, Ctrl *before)
{
	GuiLock __;
	if(!before)
		AppendChild(child);
	else
		InsertChildAfter(child, before->prevSibling);
}

void Ctrl::RemoveChild(Ctrl& child)
{
	GuiLock __;
	if(child.parent != this)
		return;
	child.InvalidateFrame();
	UnlinkChild(child);
	child.ParentChanged();
	if(IsWindowOpen())
		child.NotifyState(CLOSE);
}

void Ctrl::Detach()
{
	GuiLock __;
	if(parent)
		parent->RemoveChild(*this);
}

void Ctrl::UnlinkChild(Ctrl& child)
{
	GuiLock __;
	// Called while the child still has its parent and its place in the list, so its position can
	// still be found.
	ChildDetached(&child);
	child.DropInputState();
	child.parent = nullptr;
	if(child.prevSibling)
		child.prevSibling->nextSibling = child.nextSibling;
	else
		firstChild = child.nextSibling;
	if(child.nextSibling)
		child.nextSibling->prevSibling = child.prevSibling;
	else
		lastChild = child.prevSibling;
	child.prevSibling = child.nextSibling = nullptr;
}

// Queries.

int Ctrl::ChildCount() const
{
	GuiLock __;
	int n = 0;
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		n++;
	return n;
}

Ctrl *Ctrl::ChildAt(int i) const
{
	GuiLock __;
	Ctrl *q = firstChild;
	while(q && i-- > 0)
		q = q->nextSibling;
	return q;
}

int Ctrl::ChildIndex(const Ctrl *child) const
{
	GuiLock __;
	int i = 0;
	for(Ctrl *q = firstChild; q; q = q->nextSibling, i++)
		if(q == child)
			return i;
	return -1;
}

int Ctrl::ViewChildCount() const
{
	GuiLock __;
	int n = 0;
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		if(!q->inFrame)
			n++;
	return n;
}

Ctrl *Ctrl::ViewChildAt(int i) const
{
	GuiLock __;
	// i drops only on children outside the frame, because inFrame is tested first. With frame
	// child F, then A and B, index 1 skips F, falls to 0 on A and returns B.
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		if(!q->inFrame && i-- <= 0)
			return q;
	return nullptr;
}

int Ctrl::ViewChildIndex(const Ctrl *child) const
{
	GuiLock __;
	int i = 0;
	for(Ctrl *q = firstChild; q; q = q->nextSibling)
		if(!q->inFrame) {
			if(q == child)
				return i;
			i++;
		}
	return -1;
}

bool Ctrl::IsAncestorOf(const Ctrl *ctrl) const
{
	GuiLock __;
	for(const Ctrl *q = ctrl ? ctrl->parent : nullptr; q; q = q->parent)
		if(q == this)
			return true;
	return false;
}

Ctrl *Ctrl::TopCtrl()
{
	GuiLock __;
	Ctrl *q = this;
	while(q->parent)
		q = q->parent;
	return q;
}

const Ctrl *Ctrl::TopCtrlConst() const
{
	GuiLock __;
	const Ctrl *q = this;
	while(q->parent)
		q = q->parent;
	return q;
}

bool IsDHCtrl(const Ctrl *ctrl)
{
	return dynamic_cast<const DHCtrl *>(ctrl);
}

// Owners.

Ctrl *Ctrl::GetOwner() const { GuiLock __; return OwnerCtrl(); }
Ctrl *Ctrl::TopOwner() const { GuiLock __; return TopCtrlConst()->OwnerCtrl(); }

Ctrl *Ctrl::LastActiveCtrl() const
{
	GuiLock __;
	return !parent && top ? top->lastActive.Get() : nullptr;
}

TopWindow *Ctrl::OwnerTopWindow() const
{
	GuiLock __;
	// Stops at the nearest TopWindow: a top of another type passes the search on to its owner's
	// tree.
	for(const Ctrl *q = this; q;) {
		const Ctrl *t = q->TopCtrlConst();
		if(TopWindow *w = dynamic_cast<TopWindow *>(const_cast<Ctrl *>(t)))
			return w;
		q = t->OwnerCtrl();
	}
	return nullptr;
}

TopWindow *Ctrl::MainTopWindow() const
{
	GuiLock __;
	const Ctrl *q = TopCtrlConst();
	// Goes to the end of the owner chain, past any TopWindow on the way; the result is null if the
	// last top is not a TopWindow.
	while(const Ctrl *owner = q->OwnerCtrl())
		q = owner->TopCtrlConst();
	return dynamic_cast<TopWindow *>(const_cast<Ctrl *>(q));
}

// Focus.

bool Ctrl::TakeFocus()
{
	GuiLock __;
	if(!enabled || !wantsFocus || !IsShownDeep() || !IsWindowOpen())
		return false;
	return ForceFocus();
}

static bool Reachable(Ctrl *q)
{
	return q->IsWindowOpen() && q->IsShownDeep() && q->IsEnabled();
}

static bool ScanForward(Ctrl *p, bool deep, bool initialOnly, bool force)
{
	for(Ctrl *q = p; q; q = q->NextSibling()) {
		if(Reachable(q)) {
			if(deep) {
				// A deep walk passes over a frame ctrl itself but still scans its children.
				if(!q->IsInFrame()) {
					if(force) {
						q->ForceFocus();
						return true;
					}
					if((!initialOnly || q->IsInitialFocus()) && q->TakeFocus())
						return true;
				}
				if(ScanForward(q->FirstChild(), true, initialOnly, force))
					return true;
			}
			else if(force) {
				q->ForceFocus();
				return true;
			}
			else {
				if((!initialOnly || q->IsInitialFocus()) && q->TakeFocus())
					return true;
				if(ScanForward(q->FirstChild(), false, initialOnly, false))
					return true;
			}
		}
		if(!q->GetParent())
			break;
	}
	return false;
}

bool FocusNextInTree(Ctrl *ctrl, Ctrl *container, bool deep, bool initialOnly, bool force)
{
	GuiLock __;
	if(!ctrl)
		return false;
	if(ScanForward(ctrl->FirstChild(), deep, initialOnly, force))
		return true;
	if(ctrl->GetParent() && ScanForward(ctrl->NextSibling(), deep, initialOnly, force))
		return true;
	// Climbs and tries what follows each ancestor. The ancestors themselves come earlier in
	// document order, so they are not tried, and the walk does not wrap round at container.
	for(;;) {
		ctrl = ctrl->GetParent();
		if(!ctrl || ctrl == container)
			return false;
		if(ctrl->GetParent() && ScanForward(ctrl->NextSibling(), deep, initialOnly, force))
			return true;
	}
}

static bool ScanBackward(Ctrl *p, bool deep, bool force)
{
	for(Ctrl *q = p; q; q = q->PrevSibling()) {
		if(Reachable(q)) {
			if(deep) {
				// Children come before their parent here, the last one first. With A holding B and
				// C, followed by D, going back from D tries C, B, then A.
				if(ScanBackward(q->LastChild(), true, force))
					return true;
				if(!q->IsInFrame()) {
					if(force) {
						q->ForceFocus();
						return true;
					}
					if(q->TakeFocus())
						return true;
				}
			}
			else if(force) {
				// A forced walk goes down to the last reachable descendant; q takes the focus only
				// when none of its children is reachable.
				if(!ScanBackward(q->LastChild(), false, true))
					q->ForceFocus();
				return true;
			}
			else {
				if(ScanBackward(q->LastChild(), false, false))
					return true;
				if(q->TakeFocus())
					return true;
			}
		}
		if(!q->GetParent())
			break;
	}
	return false;
}

bool FocusPrevInTree(Ctrl *ctrl, Ctrl *container, bool deep, bool force)
{
	GuiLock __;
	if(!ctrl || ctrl == container)
		return false;
	if(ctrl->GetParent() && ScanBackward(ctrl->PrevSibling(), deep, force))
		return true;
	for(;;) {
		ctrl = ctrl->GetParent();
		if(!ctrl || ctrl == container)
			return false;
		// A deep walk never focuses a frame ctrl, in either direction.
		if(!(deep && ctrl->IsInFrame()) && ctrl->TakeFocus())
			return true;
		if(ctrl->GetParent() && ScanBackward(ctrl->PrevSibling(), deep, force))
			return true;
	}
}

} // namespace Qel
