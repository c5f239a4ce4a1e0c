// The table model: cells and spans, normalisation, text positions over master cells and the
// change tracker.
#include <RichText/RichText.h>

namespace Qel {

RichCell::RichCell() {
	ClearText();
}

RichCell& RichCell::operator=(const RichCell& c) {
	if(this != &c) {
		format = c.format;
		vspan = c.vspan;
		hspan = c.hspan;
		text = c.text;
	}
	return *this;
}

void RichCell::ClearText() {
	ClearTextWithFormat(RichParaFormat(), RichStyleMap());
}

void RichCell::ClearTextWithFormat(const RichParaFormat& f, const RichStyleMap& styles) {
	RichPara p;
	p.format = f;
	text.Clear();
	text.AddPara(p, styles);
}

RichTable::RichTable(const RichTable& src) : format(src.format), cell(src.cell) {
	Normalize();
}

RichTable RichTable::CopyRect(const RichTable& src, const Rect& rect) {
	RichTable t;
	t.format = src.format;
	t.format.header_rows = std::max(0, src.format.header_rows - rect.top);
	t.format.column_widths.Clear();
	for(int j = rect.left; j <= rect.right; j++)
		t.format.column_widths.Add(src.format.column_widths[j]);
	for(int i = rect.top; i <= rect.bottom; i++) {
		OwnerArray<RichCell>& row = t.cell.Add();
		for(int j = rect.left; j <= rect.right; j++)
			row.Add(src.cell[i][j]);
	}
	t.Normalize();
	return t;
}

void RichTable::EnsureCell(int i, int j) {
	if(cell.GetCount() <= i)
		cell.SetCount(i + 1);
	if(cell[i].GetCount() <= j)
		cell[i].SetCount(j + 1);
}

void RichTable::SetPick(int i, int j, RichTxt&& text) {
	EnsureCell(i, j);
	cell[i][j].text = std::move(text);
	ClearCaches();
}

RichTxt RichTable::GetPick(int i, int j) {
	RichTxt t = std::move(cell[i][j].text);
	ClearCaches();
	return t;
}

void RichTable::SetFormat(int i, int j, const RichCellFormat& f) {
	EnsureCell(i, j);
	cell[i][j].format = f;
}

void RichTable::SetSpan(int i, int j, int vspan, int hspan) {
	EnsureCell(i, j);
	cell[i][j].vspan = vspan;
	cell[i][j].hspan = hspan;
	ClearCaches();
}

void RichTable::SetFormat(const RichTableFormat& f) {
	format = f;
	ClearCaches();
}

Point RichTable::GetMaster(int i, int j) const {
	i = std::clamp(i, 0, GetRows() - 1);
	j = std::clamp(j, 0, GetColumns() - 1);
	const SpanEntry& e = span[i][j];
	return e.master ? Point(j, i) : Point(e.column, e.row);
}

const RichCell& RichTable::GetMasterCell(int i, int j) const {
	Point p = GetMaster(i, j);
	return cell[p.y][p.x];
}

template <class F>
void RichTable::ForMasters(F f) const {
	for(int i = 0; i < span.GetCount(); i++)
		for(int j = 0; j < span[i].GetCount(); j++)
			if(span[i][j].master && !f(i, j))
				return;
}

void RichTable::NormalizeSpans() {
	int columns = GetColumns();
	int rows = GetRows();
	for(int i = 0; i < rows; i++)
		cell[i].SetCount(columns);
	ClearCaches();
	tracker = DIRTY;
	span.SetCount(rows);
	for(Vector<SpanEntry>& r : span) {
		r.SetCount(columns);
		for(SpanEntry& e : r)
			e = SpanEntry();
	}
	int header = format.header_rows;
	for(int r = 0; r < rows; r++)
		for(int c = 0; c < columns; c++) {
			if(!span[r][c].master)
				continue;
			RichCell& m = cell[r][c];
			int limit = r < header ? std::min(header, rows) : rows;
			// Spans come from markup too: clamped without forming r + span.
			m.vspan = std::clamp(m.vspan, 0, std::max(limit - 1 - r, 0));
			m.hspan = std::clamp(m.hspan, 0, columns - 1 - c);
			for(int rr = r; rr <= r + m.vspan; rr++)
				for(int cc = c; cc <= c + m.hspan; cc++) {
					if(rr == r && cc == c)
						continue;
					SpanEntry& e = span[rr][cc];
					e.master = false;
					e.column = c;
					e.row = r;
					RichCell& covered = cell[rr][cc];
					covered = RichCell();
					covered.hspan = c + m.hspan - cc;
				}
		}
}

// Drops every row after the first in which no cell both starts and ends, in one pass: the
// cells over such a row lose it, and those that start in it start in the next row kept.
// No bottom edge moves, so each row is decided by the cells that start in it or came down
// to it. False when every row stays.
bool RichTable::DropCoveredRows() {
	int rows = GetRows(), columns = GetColumns();
	Vector<bool> keep;
	keep.SetCount(rows, true);
	struct Move {
		int column, from, to;
	};
	Vector<Move> moved;
	Vector<Point> pending; // masters (column, row) of dropped rows, not in a kept row yet
	for(int r = 1; r < rows; r++) {
		bool ends = false;
		for(int c = 0; c < columns && !ends; c++)
			ends = span[r][c].master && cell[r][c].vspan == 0;
		for(int k = 0; k < pending.GetCount() && !ends; k++)
			ends = pending[k].y + cell[pending[k].y][pending[k].x].vspan == r;
		if(ends) {
			for(const Point& p : pending)
				moved.Add(Move{p.x, p.y, r});
			pending.Clear();
			continue;
		}
		keep[r] = false;
		for(int c = 0; c < columns; c++)
			if(span[r][c].master)
				pending.Add(Point(c, r));
	}
	if(moved.IsEmpty() && std::find(keep.begin(), keep.end(), false) == keep.end())
		return false;
	Vector<int> kept; // kept[r]: the rows kept above row r
	kept.SetCount(rows + 1, 0);
	for(int r = 0; r < rows; r++)
		kept[r + 1] = kept[r] + keep[r];
	auto rowspan = [&](int top, int bottom) { return kept[bottom + 1] - kept[top] - 1; };
	for(int r = 0; r < rows; r++)
		if(keep[r])
			for(int c = 0; c < columns; c++)
				if(span[r][c].master)
					cell[r][c].vspan = rowspan(r, r + cell[r][c].vspan);
	for(const Move& m : moved) {
		RichCell& to = cell[m.to][m.column];
		to = cell[m.from][m.column];
		to.vspan = rowspan(m.to, m.from + to.vspan);
	}
	format.header_rows -= std::clamp(format.header_rows, 0, rows) - kept[std::clamp(format.header_rows, 0, rows)];
	OwnerArray<OwnerArray<RichCell>> rest;
	for(int r = 0; r < rows; r++)
		if(keep[r])
			rest.Add(std::move(cell[r]));
	cell = std::move(rest);
	span.Clear();
	return true;
}

// Drops every column after the first in which no cell starts, in one pass; its width goes
// to the column kept before it. False when every column stays.
bool RichTable::DropCoveredColumns() {
	int rows = GetRows(), columns = GetColumns();
	Vector<bool> keep;
	keep.SetCount(columns, false);
	if(columns)
		keep[0] = true;
	for(int r = 0; r < rows; r++)
		for(int c = 1; c < columns; c++)
			keep[c] = keep[c] || span[r][c].master;
	if(std::find(keep.begin(), keep.end(), false) == keep.end())
		return false;
	Vector<int> kept; // kept[c]: the columns kept left of column c
	kept.SetCount(columns + 1, 0);
	for(int c = 0; c < columns; c++)
		kept[c + 1] = kept[c] + keep[c];
	Vector<int> widths;
	for(int c = 0; c < columns; c++)
		if(keep[c])
			widths.Add(format.column_widths[c]);
		else
			widths.Top() += format.column_widths[c];
	// Each row is compacted in place, its kept cells moved left over the dropped ones.
	for(int r = 0; r < rows; r++) {
		OwnerArray<RichCell>& row = cell[r];
		for(int c = 0; c < columns; c++) {
			if(!keep[c])
				continue;
			RichCell& to = row[kept[c]];
			RichCell& from = row[c];
			if(span[r][c].master)
				from.hspan = kept[c + from.hspan + 1] - kept[c] - 1;
			if(&to != &from) {
				to.format = from.format;
				to.vspan = from.vspan;
				to.hspan = from.hspan;
				to.text = std::move(from.text);
			}
		}
		row.Trim(kept[columns]);
	}
	format.column_widths = std::move(widths);
	span.Clear();
	return true;
}

void RichTable::Normalize() {
	NormalizeSpans();
	if(DropCoveredRows())
		NormalizeSpans();
	if(DropCoveredColumns())
		NormalizeSpans();
	Vector<int>& w = format.column_widths;
	int n = w.GetCount();
	if(n == 0)
		return;
	int64 sum = 0;
	for(int& x : w) {
		x = std::max(x, 0); // a negative width would give columns of negative size
		sum += x;
	}
	if(sum == 10000)
		return;
	if(n == 1) {
		w[0] = 10000;
		return;
	}
	int rest = 10000;
	for(int i = 0; i < n - 1; i++) {
		w[i] = sum < 1 ? 10000 / n : (int)(w[i] * (int64)10000 / sum);
		rest -= w[i];
	}
	w[n - 1] = rest;
}

int RichTable::GetLength() const {
	if(length < 0) {
		int n = 0;
		ForMasters([&](int i, int j) { n += cell[i][j].text.TextLength() + 1; return true; });
		length = std::max(n - 1, 0);
	}
	return length;
}

Point RichTable::FindCell(int& pos) const {
	Point found(-1, -1);
	Point last(0, 0);
	ForMasters([&](int i, int j) {
		int l = cell[i][j].text.TextLength();
		last = Point(j, i);
		if(l >= pos) {
			found = last;
			return false;
		}
		pos -= l + 1;
		return true;
	});
	if(found.x < 0) {
		// Past the end: the end of the last cell.
		pos = GetRows() ? cell[last.y][last.x].text.TextLength() : 0;
		return last;
	}
	return found;
}

int RichTable::GetCellPos(int i, int j) const {
	int pos = 0;
	ForMasters([&](int r, int c) {
		if(r == i && c == j)
			return false;
		pos += cell[r][c].text.TextLength() + 1;
		return true;
	});
	return pos;
}

int RichTable::GetTableCount() const {
	if(table_count < 0) {
		int n = 0;
		ForMasters([&](int i, int j) { n += cell[i][j].text.GetTableCount(); return true; });
		table_count = n;
	}
	return table_count;
}

int RichTable::GetTableCountBefore(int i, int j) const {
	int n = 0;
	ForMasters([&](int r, int c) {
		if(r == i && c == j)
			return false;
		n += cell[r][c].text.GetTableCount();
		return true;
	});
	return n;
}

void RichTable::ClearCaches() {
	length = table_count = -1;
}

void RichTable::ClearTextCaches() {
	ForMasters([&](int i, int j) { cell[i][j].text.ClearParaLayouts(); return true; });
}

void RichTable::InvalidateRow(int i, int j) {
	int t = tracker;
	if(i < format.header_rows)
		t = DIRTY;
	else if(t == CLEAN) {
		// Only a layout of the current grid gives the values to compare against later;
		// without one the tracked cell's rows cannot be shown unchanged.
		t = TRACKING;
		tracked = Point(j, i);
		const Layout& l = LastLayout();
		clip.valid = l.columns == GetColumns() && l.rows == GetRows() && i < l.row.GetCount();
		if(clip.valid) {
			clip.start = l.start;
			clip.page0 = l.page0;
			clip.page = l.page;
			clip.rows_end = l.row[std::min(i + cell[i][j].vspan, l.row.GetCount() - 1)].pyend;
		}
	}
	else if(t == TRACKING && tracked != Point(j, i))
		t = DIRTY;
	length = table_count = -1;
	InvalidateLayout();
	tracker = t;
}

int RichTable::ClipCache(const RichLayoutContext& rc, PagePos& start, PagePos& end) const {
	if(tracker == CLEAN)
		return -1;
	const Layout& l = GetLayout(rc);
	if(tracker == DIRTY || !clip.valid)
		return 1;
	int i = tracked.y, j = tracked.x;
	if(i >= l.row.GetCount() || j >= GetColumns())
		return 1;
	const RowLayout& last = l.row[std::min(i + cell[i][j].vspan, l.row.GetCount() - 1)];
	if(l.start != clip.start || l.page0 != clip.page0 || l.page != clip.page || last.pyend != clip.rows_end)
		return 1;
	start = l.row[i].py;
	end = last.pyend;
	return 0;
}

bool RichTable::IsRowCovered(int i) const {
	for(int c = 0; c < GetColumns(); c++)
		if(span[i][c].master && cell[i][c].vspan == 0)
			return false;
	return true;
}

bool RichTable::IsColumnCovered(int j) const {
	for(int r = 0; r < GetRows(); r++)
		if(span[r][j].master)
			return false;
	return true;
}

} // namespace Qel
