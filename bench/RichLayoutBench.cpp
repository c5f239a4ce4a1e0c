// Rich-text layout and painting against Wine's RichEdit (EM_FORMATRANGE of the same text as
// RTF into a memory DC) in the same program: a 100-page document laid out and painted page
// by page, the repaint of one unchanged page, and layout time against document size.
// Ratios above 1 mean ours is faster. Tables nested in header rows are measured against the
// same nesting without header rows: layout time should grow with the depth alone.
#include <RichText/RichText.h>

#include "Timing.h"

#include <richedit.h>

#include <cstdio>
#include <string>

using namespace Qel;
using QelBench::Measure;
using QelBench::MeasurePair;

namespace {

const char *kWords[] = {"layout", "of", "rich", "text", "over", "pages", "with", "paragraphs", "and", "fonts"};

// About 30 paragraphs of 60 words each make 10 pages of 8.5 x 11 inches.
void MakeTexts(int paragraphs, std::string& qtf, std::string& rtf) {
	rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs20 ";
	unsigned seed = 7;
	for(int i = 0; i < paragraphs; i++) {
		std::string text;
		for(int w = 0; w < 60; w++) {
			seed = seed * 1103515245 + 12345;
			text += kWords[(seed >> 16) % 10];
			text += ' ';
		}
		bool bold = i % 5 == 0;
		qtf += bold ? "[*A+200 " : "[A+200 ";
		qtf += text + "&]";
		rtf += bold ? "{\\b " + text + "}\\par " : text + "\\par ";
	}
	rtf += "}";
}

// Tables nested `depth` deep, each a one-cell table whose row is a header row when asked.
RichText Nested(int depth, bool header) {
	std::string qtf;
	for(int i = 0; i < depth; i++)
		qtf += header ? "{{1h1 " : "{{1 ";
	qtf += "x";
	for(int i = 0; i < depth; i++)
		qtf += "}}";
	return ParseQtf(qtf.c_str());
}

// The layout of tables nested in header rows and of the same nesting without them, and then a
// query as a pointer move over a view asks it.
void NestedTables() {
	Rect view(0, 0, 3968, INT_MAX);
	for(int depth : {14, 18, 64}) {
		RichText headed = Nested(depth, true), plain = Nested(depth, false);
		double th, tp;
		MeasurePair([&] {
			RichText fresh = headed;
			fresh.GetHeightOnPage(view);
		}, [&] {
			RichText fresh = plain;
			fresh.GetHeightOnPage(view);
		}, th, tp, 5);
		printf("layout of %d tables nested in header rows: %.3f ms, without header rows: %.3f ms: %.2fx\n",
		       headed.GetTableCount(), th * 1e3, tp * 1e3, tp / th);
		headed.GetHeightOnPage(view);
		plain.GetHeightOnPage(view);
		RichCaret c = headed.CaretAt(0, view);
		double qh, qp;
		MeasurePair([&] { headed.PositionAt(c.left, PagePos(0, c.top), view); },
		            [&] { plain.PositionAt(c.left, PagePos(0, c.top), view); }, qh, qp, 5);
		printf("a position query in them: %.3f ms, without header rows: %.3f ms: %.2fx\n", qh * 1e3, qp * 1e3,
		       qp / qh);
	}
}

struct OnePage : PageDraw {
	ImageDraw *w;
	Draw& PageAt(int) override { return *w; }
};

} // namespace

