// Printing rich text: a print job over the default printer or the system print dialog, the
// page target that lets one page through to the printer, and the page-by-page printing.
#pragma once

namespace Qel {

// Paints page `page` on the printer and every other page into nothing.
class PrintPageDraw : public PageDraw {
public:
	PrintPageDraw(Draw& printer, int page) : page(page), printer(&printer) {}
	Draw& PageAt(int p) override { return p == page ? *printer : nil; }

	int     page;
	Draw   *printer;
	NilDraw nil;
};

class PrinterJob {
public:
	explicit PrinterJob(const char *name = nullptr);
	~PrinterJob();
	PrinterJob(const PrinterJob&) = delete;
	PrinterJob& operator=(const PrinterJob&) = delete;

	// Pages are 0-based here and 1-based in the dialog.
	PrinterJob& MinMaxPage(int first, int last) { minpage = first + 1; maxpage = last + 1; return *this; }
	PrinterJob& CurrentPage(int page)           { currentpage = page + 1; return *this; }
	PrinterJob& Landscape(bool b = true)        { landscape = b; return *this; }

	bool  Execute()                             { return Run(true); }
	// The printer's Draw, from the default printer when the job has not run; a NilDraw when
	// no printer can be opened.
	Draw& GetDraw();
	const Vector<int>& GetPages() const         { return pages; }

	// Fills the page list as a run of the dialog with these choices would.
	static Vector<int> PageList(int from, int to, int copies);

private:
	void       *dialog = nullptr; // the PRINTDLGA record, kept between runs
	One<Draw>   draw;
	Vector<int> pages;
	int         minpage = 1, maxpage = 1;
	int         currentpage = 1;
	bool        landscape = false;
	String      name;

	bool Run(bool withdialog);
	void FreeDialog();
};

void PrintRichTextPages(Draw& w, const RichText& text, const Rect& page, const Vector<int>& pages);
void PrintRichText(Draw& w, const RichText& text, const Rect& page);
bool PrintRichTextWithDialog(const RichText& text, const Rect& page, int currentpage = 0,
                             const char *name = nullptr);

} // namespace Qel
