// Printing rich text page by page: each layout page centred on the paper, with the page
// number under it when the text has a page-number format.
#include <Widgets/Widgets.h>

namespace Qel {

void PrintRichTextPages(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages) {
	int last = text.GetHeightOnPage(page).page;
	int count = last + 1;
	Size mm = w.GetPageSizeMM();
	Size paper(mm.cx * 6000 / 254, mm.cy * 6000 / 254);
	int pw = page.right - page.left, ph = page.bottom - page.top;
	int x = (paper.cx - pw) / 2, y = (paper.cy - ph) / 2;
	for(int p : pages) {
		w.BeginPage();
		// The text is painted in page coordinates: its page's top-left corner goes to (x, y).
		w.PushOffset(x - page.left, y - page.top);
		PrintPageDraw pd(w, p);
		RichPaintInfo pi;
		pi.top = PagePos(p, 0);
		pi.bottom = PagePos(p + 1, 0);
		pi.index_entry_ink = Color();
		if(text.GetNoLinkInk())
			pi.hyperlink_ink = Color();
		text.Paint(pd, page, pi);
		w.PopState();
		if(!text.GetPageNumberFormat().IsEmpty() && last != 0) {
			String label = FormatTwo(text.GetPageNumberFormat().Begin(), p + 1, count);
			Font f = Font(Font::SANSSERIF, 90).Italic();
			int lw = GetWStringSize(label.ToWString(), f).cx;
			w.DrawString(x + pw - lw, y + ph + 100, label, f, DefaultInk);
		}
		w.EndPage();
	}
}

void PrintRichText(Draw& w, const RichText& text, const Rect& page) {
	Vector<int> pages;
	int last = text.GetHeightOnPage(page).page;
	for(int p = 0; p <= last; p++)
		pages.Add(p);
	PrintRichTextPages(w, text, page, pages);
}

bool PrintRichTextWithDialog(const RichText& text, const Rect& page, int currentpage, const char *name) {
	PrinterJob job(name);
	job.CurrentPage(currentpage);
	job.MinMaxPage(0, text.GetHeightOnPage(page).page);
	job.Landscape(page.right - page.left > page.bottom - page.top);
	if(!job.Execute())
		return false;
	PrintRichTextPages(job.GetDraw(), text, page, job.GetPages());
	return true;
}

} // namespace Qel
