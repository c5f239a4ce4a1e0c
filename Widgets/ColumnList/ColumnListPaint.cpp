// The column list's geometry, the looks of its items, its painting and the drag sample.
#include <Widgets/Widgets.h>

namespace Qel {

static int FontCy()
{
	Font f = StdFont();
	return f.GetAscent() + f.GetDescent();
}

// Counts whole rows only: a view of 105 with cy 20 gives 5. The result can be 0, which callers
// test before they divide by it.
int ColumnList::GetPageItems() const
{
	return cy > 0 ? ViewCy() / cy : 0;
}

int ColumnList::GetColumnWidth() const
{
	if(mode == 2)
		return cx;
	int W = ViewCx();
	return ncl == 1 ? W : std::max(W / ncl, FontCy());
}

// The last column takes what the division left over: a view of 100 with three columns gives 33, 33
// and 34.
int ColumnList::GetColumnCx(int j) const
{
	if(mode == 2)
		return cx;
	int w = GetColumnWidth();
	return j == ncl - 1 ? ViewCx() - j * w : w;
}

// Mode 2 scrolls by pixels, so its top row can be cut. The other modes start at a whole item: with
// 10 rows and first visible item 20, item 35 is 15 further on, in column 1, row 5.
Rect ColumnList::GetItemRect(int i) const
{
	if(mode == 2) {
		if(i < 0 || ncl <= 0)
			return Rect(0, 0, 0, 0);
		int x = i % ncl * cx, y = i / ncl * cy - sb.GetPosition();
		return Rect(x, y, x + cx, y + cy);
	}
	int rows = GetPageItems();
	int r = i - FirstVisible();
	if(r < 0 || rows == 0 || cy == 0)
		return Rect(0, 0, 0, 0);
	int c = r / rows;
	int x = c * GetColumnWidth(), y = r % rows * cy;
	return Rect(x, y, x + GetColumnCx(c), y + cy);
}

int ColumnList::GetItem(Point p) const
{
	int n;
	if(mode == 2) {
		if(cx <= 0 || cy <= 0 || p.x < 0 || p.y < 0 || p.x / cx >= ncl)
			return -1;
		int pos = sb.GetPosition();
		// The hidden part of the top row is added before dividing: with cy 20, position 50 and y
		// 15 the row is (15 + 10) / 20 = 1, and 50 / 20 = 2 full rows above make it row 3.
		int row = (p.y + pos % cy) / cy;
		if(row > ViewCy() / cy + 1)          // two partial rows
			return -1;
		n = row * ncl + p.x / cx + pos / cy * ncl;
	}
	else {
		int rows = GetPageItems();
		int w = GetColumnWidth();
		// A point below the last whole row belongs to no item, not to the next column's first.
		if(w <= 0 || rows == 0 || p.x < 0 || p.y < 0 || p.y / cy >= rows)
			return -1;
		n = p.x / w * rows + p.y / cy;
		if(n >= ncl * rows)
			return -1;
		n += FirstVisible();
	}
	return n < item.GetCount() ? n : -1;
}

int ColumnList::GetColumnAt(int x) const
{
	if(mode == 2 || GetColumnWidth() <= 0)
		return -1;
	// After each subtraction x is the distance to that column's right edge, and 3 pixels either
	// side count as a hit. With widths of 100, x 198 becomes 98, then -2, which returns column 1.
	for(int i = 0; i < ncl; i++) {
		x -= GetColumnCx(i);
		if(x >= -3 && x <= 3)
			return i;
		if(x < -3)
			return -1;
	}
	return -1;
}

void ColumnList::GetItemStyle(int i, Color& ink, Color& paper, dword& style) const
{
	const Item& m = item[i];
	ink = StyleText();
	paper = nobg ? Color() : StylePaper();
	style = 0;
	if(!IsEditable())
		style |= 8;
	if(IsSelected(i))
		style |= 4;
	if(i == cursor)
		style |= 1;
	// The item under a drop gets the focused look, while the others lose bit 2 as long as dropitem
	// is set, so the target stands out.
	bool target = i == dropitem && !dropinsert;
	if(target)
		style |= 1 | 2;
	else if(HasFocus() && dropitem < 0)
		style |= 2;
	// With multi the sel flags decide. The cursor's item is highlighted without being selected
	// only if it cannot be selected and nothing else is.
	bool high = multi ? m.sel || target || (i == cursor && !m.canselect && selcount == 0)
	                  : i == cursor || target;
	if(!high)
		return;
	if(style & 2) {
		ink = StyleHighlightText();
		paper = StyleHighlight();
	}
	else {
		ink = StyleText();
		paper = BlendColors(StyleDisabled(), StylePaper(), 128);
	}
}

void ColumnList::PaintItem(Draw& w, int i, const Rect& r)
{
	const Item& m = item[i];
	Color ink, paper;
	dword style;
	GetItemStyle(i, ink, paper, style);
	// Outside mode 2 the last pixel is left free for the line PaintView draws between columns.
	Rect c(r.left, r.top, r.right - (mode == 2 ? 0 : 1), r.bottom);
	w.PushClip(c.left, c.top, c.GetSize().cx, c.GetSize().cy);
	(m.display ? m.display : display)->Paint(w, c, m.value, ink, paper, style);
	w.PopState();
	// The cursor needs its own mark unless exactly one item is selected. It is drawn after
	// PopState, outside the item's clip.
	if(multi && i == cursor && selcount != 1 && m.canselect)
		DrawFocusRect(w, c, m.sel ? StylePaper() : StyleText());
}

void ColumnList::PaintView(Draw& w)
{
	Size V = ViewSize();
	int n = item.GetCount();
	scrollstate = mode == 1 ? Point(sb.GetPosition(), 0) : Point(0, sb.GetPosition());
	auto dropLine = [&](int x, int y, int width) { DrawHorzDropMarker(w, x, y - 1, width); };
	// Below, cy is a divisor and the step of the loops, so it must be positive.
	if(cy <= 0 || GetColumnWidth() <= 0) {
		w.FillRect(0, 0, V.cx, V.cy, StylePaper());
		return;
	}
	if(mode == 2) {
		int pos = sb.GetPosition();
		// With position 50, cy 20 and ncl 4, painting starts at item 8 and y -10, which shows the
		// lower half of the top row.
		int i = pos / cy * ncl;
		for(int y = -(pos % cy); y < V.cy; y += cy) {
			for(int c = 0; c < ncl; c++, i++) {
				Rect r(c * cx, y, c * cx + cx, y + cy);
				// The index runs on past the last item, which clears the empty cells and lets the
				// drop line appear at the end position n.
				if(i < n)
					PaintItem(w, i, r);
				else
					w.FillRect(r.left, r.top, cx, cy, StylePaper());
				if(dropinsert && i == dropitem)
					dropLine(r.left, r.top, cx);
			}
			w.FillRect(ncl * cx, y, V.cx - ncl * cx, cy, StylePaper());
		}
		return;
	}
	int rows = GetPageItems();
	int i = FirstVisible();
	int x = 0;
	for(int col = 0; x < V.cx; col++) {
		int cw = col < ncl ? GetColumnCx(col) : GetColumnWidth();
		if(cw <= 0)
			break;
		int y = 0;
		for(int row = 0; row < rows; row++, i++, y += cy) {
			Rect r(x, y, x + cw, y + cy);
			if(i >= n) {
				w.FillRect(r.left, r.top, cw, cy, StylePaper());
				continue;
			}
			PaintItem(w, i, r);
			w.FillRect(r.right - 1, r.top, 1, cy, r.right < V.cx ? StyleDisabled() : StylePaper());
			if(dropinsert && i == dropitem)
				dropLine(r.left, r.top, cw);
			// The item after a column's last row is at the top of the next column or out of view,
			// so the insert is marked below this row too.
			if(dropinsert && row == rows - 1 && i + 1 == dropitem)
				dropLine(r.left, r.bottom, cw);
		}
		w.FillRect(x, y, cw, V.cy - y, StylePaper());
		x += cw;
	}
	if(resizecolumn >= 0)
		w.FillRect(resizex - resizeoffset, 0, 1, V.cy, BlendColors(StyleHighlight(), StyleFace(), 128));
}

Image ColumnList::GetDragSample()
{
	Size sz = IsUHDMode() ? Size(252, 212) : Size(126, 106);
	ImageDraw iw(sz);
	iw.FillRect(0, 0, sz.cx, sz.cy, StylePaper());
	int y = 0;
	for(int i = 0; i < item.GetCount() && y < sz.cy; i++)
		if(IsSelected(i)) {
			const Item& m = item[i];
			Color ink, paper;
			dword style;
			GetItemStyle(i, ink, paper, style);
			(m.display ? m.display : display)->Paint(iw, Rect(0, y, sz.cx, y + cy), m.value, ink, paper, style);
			y += cy;
		}
	// Cuts the unused height: three items of 20 give a sample 60 high. The limit applies when the
	// last item overruns the bitmap.
	return CropImageRect(iw.MakeImage(false), Rect(0, 0, sz.cx, std::min(y, sz.cy)));
}

} // namespace Qel