int main() {
	NestedTables();
	LoadLibraryA("riched20.dll");
	const int dpi = 96;
	Size pagepx(8 * dpi + dpi / 2, 11 * dpi);
	Rect page(0, 0, 8 * 600 + 300, 11 * 600); // dots
	std::string qtf, rtf;
	MakeTexts(300, qtf, rtf);
	RichText doc = ParseQtf(qtf.c_str());
	int pages = doc.GetHeightOnPage(page).page + 1;

	ImageDraw iw(pagepx);
	OnePage pw;
	pw.w = &iw;
	RichPaintInfo pi;
	pi.zoom = Zoom(dpi, 600);

	HWND edit = CreateWindowExW(0, L"RichEdit20W", L"", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100,
	                            nullptr, nullptr, GetModuleHandle(nullptr), nullptr);
	if(!edit) {
		printf("RichEdit is not available\n");
		return 0;
	}
	SETTEXTEX st = {ST_DEFAULT, CP_ACP};
	SendMessageW(edit, EM_SETTEXTEX, (WPARAM)&st, (LPARAM)rtf.c_str());
	LRESULT chars = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
	if(chars < 1000) {
		printf("RichEdit did not take the text (%d characters)\n", (int)chars);
		return 0;
	}
	HDC screen = GetDC(nullptr);
	HDC mem = CreateCompatibleDC(screen);
	HBITMAP bmp = CreateCompatibleBitmap(screen, pagepx.cx, pagepx.cy);
	SelectObject(mem, bmp);
	auto richedit_pages = [&](int first, int count) {
		FORMATRANGE fr = {};
		fr.hdc = mem;
		fr.hdcTarget = screen;
		fr.rcPage = {0, 0, 1440 * 85 / 10, 1440 * 11};
		fr.rc = fr.rcPage;
		fr.chrg.cpMin = 0;
		fr.chrg.cpMax = (LONG)chars;
		int done = 0, n = 0;
		LONG next = 0;
		while(n < first + count) {
			fr.chrg.cpMin = next;
			fr.rc = fr.rcPage;
			next = (LONG)SendMessageW(edit, EM_FORMATRANGE, n >= first, (LPARAM)&fr);
			n++;
			done++;
			if(next <= fr.chrg.cpMin)
				break;
		}
		SendMessageW(edit, EM_FORMATRANGE, FALSE, 0);
		return done;
	};

	bool peer_works = false;
	{
		FORMATRANGE fr = {};
		fr.hdc = mem;
		fr.hdcTarget = screen;
		fr.rcPage = {0, 0, 1440 * 85 / 10, 1440 * 11};
		fr.rc = fr.rcPage;
		fr.chrg.cpMin = 0;
		fr.chrg.cpMax = (LONG)chars;
		LRESULT r = SendMessageW(edit, EM_FORMATRANGE, TRUE, (LPARAM)&fr);
		SendMessageW(edit, EM_FORMATRANGE, FALSE, 0);
		peer_works = r > 0;
	}
	if(!peer_works)
		printf("RichEdit formats nothing here (EM_FORMATRANGE answers 0): no ratios, our times only\n");
	double ours, peer;
	MeasurePair([&] {
		RichText fresh = doc; // a copy: new paragraph serials, so nothing comes from the caches
		for(int p = 0; p < pages; p++) {
			RichPaintInfo q = pi;
			q.top = PagePos(p, 0);
			q.bottom = PagePos(p + 1, 0);
			fresh.Paint(pw, page, q);
		}
	}, [&] { richedit_pages(0, pages); }, ours, peer, 3);
	if(peer_works)
		printf("layout and paint of %d pages: %.1f ms, RichEdit %.1f ms: %.2fx\n", pages, ours * 1e3, peer * 1e3,
		       peer / ours);
	else
		printf("layout and paint of %d pages: %.1f ms\n", pages, ours * 1e3);

	// One unchanged page painted again: the paragraph caches answer, nothing is measured.
	int mid = pages / 2;
	RichPaintInfo q = pi;
	q.top = PagePos(mid, 0);
	q.bottom = PagePos(mid + 1, 0);
	doc.Paint(pw, page, q);
	int64 measured = ParaMeasureCount();
	MeasurePair([&] { doc.Paint(pw, page, q); }, [&] { richedit_pages(mid, 1); }, ours, peer, 5);
	long long remeasured = ParaMeasureCount() - measured;
	if(peer_works)
		printf("repaint of page %d: %.2f ms, RichEdit %.2f ms: %.2fx (%lld paragraphs measured)\n", mid + 1,
		       ours * 1e3, peer * 1e3, peer / ours, remeasured);
	else
		printf("repaint of page %d: %.2f ms (%lld paragraphs measured)\n", mid + 1, ours * 1e3, remeasured);

	// Layout time per page should not grow with the document.
	for(int n : {30, 300, 3000}) {
		std::string qn, rn;
		MakeTexts(n, qn, rn);
		RichText d = ParseQtf(qn.c_str());
		int np = d.GetHeightOnPage(page).page + 1;
		double t = Measure([&] {
			RichText fresh = d;
			fresh.GetHeightOnPage(page);
		}, 3);
		printf("layout of %d pages: %.1f ms, %.3f ms a page\n", np, t * 1e3, t * 1e3 / np);
	}
	DeleteDC(mem);
	DeleteObject(bmp);
	ReleaseDC(nullptr, screen);
	DestroyWindow(edit);
	return 0;
}
