// The scan converter: flattened polygon edges in device pixels become per-row coverage cells
// (24.8 fixed point), swept one row at a time into a filler as coverage 0..256. It never
// closes a polygon itself: callers send closed loops.
#pragma once

namespace Qel {

class Rasterizer : public LinearPathConsumer {
public:
	// Receives the coverage of one row: Start with the first and last x of the row's cells,
	// then pixels and runs from left to right (each advances the position), then End.
	struct Filler {
		virtual void Start(int x0, int x1) = 0;
		virtual void Render(int val) = 0;
		virtual void Render(int val, int len) = 0;
		virtual void End() {}
		virtual ~Filler() {}
	};

	Rasterizer() = default;
	Rasterizer(int cx, int cy, bool subpixel) { Create(cx, cy, subpixel); }
	~Rasterizer();

	void Create(int cx, int cy, bool subpixel);
	void SetClip(const Rectf& r);
	void Reset();

	void Move(const Pointf& p) override;
	void Line(const Pointf& p) override;

	int  MinY() const             { return min_y; }
	int  MaxY() const             { return max_y; }
	Size GetSize() const          { return Size(cx, cy); }
	bool IsSubpixel() const       { return xscale == 768; }
	// The x of a cell of row y, -1 when the row has none: where the row's sweep starts.
	int  CellX(int y) const       { const Row& r = rows[y]; return r.count ? r.Begin()->x : -1; }
	// Sweeps row y; rows may be swept by several threads at once.
	void Render(int y, Filler& filler, bool evenodd);

private:
	struct Cell {
		int16_t x;
		int16_t cover;
		int     area;
	};
	enum { INLINE = 15 };
	struct Row {
		int count = 0;
		int alloc = INLINE;
		union {
			Cell  inline_cells[INLINE];
			Cell *cells;
		};
		Row() {}
		Cell       *Begin()       { return alloc == INLINE ? inline_cells : cells; }
		const Cell *Begin() const { return alloc == INLINE ? inline_cells : cells; }
	};

	void  LineRaw(int x1, int y1, int x2, int y2);
	void  HLine(int ey, int x1, int y1, int x2, int y2);
	Cell *AddCells(int ey, int n);
	void  AddCell(int ey, int x, int cover, int area);
	void  Free(Row& r);
	void  FreeRows();

	double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // clip box
	Pointf p0;
	Row   *rows = nullptr;
	int    min_y = INT_MAX, max_y = INT_MIN;
	int    cx = 0, cy = 0;
	int    xscale = 256;
};

} // namespace Qel
