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

	// Layout, painting and queries inside the cell's frame (Layout/CellLayout.cpp); the
	// context's page is the cell's column span, its position where the cell starts.
	bool      ContentRect(RichLayoutContext& rc) const;
	PagePos   GetTop(RichLayoutContext rc) const;
	PagePos   LayoutEnd(RichLayoutContext rc) const;
	RichLayoutContext TextOrigin(RichLayoutContext rc, int page, int bottom) const;
	void      Paint(PageDraw& pw, RichLayoutContext rc, int endpage, int bottom, const Rect& first,
	                const Rect& next, int top, int bottomy, const RichPaintInfo& pi, bool selected) const;
	void      DrawCell(Draw& w, int left, int right, int top, int bottom, const Rect& border,
	                   const Rect& margin, const RichPaintInfo& pi) const;
	RichCaret GetCaret(int pos, RichLayoutContext rc, int page, int bottom) const;
	int       GetPos(int x, PagePos p, RichLayoutContext rc, int page, int bottom) const;
	RichHotSpot GetHotPos(int x, PagePos p, int tolerance, RichLayoutContext rc, int page, int bottom) const;
	void      Gather(Vector<RichIndexEntry>& out, RichLayoutContext rc, int page, int bottom, int pos,
	                 bool index) const;
};

// A line width in target units: 0 stays 0, anything else is at least 1.
int  ZoomLineWidth(Zoom z, int width);

// The number of table layouts computed by this process (a cache hit computes none).
int64 TableLayoutCount();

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
	void  ClearTextCaches();

	// The change tracker: lets a view repaint only the rows of one edited cell.
	enum { CLEAN, TRACKING, DIRTY };
	void  InvalidateRow(int i, int j);
	void  SetClipInvalid()                         { tracker = CLEAN; }
	int   GetTracker() const                       { return tracker; }
	Point GetTracked() const                       { return tracked; }
	// -1 clean; 0 when only the tracked cell's rows changed, with where they start and end;
	// 1 when everything from the table on must be repainted.
	int   ClipCache(const RichLayoutContext& rc, PagePos& start, PagePos& end) const;

	// Layout over pages (Layout/TableLayout.cpp), cached until its keys change.
	struct CellLayout : Moveable<CellLayout> {
		int     left = 0, right = 0;
		int     innerleft = 0, innerright = 0;
		PagePos end;            // where the content ends, in the row where the span ends
		bool    valid = true;
		bool    spanend = false;
	};
	struct RowLayout : Moveable<RowLayout> {
		PagePos            py, pyy, pyend;
		Vector<CellLayout> cell;
		bool               first = false;
	};
	struct Layout {
		Vector<RowLayout> row;
		PagePos           pyend;
		bool              headervalid = false;
		Vector<RowLayout> header;
		Rect              page0, page;      // the inner rectangles of the first and following pages
		int               columns = -1, rows = -1;
		PagePos           start;
		Rect              key0, key;        // the rectangles the layout was made for
		Rect              hpage;            // the rectangle of the header rows
		int               startpage = 0;    // the page the table begins on
	};
	// The layout for a context: computed on the first call with its keys, then a cache hit.
	const Layout& GetLayout(const RichLayoutContext& rc) const;
	Vector<RowLayout> LayoutRows(PagePos start, const RichLayoutContext& rc, int count, bool header,
	                             const Layout& l, PagePos& end) const;
	PagePos LayoutEnd(const RichLayoutContext& rc) const;
	PagePos FirstLinePagePos(const RichLayoutContext& rc) const;
	bool    InnerRect(Rect& r) const;
	void    PageRects(const RichLayoutContext& rc, Rect& first, Rect& next) const;
	void    InvalidateLayout() const;
	// The header and footer parsed from the format's markup; null when it is empty.
	RichText *GetHeaderText() const;
	RichText *GetFooterText() const;

	// Painting and queries (Paint/TablePaint.cpp, Layout/TableCaret.cpp).
	void        Paint(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi, bool baselevel) const;
	RichCaret   GetCaret(int pos, RichLayoutContext rc) const;
	int         PositionAt(int x, PagePos p, RichLayoutContext rc) const;
	int         VertMove(int pos, int x, RichLayoutContext rc, int dir) const;
	RichHotSpot HotSpotAt(int x, PagePos p, int tolerance, RichLayoutContext rc) const;
	void        Gather(Vector<RichIndexEntry>& out, RichLayoutContext rc, int pos, bool index) const;
	int         NaturalWidth(const RichStyleMap& styles) const;
	void        ApplyZoom(int m, int d, const RichStyleMap& oldstyles, const RichStyleMap& newstyles);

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
	struct ClipKey {
		PagePos start;
		Rect    page0, page;
		PagePos rows_end;       // where the tracked cell's rows end
		bool    valid = false;
	};
	ClipKey                          clip;
	// The layouts of the last few contexts, the least recently used replaced first: a table
	// is laid out for the header pass of the table around it as well as for its body.
	static constexpr int LAYOUTS = 4;
	mutable Layout                   layout[LAYOUTS];
	mutable uint64                   layout_used[LAYOUTS] = {};
	mutable uint64                   layout_clock = 0;
	mutable String                   parsed_header_qtf, parsed_footer_qtf;
	mutable std::shared_ptr<RichText> header_text, footer_text;

	const Layout& LastLayout() const;
	bool PaintRow(PageDraw& pw, const RichLayoutContext& rc, const Layout& l, const Vector<RowLayout>& rows,
	              bool header, int r, Rect first, Rect next, HashMap<int, Rect>& bounds, RichPaintInfo& pi,
	              int pageoffset, bool sel) const;
	RichLayoutContext CellContext(const RichLayoutContext& rc, const Layout& l, const CellLayout& c,
	                              PagePos at, bool header) const;

	void EnsureCell(int i, int j);
	bool DropCoveredRows();
	bool DropCoveredColumns();
	void InitCell(RichCell& c, const RichCell& neighbour, const RichStyleMap& styles, bool vspan, bool hspan);
	template <class F> void ForMasters(F f) const;
};

} // namespace Qel
