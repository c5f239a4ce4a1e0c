// The displays that show QTF values in lists and tables, and the pagination of a document
// into one recorded drawing per page.
#include <RichText/RichText.h>

namespace Qel {

namespace {

// The zoom is applied to the parsed text itself, so callers measure and paint at Zoom(1, 1) and
// the two agree.
RichText ParseScaled(const String& qtf) {
	RichText t = ParseQtf(qtf);
	Zoom z = *RichTextZoomValue();
	t.ScaleByZoom(z);
	return t;
}

String InkedQtf(const Value& q, Color ink) {
	return FormatThree("[@(%d.%d.%d) ", ink.GetR(), ink.GetG(), ink.GetB()) + q.ToString();
}

} // namespace

Size QTFDisplayCls::GetStdSize(const Value& q) const {
	RichText t = ParseScaled(q.GetString());
	int w = t.GetWidth();
	return Size(w, t.GetHeight(Zoom(1, 1), w));
}

Size QTFDisplayCls::RatioSize(const Value& q, int cx, int cy) const {
	// A height is worked out only for a given width with cy left at 0; otherwise the natural size
	// is the answer.
	if(cx <= 0 || cy != 0)
		return GetStdSize(q);
	RichText t = ParseScaled(q.GetString());
	return Size(cx, t.GetHeight(Zoom(1, 1), cx));
}

void QTFDisplayCls::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const {
	RichText t = ParseScaled(InkedQtf(q, ink));
	w.FillRect(r, paper);
	w.PushClipOffset(r.left, r.top, r.right - r.left, r.bottom - r.top);
	RichPaintInfo pi;
	pi.zoom = Zoom(1, 1);
	pi.position_mark = 0;
	if(style & (0x1 | 0x4 | 0x8))
		pi.text_ink = ink;
	t.PaintOnDraw(w, 0, 0, r.right - r.left, pi);
	w.PopState();
}

void QTFDisplayCCls::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const {
	RichText t = ParseScaled(InkedQtf(q, ink));
	w.FillRect(r, paper);
	w.PushClipOffset(r.left, r.top, r.right - r.left, r.bottom - r.top);
	int h = t.GetHeight(Zoom(1, 1), r.right - r.left);
	// Text taller than the rectangle starts at its top: a rectangle 40 high gives text of 30 an
	// offset of 5, and text of 50 gets 0 rather than -5.
	t.PaintAt(Zoom(1, 1), w, 0, std::max((r.bottom - r.top - h) / 2, 0), r.right - r.left);
	w.PopState();
}

const Display& GetQtfDisplay() {
	static QTFDisplayCls d;
	return d;
}

const Display& GetQtfDisplayCentered() {
	static QTFDisplayCCls d;
	return d;
}

// Hands out this same object for whichever page is being recorded, so a reference kept from an
// earlier call draws into the page asked for last.
Draw& DrawingPageDraw__::PageAt(int p) {
	if(p == current_page)
		return *this;
	Flush();
	current_page = p;
	Create(page_size, true);
	return *this;
}

void DrawingPageDraw__::Flush() {
	if(current_page < 0)
		return;
	Drawing d = FinishDrawing();
	// Pages may be skipped or revisited: empty drawings fill a gap, and Append adds to what the
	// page already holds.
	while(pages.GetCount() <= current_page)
		pages.Add();
	pages[current_page].Append(d);
}

Vector<Drawing> PaginateToDrawings(const RichText& text, Size page) {
	DrawingPageDraw__ pw;
	pw.page_size = page;
	RichPaintInfo pi;
	pi.top = PagePos(0, 0);
	pi.bottom = PagePos(0x7FFFFFFF, 0x7FFFFFFF);
	pi.hyperlink_ink = Color();
	pi.index_entry_ink = Color();
	text.Paint(pw, Rect(0, 0, page.cx, page.cy), pi);
	// No later page change stores the last page, so it needs this call before the pages are moved
	// out.
	pw.Flush();
	return std::move(pw.pages);
}

Value RunPagesHandler(const RichText& text, Size page, int a, bool flag, int b) {
	Value result;
	Vector<Drawing> pages = PaginateToDrawings(text, page);
	if(PageRenderHookFn h = GetPageRenderHook())
		if(pages.GetCount())
			h(result, pages, page, a, flag, b);
	return result;
}

} // namespace Qel
