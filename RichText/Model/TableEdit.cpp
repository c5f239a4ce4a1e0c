// Table editing: rows and columns in and out, cell splitting, pasting blocks of cells and
// the common format of a block.
#include <RichText/RichText.h>

namespace Qel {

// A fresh cell beside `neighbour`: its format, one of its spans and an empty paragraph in
// the format its text starts with.
void RichTable::InitCell(RichCell& c, const RichCell& neighbour, const RichStyleMap& styles, bool vspan, bool hspan) {
	c.format = neighbour.format;
	// A new row copies hspan so that it is merged across like its neighbour, and a new column
	// copies vspan for the same reason. The caller widens spans in the other direction on their
	// master.
	if(vspan)
		c.vspan = neighbour.vspan;
	if(hspan)
		c.hspan = neighbour.hspan;
	c.ClearTextWithFormat(neighbour.text.FirstParaFormat(styles), styles);
}

void RichTable::InsertRow(int i, const RichStyleMap& styles) {
	// Inserting right at header_rows leaves the count alone, so the new row becomes the first body
	// row.
	if(i < format.header_rows)
		format.header_rows++;
	// Appending takes the last row as the neighbour. In a grid without rows, from is -1 and the
	// cells stay as constructed.
	int from = i < GetRows() ? i : GetRows() - 1;
	if(i < GetRows())
		for(int c = 0; c < GetColumns(); c++) {
			// A covered cell whose master is in the same column means the master lies above row i,
			// so the new row falls inside its span. A master at row 1 with vspan 2 gets vspan 3
			// when a row is inserted at 2, but just moves down when one is inserted at 1. The
			// column test counts a block once, however wide it is.
			const SpanEntry& e = span[i][c];
			if(!e.master && e.column == c)
				cell[e.row][c].vspan++;
		}
	OwnerArray<RichCell> *row = new OwnerArray<RichCell>;
	for(int c = 0; c < GetColumns(); c++) {
		RichCell& n = row->Add();
		if(from >= 0)
			InitCell(n, cell[from][c], styles, false, true);
	}
	// The neighbour row is read above, before the insertion moves it.
	cell.Insert(i, row);
	Normalize();
}

// Shrinks the blocks that reach row i from above, then drops the row from both cell and span.
// Entries below i keep the master rows from before the removal, while those above i stay correct.
// A caller that goes on using span without normalising has to allow for that.
void RichTable::RemoveRowRaw(int i) {
	if(i < format.header_rows)
		format.header_rows--;
	for(int c = 0; c < GetColumns(); c++) {
		const SpanEntry& e = span[i][c];
		if(!e.master && e.column == c)
			cell[e.row][c].vspan--;
	}
	cell.Remove(i);
	span.Remove(i);
}

void RichTable::RemoveRow(int i) {
	RemoveRowRaw(i);
	Normalize();
}

void RichTable::RemoveColumnRaw(int j) {
	for(int r = 0; r < GetRows(); r++) {
		// The sideways counterpart of the test in RemoveRowRaw: a block is narrowed once per row,
		// and just in its master's row.
		const SpanEntry& e = span[r][j];
		if(!e.master && e.row == r)
			cell[r][e.column].hspan--;
		cell[r].Remove(j);
		span[r].Remove(j);
	}
	format.column_widths.Remove(j);
}

void RichTable::RemoveColumn(int j) {
	RemoveColumnRaw(j);
	Normalize();
}

void RichTable::InsertColumn(int j, const RichStyleMap& styles) {
	int columns = GetColumns();
	int from = j < columns ? j : columns - 1;
	for(int r = 0; r < GetRows(); r++) {
		if(j < columns) {
			// Column j is covered from the left here, so the new column lands inside that block
			// and widens it. An appended column has nothing to its right and skips the test.
			const SpanEntry& e = span[r][j];
			if(!e.master && e.row == r)
				cell[r][e.column].hspan++;
		}
		RichCell *n = new RichCell;
		if(from >= 0)
			InitCell(*n, cell[r][from], styles, true, false);
		cell[r].Insert(j, n);
	}
	Vector<int>& w = format.column_widths;
	// The new column gets its neighbour's width, so 5000 and 5000 become three times 5000 until
	// Normalize brings the sum back to 10000. The conditional yields a copy, so the insertion
	// cannot disturb the value it reads.
	w.Insert(j, w.IsEmpty() ? 10000 : w[std::min(j, w.GetCount() - 1)]);
	Normalize();
}

// Splits a master cell into sz.cx by sz.cy pieces, rows first and then columns. Rows and columns
// the cell already spans are reused, and new ones are added just for the shortfall.
void RichTable::SplitCell(Point cl, Size sz, const RichStyleMap& styles) {
	int x = cl.x, y = cl.y, cx = sz.cx, cy = sz.cy;
	if(cx < 1 || cy < 1)
		return;
	RichCell& c0 = cell[y][x];
	// With vspan 1 the cell covers two rows: cy 3 gives b = 1 row to add, while cy 1 gives b = -1,
	// a row left over.
	int b = cy - (c0.vspan + 1);
	int a = cx - (c0.hspan + 1);
	if(GetRows() + b > 20000 || GetColumns() + a > 200)
		return;
	if(b > 0) {
		// The rows go in below y, so the blocks crossing row y must grow to stay closed. Their
		// masters lie at or above y, so the positions noted here survive the insertion.
		Vector<Point> grow; // (column, row) of every master whose rectangle holds row y
		for(int c = 0; c < GetColumns(); c++) {
			const SpanEntry& e = span[y][c];
			if(e.master)
				grow.Add(Point(c, y));
			else if(e.column == c)
				grow.Add(Point(e.column, e.row));
		}
		for(int k = 0; k < b; k++) {
			OwnerArray<RichCell> *row = new OwnerArray<RichCell>;
			for(int c = 0; c < GetColumns(); c++)
				InitCell(row->Add(), cell[y][c], styles, false, true);
			cell.Insert(y + 1, row);
		}
		if(y < format.header_rows)
			format.header_rows += b;
		for(Point p : grow)
			cell[p.y][p.x].vspan += b;
	}
	RichCell& master = cell[y][x];
	master.vspan = 0;
	// The last piece takes the rows left over: a cell of four rows split in two leaves one row on
	// top and a piece with vspan 2 below. With cy 1 this restores the master's old vspan.
	if(b < 0)
		cell[y + cy - 1][x].vspan = -b;
	for(int r = y + 1; r < y + cy; r++) {
		RichCell& n = cell[r][x];
		n.format = master.format;
		n.hspan = master.hspan;
		n.ClearTextWithFormat(master.text.FirstParaFormat(styles), styles);
	}
	// The column step looks up span for the rows just added and for the pieces that are now
	// masters, so it has to be brought up to date first.
	NormalizeSpans();
	if(a > 0) {
		Vector<int>& w = format.column_widths;
		int total = 0;
		for(int c = x; c <= x + cell[y][x].hspan; c++)
			total += w[c];
		w.Remove(x, cell[y][x].hspan + 1);
		w.InsertN(x, cx);
		for(int c = 0; c < cx; c++)
			w[x + c] = total / cx;
		// The first column takes the rounding remainder, so the total is kept: 5000 over three
		// columns gives 1668, 1666, 1666.
		w[x] += total - total / cx * cx;
		// The widths above already span the cell's old columns plus the new ones.
		for(int r = 0; r < GetRows(); r++) {
			const SpanEntry& e = span[r][x];
			// The block holding column x is widened in its master's row. Where it reaches down
			// from an earlier row, m is (-1, -1), as that row has already done it.
			Point m = e.master ? Point(x, r) : e.row == r ? Point(e.column, r) : Point(-1, -1);
			for(int k = 0; k < a; k++) {
				RichCell *n = new RichCell;
				InitCell(*n, cell[r][x], styles, true, false);
				cell[r].Insert(x + 1, n);
			}
			if(m.x >= 0)
				cell[r][m.x].hspan += a;
		}
	}
	for(int r = y; r < y + cy; r++) {
		RichCell& first = cell[r][x];
		for(int c = 0; c < cx; c++) {
			RichCell& n = cell[r][x + c];
			if(c < cx - 1)
				n.hspan = 0;
			if(c > 0) {
				n.format = first.format;
				// Taking vspan from the first piece lets the other pieces of the last row cover
				// the leftover rows as well.
				n.vspan = first.vspan;
				n.ClearTextWithFormat(first.text.FirstParaFormat(styles), styles);
			}
		}
	}
	Normalize();
}

void RichTable::Paste(Point at, const RichTable& other) {
	// Columns beyond the right edge are cut off, while rows are added as needed: three columns
	// pasted at column 3 of a four-column grid leave one.
	int columns = std::min(other.GetColumns(), GetColumns() - at.x);
	for(int i = 0; i < other.GetRows(); i++) {
		int r = at.y + i;
		while(GetRows() <= r)
			if(GetRows())
				cell.Add(OwnerArray<RichCell>(cell.Top()));
			else
				cell.Add().SetCount(GetColumns());
		for(int j = 0; j < columns; j++)
			cell[r][at.x + j] = other.cell[i][j];
	}
	// Pasted cells bring their own spans, which may reach past the cut edge, and Normalize pulls
	// them back inside the grid.
	Normalize();
}

namespace {

// The result is sticky: once a is null, a further real value differs from it too and writes null
// again.
void Mix(int& a, int b) {
	if(a != b)
		a = INT_NULL;
}

void Mix(Color& a, Color b) {
	if(a != b)
		a = MIXED_CELL_COLOR;
}

// The counterpart of Mix: a null or mixed field leaves the target alone. A block with align 1 and
// 3 reports null, and setting that format back keeps both values.
void Take(int& to, int from) {
	if(!IsNull(from))
		to = from;
}

void Take(Color& to, Color from) {
	if(from != MIXED_CELL_COLOR)
		to = from;
}

} // namespace

namespace {

// Calls f for every pair of the int and colour fields of two cell formats.
template <class F>
void CellFields(RichCellFormat& a, const RichCellFormat& b, F f) {
	f(a.border.left, b.border.left);
	f(a.border.top, b.border.top);
	f(a.border.right, b.border.right);
	f(a.border.bottom, b.border.bottom);
	f(a.margin.left, b.margin.left);
	f(a.margin.top, b.margin.top);
	f(a.margin.right, b.margin.right);
	f(a.margin.bottom, b.margin.bottom);
	f(a.align, b.align);
	f(a.min_height, b.min_height);
	f(a.color, b.color);
	f(a.border_color, b.border_color);
}

} // namespace

RichCellFormat RichTable::GetCellFormat(const Rect& rect) const {
	// Covered cells are skipped, since their own format is not that of the block. A rect without a
	// master gives the default format.
	RichCellFormat f;
	bool first = true;
	for(int i = rect.top; i <= rect.bottom; i++)
		for(int j = rect.left; j <= rect.right; j++) {
			if(!span[i][j].master)
				continue;
			const RichCellFormat& g = cell[i][j].format;
			if(first)
				f = g;
			else
				CellFields(f, g, [](auto& a, const auto& b) { Mix(a, b); });
			first = false;
		}
	return f;
}

void RichTable::SetCellFormat(const Rect& rect, const RichCellFormat& f, bool set_keep, bool set_curved_corners) {
	for(int i = rect.top; i <= rect.bottom; i++)
		for(int j = rect.left; j <= rect.right; j++) {
			if(!span[i][j].master)
				continue;
			RichCellFormat& g = cell[i][j].format;
			CellFields(g, f, [](auto& a, const auto& b) { Take(a, b); });
			// A bool has no value that could mean "mixed", so the caller says separately whether
			// these two are to be applied.
			if(set_keep)
				g.keep = f.keep;
			if(set_curved_corners)
				g.curved_corners = f.curved_corners;
		}
	Normalize();
}

// Widens rect until no block crosses its edge. A pass moves one edge and starts over, since the
// wider rect may touch further blocks. For column 1 inside a block over columns 0 to 2, left
// becomes 0 first, then right becomes 2, and a third pass finds nothing to move.
void RichTable::NormalizeRect(Rect& rect) const {
	for(bool moved = true; moved;) {
		moved = false;
		int bottom = std::min(rect.bottom, GetRows() - 1), right = std::min(rect.right, GetColumns() - 1);
		for(int i = std::max(rect.top, 0); i <= bottom && !moved; i++)
			for(int j = std::max(rect.left, 0); j <= right && !moved; j++) {
				Point m = GetMaster(i, j);
				const RichCell& c = cell[m.y][m.x];
				moved = true;
				if(m.x < rect.left)
					rect.left = m.x;
				else if(m.x + c.hspan > rect.right)
					rect.right = m.x + c.hspan;
				else if(m.y < rect.top)
					rect.top = m.y;
				else if(m.y + c.vspan > rect.bottom)
					rect.bottom = m.y + c.vspan;
				else
					moved = false;
			}
	}
}

} // namespace Qel
