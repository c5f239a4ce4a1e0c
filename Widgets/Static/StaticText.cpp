/*
 * Paints static texts and gives labels their access keys: SetLabel takes a marked key out of the
 * text, ShortcutKey answers it by moving the focus onward, and DistributeAccessKeys picks one
 * where none was marked.
 */
#include <Widgets/Widgets.h>

namespace Qel {

StaticText::StaticText()
{
	lbl.horzAlign = 1;
	SetTransparent();
	SetIgnoresMouse();
	SetWantsFocus(false);
}

void StaticText::PaintView(Draw& w)
{
	Size sz = ViewSize();
	if(!IsTransparent())
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	PaintAt(this, w, Rect(0, 0, sz.cx, sz.cy), !ShowsEnabled(), false, false, ShowsAccessKeys());
}

Label& Label::AssignLabel(const char *text)
{
	lbl.accessKey = 0;
	// Also lifts an earlier SetNoAutoAccessKey; SetLabel leaves that flag alone.
	noAutoAccessKey = false;
	AssignText(text);
	return *this;
}

Label& Label::SetLabel(const char *text)
{
	String plain;
	lbl.accessKey = ExtractAccessKey(text ? text : "", plain);
	AssignText(plain);
	return *this;
}

bool Label::ShortcutKey(dword key)
{
	if(!MatchAccessKey(lbl.accessKey, key))
		return false;
	FocusNextInTree(this, GetParent());
	return true;
}

// A label lends an automatic key to the control after it when that control has none.
void Label::DistributeAccessKeys(dword used)
{
	if(noAutoAccessKey)
		return;
	Ctrl *next = NextSibling();
	if(GetParent() && next && !lbl.accessKey && next->IsInitialFocus()) {
		// The next control distributes its own keys first, and the label picks one only if it
		// still has none. The pick joins the used keys before they are passed on.
		next->DistributeAccessKeys(used);
		if(!next->GatherAccessKeys()) {
			lbl.accessKey = ChooseAccessKey(lbl.text, used);
			if(lbl.accessKey)
				Invalidate();
			used |= AccessKeyBit(int(lbl.accessKey & 0xffff));
		}
	}
	Ctrl::DistributeAccessKeys(used);
}

} // namespace Qel
