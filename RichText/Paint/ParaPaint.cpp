// Painting one formatted paragraph over pages: ruler, selection, runs of text, objects,
// bullets and numbers, flagged characters and the formatting-code symbols. Every coordinate
// is zoomed from absolute dots, so neighbouring runs and lines meet at any zoom.
#include <RichText/RichText.h>

namespace Qel {

static bool IsBefore(PagePos a, PagePos b) {
	return a.page < b.page || (a.page == b.page && a.y < b.y);
}

static void FillPositive(Draw& w, int x, int y, int cx, int cy, Color c) {
	if(cx > 0 && cy > 0)
		w.FillRect(x, y, cx, cy, c);
}

// An object is painted by its kind only at a size a picture of it could have; beyond that its
// declared size is damaged or hostile, and it shows as a plain box. Below the cache limit it
// is made once as an image and kept; a larger one paints itself onto the clipped target,
// which makes only the part the clip shows.
static const int   MAX_OBJECT_SIDE = 1 << 15;
static const int64 MAX_OBJECT_PIXELS = (int64)1 << 27;
static const int64 MAX_CACHED_OBJECT_PIXELS = (int64)1 << 22;

static void PaintObject(Draw& w, const RichObject& o, Size sz, const RichPaintInfo& pi) {
	int64 pixels = (int64)sz.cx * sz.cy;
	bool absurd = sz.cx > MAX_OBJECT_SIDE || sz.cy > MAX_OBJECT_SIDE || pixels > MAX_OBJECT_PIXELS;
	if(pi.object_placeholders || absurd)
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	else if(pi.use_object_cache && pixels <= MAX_CACHED_OBJECT_PIXELS)
		w.DrawImage(0, 0, CacheMakeImagePaintOnly(RichObjectImageMaker(o, sz, pi.context)));
	else
		o.Paint(w, sz, pi.context);
}

void DrawRulerLine(Draw& w, int x, int y, int cx, int cy, Color color, int style) {
	if(style != 1 && style != 2) {
		FillPositive(w, x, y, cx, cy, color);
		return;
	}
	int d = style == 1 ? cy : 2 * cy;
	if(d <= 0)
		return;
	for(int64 p = x; p < (int64)x + cx; p += 2 * d)
		FillPositive(w, (int)p, y, (int)std::min<int64>(d, (int64)x + cx - p), cy, color);
}

RichPara::Lines RichPara::PrepareLines(RichLayoutContext& rc) const {
	Lines pl = FormatLines(rc.GetWidth());
	rc.py.y += format.ruler + format.space_before;
	pl.Justify(format);
	return pl;
}

bool RichPara::BreaksBeforeLine(const RichLayoutContext& rc, const Lines& pl, int i) const {
	int h = pl[i].GetHeight();
	if(h >= rc.GetHeight())
		return false;
	int y = rc.py.y;
	if(y + h > rc.page.bottom)
		return true;
	int n = pl.GetCount();
	return n >= 2 && !format.orphan_control && (i == 0 || i == n - 2) &&
	       y + h + pl[i + 1].GetHeight() > rc.page.bottom;
}

void RichPara::PaintTextRun(Draw& w, const RichPaintInfo& pi, const wchar *text,
                            const RichCharFormat *const *format, const int *zwidth, int i0, int n,
                            int x, int xe, int baseline, int top, int height, int ascent, Zoom z,
                            bool highlight) const {
	const RichCharFormat *fp = format[0];
	if(!fp || n <= 0)
		return;
	const RichCharFormat& f = *fp;
	int X = z * x;
	int W = z * xe - X;
	int B = z * baseline;
	int ztop = z * top;
	int zh = z * (top + height) - ztop;
	if(!f.index_entry.IsEmpty() && !pi.index_entry_ink.IsNullInstance()) {
		if(pi.index_entry_background)
			FillPositive(w, X, ztop, W, zh, pi.dark ? DarkThemeColorCached(pi.index_entry_ink) : pi.index_entry_ink);
		else
			FillPositive(w, X, B, W, 2, pi.index_entry_ink);
	}
	if(!f.paper.IsNullInstance() && !highlight && pi.text_ink.IsNullInstance())
		FillPositive(w, X, ztop, W, zh, pi.ResolvePaper(f.paper));

	Font font = f.font;
	font.Height(std::max(z * std::abs(font.GetHeight()), 1));
	int fascent = font.GetAscent();
	int fdescent = font.GetDescent();
	if(f.script & 3)
		font.Height(font.GetHeight() * 3 / 5);
	Color ink = pi.ResolveInk(f.ink);
	if(f.dashed) {
		int step = std::max(font.GetAscent() / 5, 2);
		int h = std::max(font.GetDescent() / 3, 1);
		for(int o = 0; o < W; o += step)
			FillPositive(w, X + o, B + font.GetDescent() / 2, step / 2, h, ink);
	}
	bool link = !f.link.IsEmpty();
	if(link && !pi.hyperlink_ink.IsNullInstance() && !font.IsUnderline() && !f.dashed) {
		font.Underline();
		if(!pi.dark && pi.text_ink.IsNullInstance())
			ink = pi.hyperlink_ink;
	}
	if(link)
		w.SendEscape("url:" + f.link);

	int rascent = font.GetAscent();
	int rdescent = font.GetDescent();
	int zascent = z * ascent;
	// Tabs are drawn as spaces of their width; their characters go back afterwards.
	Vector<wchar> run;
	run.SetCount(n);
	int xr = X;
	for(int k = 0; k < n; k++) {
		int i = i0 + k;
		wchar c = text[i];
		run[k] = c;
		int cw = zwidth[i];
		Image symbol;
		if(c == 32)
			symbol = RichTextImg::SpaceChar();
		else if(c == 160)
			symbol = RichTextImg::HardSpaceChar();
		else if(c >= 9 && c <= 12) {
			symbol = RichTextImg::TabChar();
			run[k] = ' ';
			if(c > 9) {
				char fill = ".-_"[c - 10];
				int fw = font.GetCharWidth(fill);
				if(fw > 0) {
					int64 p = ((int64)xr + fw - 1) / fw * fw;
					if(xr < 0)
						p = (int64)xr / fw * fw;
					for(; p + fw <= (int64)xr + cw; p += fw)
						w.DrawString((int)p, B - rascent, String(&fill, 1), font, ink);
				}
			}
		}
		if(!symbol.IsEmpty() && !pi.codes_ink.IsNullInstance() && symbol.GetSize().cy < zascent) {
			Size isz = symbol.GetSize();
			w.DrawImageColored(xr + (cw - isz.cx) / 2, B - isz.cy, symbol, pi.codes_ink);
		}
		xr += cw;
	}
	int y = f.script & 1 ? B - fascent
	      : f.script & 2 ? fdescent + B - rascent - rdescent
	      : B - rascent;
	w.DrawTextW(X, y, run.begin(), font, ink, n, zwidth + i0);
	if(link)
		w.SendEscape("url:");
}

void RichPara::PaintLines(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi,
                          const RichNumbering& numbers, const BitVector& flagged, bool baselevel) const {
	const RichParaFormat& f = format;
	Zoom z = pi.zoom;
	PagePos start = rc.py;
	Lines pl = PrepareLines(rc);
	int aftery = rc.py.y; // after the ruler and the space before
	int selstart = pi.selection_start, selend = pi.selection_end;
	bool highlight = pi.position_mark >= 0 && pi.position_mark < pl.len;
	if(pw.tracer)
		pw.tracer->BeginItem1(rc.page, start, *this);

	const Rect& pg = rc.page;
	if(f.ruler && start.y >= 0 && start.y + f.ruler < pg.bottom) {
		int x = z * pg.left + z * f.left_margin;
		int cx = z * pg.right - z * pg.left - z * f.right_margin - z * f.left_margin;
		DrawRulerLine(pw.PageAt(start.page), x, z * start.y, cx, std::max(z * f.ruler, 1), f.ruler_ink, f.ruler_style);
	}
	if(selstart < 0 && 0 < selend)
		FillPositive(pw.PageAt(start.page), z * pg.left, z * start.y, z * pg.right - z * pg.left,
		             z * aftery - z * start.y, InvertColor);

	bool reached0 = false;
	int l0ascent = 0, l0page = 0, l0y = 0;
	int lastascent = 0, lastx = 0, lastbaseline = 0, lastpage = -1;
	Vector<int> zw;
	zw.SetCount(pl.clen);
	for(int li = 0; li < pl.GetCount(); li++) {
		const Line& ln = pl[li];
		int h = ln.GetHeight();
		if(BreaksBeforeLine(rc, pl, li)) {
			if(selstart < ln.ppos && ln.ppos < selend)
				FillPositive(pw.PageAt(rc.py.page), z * pg.left, z * rc.py.y, z * pg.right - z * pg.left,
				             z * pg.bottom - z * rc.py.y, InvertColor);
			rc.NextPage();
		}
		int y = rc.py.y;
		if(rc.py.page > pi.bottom.page || (rc.py.page == pi.bottom.page && y > pi.bottom.y))
			break;
		if(li == 0) {
			reached0 = true;
			l0ascent = ln.ascent;
			l0page = rc.py.page;
			l0y = y;
		}
		if(rc.py.page < pi.top.page || (rc.py.page == pi.top.page && y + h < pi.top.y)) {
			rc.py.y += h;
			continue;
		}
		Draw& w = pw.PageAt(rc.py.page);
		int x0 = pg.left + ln.xpos;
		int e = ln.pos + ln.len;
		for(int i = ln.pos, x = x0; i < e; x += pl.width[i++])
			zw[i] = z * (x + pl.width[i]) - z * x;
		if(highlight)
			FillPositive(w, z * pg.left, z * y, z * (pg.right - pg.left), z * (y + h) - z * y, pi.highlight_ink);

		int baseline = y + ln.ascent;
		// Edges that no rule sets leave the line unselected.
		int selleft = 0, selright = 0;
		bool leftset = false, rightset = false;
		int runstart = ln.pos, runx = x0, x = x0;
		auto flush = [&](int end) {
			if(end > runstart)
				PaintTextRun(w, pi, pl.text.begin(), pl.format.begin() + runstart, zw.begin(), runstart,
				             end - runstart, runx, x, baseline, y, h, ln.ascent, z, highlight);
		};
		for(int i = ln.pos; i < e; i++) {
			int p = pl.pos[i];
			if(!leftset && p == selstart) {
				selleft = x;
				leftset = true;
			}
			if(!rightset && p == selend) {
				selright = x;
				rightset = true;
			}
			const HeightInfo& hi = pl.height[i];
			bool object = hi.object;
			if(object || pl.format[i] != pl.format[runstart]) {
				flush(i);
				runstart = i;
				runx = x;
			}
			if(object) {
				const RichObject& o = *hi.object;
				if(!o.IsEmpty()) {
					Size osz = o.GetSize();
					int ox = z * x, cx = z * osz.cx, cy = z * osz.cy;
					if(pi.shrink_objects && ox + cx > pg.right)
						cx = pg.right - ox;
					FillPositive(w, ox, z * y, cx, z * h, pl.format[i]->paper);
					if(cx > 0 && cy > 0) {
						w.PushClipOffset(ox, z * (baseline - hi.ascent), cx, cy);
						PaintObject(w, o, Size(cx, cy), pi);
						w.PopState();
					}
				}
				x += pl.width[i];
				runstart = i + 1;
				runx = x;
				continue;
			}
			x += pl.width[i];
		}
		flush(e);

		if(li == 0) {
			int bx = pg.left + f.left_margin;
			int a = ln.ascent;
			if(f.bullet >= 1 && f.bullet <= 4) {
				int by = y + (a - a / 2) * 4 / 5;
				Rect box(z * bx, z * by, z * (bx + a / 2), z * (by + a / 2));
				int d = std::max(z * (a / 8), 1);
				Rect inner(box.left + d, box.top + d, box.right - d, box.bottom - d);
				Color ink = pi.ResolveInk(f.char_format.ink);
				Color white = pi.dark ? DarkThemeColorCached(Color(255, 255, 255)) : Color(255, 255, 255);
				if(f.bullet <= 2) {
					w.DrawEllipse(box, ink, INT_NULL, DefaultInk);
					if(f.bullet == 2)
						w.DrawEllipse(inner, white, INT_NULL, DefaultInk);
				}
				else {
					w.FillRect(box, ink);
					if(f.bullet == 4)
						w.FillRect(inner, white);
				}
			}
			else {
				String number = NumberText(numbers, f);
				if(!number.IsEmpty()) {
					const RichCharFormat& cf = ln.len ? *pl.format[ln.pos] : f.char_format;
					Font nf = cf.font;
					nf.Height(std::max(z * std::abs(nf.GetHeight()), 1));
					w.DrawString(z * bx, z * baseline - nf.GetAscent(), number, nf, pi.ResolveInk(cf.ink));
				}
			}
		}

		if(z.d && z * h >= 4 && pi.char_mark_hook) {
			int zy = z * (y + h);
			int zx = z * x0;
			for(int i = ln.pos; i < e; zx += zw[i++])
				if(flagged.Get(pl.pos[i])) {
					if(z * h > 16)
						FillPositive(w, zx, zy - 3, zw[i], 1, Color(128, 0, 0));
					FillPositive(w, zx, zy - 2, zw[i], 1, Color(255, 0, 0));
				}
		}

		int lend = ln.ppos + ln.plen;
		auto setleft = [&](int v) { selleft = v; leftset = true; };
		auto setright = [&](int v) { selright = v; rightset = true; };
		if(lend == selend)
			setright(x);
		if(lend == selstart)
			setleft(x);
		if(selstart < ln.ppos)
			setleft(pg.left);
		if(selend > lend)
			setright(pg.right);
		if(leftset && rightset && selend > ln.ppos && selstart < selend)
			FillPositive(w, z * selleft, z * y, z * selright - z * selleft, z * (y + h) - z * y, InvertColor);

		lastascent = ln.ascent;
		lastx = x;
		lastbaseline = baseline;
		lastpage = rc.py.page;
		rc.py.y += h;
	}

	if(!pi.codes_ink.IsNullInstance() && lastpage >= 0) {
		Image img = RichTextImg::EndParaChar();
		if(img.GetSize().cy < z * lastascent)
			pw.PageAt(lastpage).DrawImageColored(z * lastx, z * lastbaseline - img.GetSize().cy, img,
			                                     f.char_format.index_entry.IsEmpty() ? pi.codes_ink : pi.index_entry_ink);
	}
	if(f.new_page && !pi.codes_ink.IsNullInstance()) {
		Draw& w = pw.PageAt(start.page);
		int p = w.GetCaps() & Draw::DOTS ? 50 : 8;
		int width = z * pg.right - z * pg.left;
		for(int k = 0; (int64)k * p < width; k++)
			FillPositive(w, z * pg.left + k * p, z * aftery, p / 2, p / 8, pi.codes_ink);
	}
	if(selstart <= pl.len && pl.len < selend && IsBefore(rc.py, pi.bottom)) {
		int ye = std::min(rc.py.y + f.space_after, pg.bottom);
		FillPositive(pw.PageAt(rc.py.page), z * pg.left, z * rc.py.y, z * pg.right - z * pg.left,
		             z * ye - z * rc.py.y, InvertColor);
	}
	if(reached0 && !pi.codes_ink.IsNullInstance() && pi.show_labels) {
		Draw& w = pw.PageAt(l0page);
		auto marker = [&](const Image& img) {
			Size isz = img.GetSize();
			w.DrawImageColored(-7 - isz.cx, z * l0y + (z * l0ascent - isz.cy) / 2, img, pi.codes_ink);
		};
		if(!f.label.IsEmpty())
			marker(RichTextImg::Label());
		if(f.new_header_footer && baselevel)
			marker(RichTextImg::HdrFtr());
	}
	if(pw.tracer)
		pw.tracer->EndItem1(rc.py);
}

} // namespace Qel
