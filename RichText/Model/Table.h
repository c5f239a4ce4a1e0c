// RichTable: a grid of cells holding texts of their own, with spans, formats, the
// normalisation that keeps spans inside the grid, the cell operations and the text
// positions over master cells.
#pragma once

namespace Qel {

struct RichCellFormat : Moveable<RichCellFormat> {
	Rect  border = Rect(0, 0, 0, 0);     // left, top, right, bottom widths
	Rect  margin = Rect(25, 15, 25, 15);
	int   align = 3;                     // 1 top, 2 bottom, 3 centre
	int   min_height = 0;
	Color color = Color(255, 255, 255);
	Color border_color = Color(0, 0, 0);
	bool  keep = false;
	bool  curved_corners = false;
};

// What GetCellFormat gives for a colour that differs across a block.
constexpr Color MIXED_CELL_COLOR = Color::FromRaw(0x800000DF);

struct RichTableFormat : Moveable<RichTableFormat> {
	int         space_before = 0;
	int         left_margin = 0;
	int         right_margin = 0;
	int         space_after = 0;
	int         frame_width = 10;
	Color       frame_color = Color(0, 0, 0);
	int         grid_width = 4;
	Color       grid_color = Color(0, 0, 0);
	Vector<int> column_widths;           // after normalisation they add up to 10000
	int         header_rows = 0;
	bool        keep = false;
	bool        new_page = false;
	bool        new_header_footer = false;
	String      header_qtf, footer_qtf;
};

struct RichCell {
	RichCellFormat format;
	int            vspan = 0;            // further rows covered
	int            hspan = 0;            // further columns covered
	RichTxt        text;

	RichCell();                          // one empty paragraph
	RichCell(const RichCell& c) = default;
	RichCell& operator=(const RichCell& c);

	void ClearText();
	void ClearTextWithFormat(const RichParaFormat& format, const RichStyleMap& styles);
};

// Where a table found by its document-order number lies.
struct RichTablePos {
	int             pos = 0;             // the given cell's text, absolute
	int             text_length = 0;
	int             columns = 0, rows = 0;
	int             table_start = 0;     // in the container that holds the table
	int             table_length = 0;
	int             cell_pos = 0;        // the cell's text inside the table
	int             level = 0;           // 1 for a table of the searched container
	RichCellFormat  cell_format;
	RichTableFormat table_format;
};

class RichTable {
public:
	RichTable() = default;
	RichTable(const RichTable& src);
	RichTable(RichTable&& src) noexcept = default;
	RichTable& operator=(RichTable&& src) noexcept = default;
	static RichTable CopyRect(const RichTable& src, const Rect& rect); // bounds inclusive

	// Building: the setters create missing rows and cells and do not normalise.
	void AddColumn(int width)                      { format.column_widths.Add(width); }
	void SetPick(int i, int j, RichTxt&& text);
	RichTxt GetPick(int i, int j);
	void SetFormat(int i, int j, const RichCellFormat& format);
	void SetSpan(int i, int j, int vspan, int hspan);
	Size GetSpan(int i, int j) const               { return Size(cell[i][j].hspan, cell[i][j].vspan); }
	void SetFormat(const RichTableFormat& format);
	const RichTableFormat& GetFormat() const       { return format; }

	int  GetRows() const                           { return cell.GetCount(); }
	int  GetColumns() const                        { return format.column_widths.GetCount(); }
	const RichCell& Get(int i, int j) const        { return cell[i][j]; }
	RichCell&       Get(int i, int j)              { return cell[i][j]; }
	bool IsMaster(int i, int j) const              { return span[i][j].master; }
	Point GetMaster(int i, int j) const;           // (column, row), clipped to the grid
	const RichCell& GetMasterCell(int i, int j) const;

	// Structure; every operation but the raw ones ends normalised.
	void InsertRow(int i, const RichStyleMap& styles);
	void RemoveRow(int i);
	void RemoveRowRaw(int i);
	void InsertColumn(int j, const RichStyleMap& styles);
	void RemoveColumn(int j);
	void RemoveColumnRaw(int j);
	void SplitCell(Point cl, Size sz, const RichStyleMap& styles);
	void Paste(Point at, const RichTable& other);
	RichCellFormat GetCellFormat(const Rect& rect) const;
	void SetCellFormat(const Rect& rect, const RichCellFormat& format, bool set_keep, bool set_curved_corners);
	void NormalizeRect(Rect& rect) const;
	bool IsRowCovered(int i) const;
	bool IsColumnCovered(int j) const;
	void NormalizeSpans();
	void Normalize();

	// Text positions: master cells row by row, each its text's length plus one.
	int   GetLength() const;
	Point FindCell(int& pos) const;
	int   GetCellPos(int i, int j) const;
	int   GetTableCount() const;
	int   GetTableCountBefore(int i, int j) const;
	void  ClearCaches();

	// The change tracker: lets a view repaint only the rows of one edited cell.
	enum { CLEAN, TRACKING, DIRTY };
	void  InvalidateRow(int i, int j);
	void  SetClipInvalid()                         { tracker = CLEAN; }
	int   GetTracker() const                       { return tracker; }
	Point GetTracked() const                       { return tracked; }

private:
	struct SpanEntry : Moveable<SpanEntry> {
		bool master = true;
		int  column = 0, row = 0;
	};

	RichTableFormat                  format;
	OwnerArray<OwnerArray<RichCell>> cell;
	Vector<Vector<SpanEntry>>        span;
	mutable int                      length = -1;
	mutable int                      table_count = -1;
	int                              tracker = DIRTY;
	Point                            tracked = Point(0, 0);

	void EnsureCell(int i, int j);
	void InitCell(RichCell& c, const RichCell& neighbour, const RichStyleMap& styles, bool vspan, bool hspan);
	template <class F> void ForMasters(F f) const;
};

} // namespace Qel
