// The rich-text view's text, settings, geometry, layout, painting, scrolling and size
// tracking; RichTextCtrl's presets.
#include <Widgets/Widgets.h>

namespace Qel {

// Lays out a rich text on one endless page and paints the part in sight. The page and the scroll
// bar count in dots, the view in pixels, and GetZoom ties the two together. A new text passes
// through Replaced, which drops the old positions and calls RefreshLayout to measure the text and
// set the scroll range; PaintView then draws with the same page rectangle. Settings that change
// the measures must call RefreshLayout as well, while colours need only a repaint.
void OpenWebLink(const String& link) {
	// The lower-case copy serves the comparison alone; the link is opened as it was written.
	String l = ToLowerAscii(link, CHARSET_UTF8);
	if(l.StartsWith("http://") || l.StartsWith("https://"))
		OpenInBrowser(link);
}

RichTextView::RichTextView() {
	background = StylePaper();
	SetFrame(EditFieldLookFrame());
	AppendFrame(scrollbar);
	scrollbar.SetLineSize(100);
	scrollbar.scrollCallback = [this] { ScrollContent(); };
	SetWantsFocus(false);
	WhenLink = [](const String& link) { OpenWebLink(link); };
}

RichTextView::~RichTextView() = default;

// Text.

void RichTextView::Replaced() {
	// These positions count into the old text and mean nothing in the new one.
	anchor = cursor = selstart = selend = 0;
	highlight = -1;
	// Sets the position to 0 with the old sizes first, because RefreshLayout keeps whatever
	// position it finds.
	scrollbar.SetRange(0, scrollbar.GetPageSize(), scrollbar.GetTotalSize());
	RefreshLayout();
	EditRefresh();
}

void RichTextView::SetQtf(const String& qtf, Zoom z) {
	RichText t = ParseQtf(qtf.Begin());
	if(z.m != z.d)
		t.ScaleByZoom(z);
	text = std::move(t);
	// A scroll step grows with the text: zoom 3/2 makes it 150 dots. A zero divisor gives 0
	// instead of a division by zero.
	scrollbar.SetLineSize(z.d ? 100 * z.m / z.d : 0);
	Replaced();
}

// Takes over a text as it stands and leaves the scroll step alone; PickZoomed sets the step before
// coming here.
void RichTextView::Pick(RichText&& t) {
	text = std::move(t);
	Replaced();
}

void RichTextView::PickZoomed(RichText&& t, Zoom z) {
	if(z.m != z.d)
		t.ScaleByZoom(z);
	scrollbar.SetLineSize(z.d ? 100 * z.m / z.d : 0);
	Pick(std::move(t));
}

void RichTextView::Clear() {
	text.ClearAll();
	Replaced();
}

void RichTextView::PutValue(const Value& v) {
	SetQtf(v.ToString());
}

// Writes the text as it is held, so a zoom applied by SetQtf is part of the result. A blank text
// gives an empty Value.
Value RichTextView::FetchValue() const {
	if(text.IsBlank())
		return Value();
	return WriteQtf(text, CHARSET_UTF8, QTF_BODY | QTF_CRLF);
}

// Settings.

RichTextView& RichTextView::SetPageWidth(int dots) {
	pagecx = dots;
	// The old position was measured in the old layout, so the view returns to the top.
	scrollbar.ScrollTo(0);
	RefreshLayout();
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetZoom(Zoom z) {
	zoom = z;
	scrollbar.ScrollTo(0);
	RefreshLayout();
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetBackground(Color c) {
	background = c;
	SetTransparent(IsNull(c));
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetTextColor(Color c) {
	textcolor = c;
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetMargins(const Rect& m) {
	margin = m;
	scrollbar.ScrollTo(0);
	RefreshLayout();
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetHorzMargins(int n) {
	return SetMargins(Rect(n, margin.top, n, margin.bottom));
}

RichTextView& RichTextView::SetVertMargins(int n) {
	return SetMargins(Rect(margin.left, n, margin.right, n));
}

RichTextView& RichTextView::SetAllMargins(int n) {
	return SetMargins(Rect(n, n, n, n));
}

RichTextView& RichTextView::SetLinkColors(bool b) {
	linkcolors = b;
	Invalidate();
	return *this;
}

RichTextView& RichTextView::SetClipObjects(bool b) {
	clipobjects = b;
	Invalidate();
	return *this;
}

// Geometry.

Zoom RichTextView::GetZoom() const {
	if(zoom.d)
		return zoom;
	// Without a set zoom the page width fills the view: 992 pixels for 3968 dots is 1/4, so 400
	// dots take 100 pixels.
	return Zoom(ViewSize().cx - margin.left - margin.right, pagecx);
}

int RichTextView::ToPixels(int dots) const {
	Zoom z = GetZoom();
	return z.d ? IntMulDiv(dots, z.m, z.d) : 0;
}

int RichTextView::ToDots(int pixels) const {
	Zoom z = GetZoom();
	// Margins wider than the view make z.m zero or negative; the answer is then 0.
	return z.m > 0 ? IntMulDiv(pixels, z.d, z.m) : 0;
}

int RichTextView::TextWidth(bool lessBar) const {
	if(!zoom.d)
		return pagecx;
	int cx = ViewSize().cx - margin.left - margin.right;
	// Takes off the width of an auto-hiding bar that is not shown now, giving the width left once
	// it appears.
	if(lessBar && !scrollbar.IsVisible() && scrollbar.IsAutoHide())
		cx -= scrollbar.GetStyle().barSize;
	return zoom.m ? IntMulDiv(cx, zoom.d, zoom.m) : 0;
}

Rect RichTextView::PageRect() const {
	return Rect(0, 0, std::max(TextWidth(), 0), INT_MAX);
}

int RichTextView::ContentHeight() const {
	return ToPixels(text.GetHeightOnPage(PageRect()).y);
}

int RichTextView::CenterOffset() const {
	int page = scrollbar.GetPageSize(), total = scrollbar.GetTotalSize();
	// In dots, like both sizes: a page of 500 and a text of 300 give 100.
	return vcenter && page > total ? (page - total) / 2 : 0;
}

// Undoes PaintView's shifts. The scroll position is added in pixels, rounded as in painting: at
// zoom 1/4 with no margin, y 10 at position 400 gives (10 + 100) * 4 = 440.
Point RichTextView::ToTextPoint(Point p) const {
	return Point(ToDots(p.x - margin.left),
	             ToDots(p.y - margin.top + ToPixels(scrollbar.GetPosition())) - CenterOffset());
}

int RichTextView::PositionAtPoint(Point p) const {
	Point tp = ToTextPoint(p);
	if(tp.y < 0 || tp.y >= scrollbar.GetTotalSize() || text.GetPartCount() == 0)
		return -1;
	return text.PositionAt(tp.x, PagePos(0, tp.y), PageRect());
}

// Layout, painting and scrolling.

void RichTextView::RefreshLayout() {
	int total = text.GetHeightOnPage(PageRect()).y;
	int page = ToDots(ViewSize().cy - margin.top - margin.bottom);
	scroller.Reset(); // the next scroll repaints everything
	scrollbar.SetRange(scrollbar.GetPosition(), std::max(page, 0), total);
}

void RichTextView::PaintView(Draw& w) {
	Size sz = ViewSize();
	if(!IsNull(background))
		w.FillRect(0, 0, sz.cx, sz.cy, background);
	int pos = scrollbar.GetPosition();
	int offset = ToPixels(pos);
	// Two states are pushed, the clipped margins and the scroll shift, and both must be popped at
	// the end.
	w.PushClipOffset(margin.left, margin.top, sz.cx - margin.left - margin.right,
	                 sz.cy - margin.top - margin.bottom);
	w.PushOffset(0, -offset);
	RichPaintInfo pi;
	pi.zoom = GetZoom();
	if(selstart < selend) {
		pi.selection_start = selstart;
		pi.selection_end = selend;
	}
	if(!linkcolors)
		pi.hyperlink_ink = Color();
	pi.index_entry_ink = Color();
	// GotoLabel clears the mark to INT_NULL, which becomes the painter's -1 here.
	pi.position_mark = IsNull(highlight) ? -1 : highlight;
	pi.text_ink = textcolor;
	// Limits painting to the part in sight, from the scroll position down by the view's height.
	pi.top = PagePos(0, pos);
	pi.bottom = PagePos(0, pos + ToDots(sz.cy));
	pi.use_object_cache = true;
	pi.object_placeholders = sizetracking;
	pi.shrink_objects = clipobjects;
	pi.dark = ColorLuma(StylePaper()) < 100;
	SimplePageDraw pw(w);
	text.Paint(pw, Rect(0, CenterOffset(), std::max(TextWidth(), 0), INT_MAX), pi);
	w.PopState();
	w.PopState();
}

void RichTextView::ScrollContent() {
	Size sz = ViewSize();
	scroller.Scroll(*this, Rect(margin.left, margin.top, sz.cx - margin.right, sz.cy - margin.bottom),
	                ToPixels(scrollbar.GetPosition()));
}

void RichTextView::WheelTurn(Point, int delta, dword) {
	scrollbar.ScrollByWheel(delta);
}

// While a window edge is dragged, objects paint as boxes; 250 ms after the last change they
// paint properly.
void RichTextView::ArrangeChildren() {
	// Cleared first, so that a closed or non-lazy view paints its objects properly at once.
	sizetracking = false;
	if(IsWindowOpen() && lazy) {
		sizetracking = true;
		KillSetTimedCallOf(this, 250, [this] { EndSizeTracking(); }, 1);
	}
	RefreshLayout();
	Invalidate();
}

void RichTextView::EndSizeTracking() {
	sizetracking = false;
	Invalidate();
}

// Labels.

bool RichTextView::GotoLabel(const String& label, bool highlightIt) {
	// The old mark goes even if no label matches, which is why the failing path repaints too.
	highlight = INT_NULL;
	WString want = label.ToWString();
	for(const RichIndexEntry& e : text.GatherIndexEntries(PageRect(), 0))
		if(e.text == want) {
			scrollbar.ScrollTo(e.pos.y);
			if(highlightIt)
				highlight = e.position;
			Invalidate();
			return true;
		}
	Invalidate();
	return false;
}

// RichTextCtrl.

RichTextCtrl::RichTextCtrl() {
	// One dot is one pixel here, and the text itself is scaled instead. Callers of SetQtf must
	// therefore pass the screen zoom, as PutValue does.
	SetZoom(Zoom(1, 1));
	SetBackground(Color());
	SetFrame(GetNullFrame());
	GetScrollBar().UseAutoHide();
}

RichTextCtrl::~RichTextCtrl() = default;

void RichTextCtrl::PutValue(const Value& v) {
	SetQtf(v.ToString(), *RichTextZoomValue());
}

} // namespace Qel
