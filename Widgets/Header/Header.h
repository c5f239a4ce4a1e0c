// The column header of the table: its columns, their widths and the rectangles of their tabs.
namespace Qel {

class HeaderCtrl : public Ctrl {
public:
	// One column. Held by address (the header owns each one separately), so a pointer to it stays
	// valid while columns are added or moved.
	class Column : public LabelBase {
	public:
		Column();

		Column &SetRatio(double r);
		Column &SetMargin(int m);
		Column &Show(bool show = true);
		Column &Hide() { return Show(false); }

		HeaderCtrl *GetOwner() const { return owner; }
		double GetRatio() const { return ratio; }
		bool IsVisible() const { return visible; }
		int GetMargin() const { return margin; }
		int GetIndex() const { return index; }

		void LabelUpdated() override;

		int minWidth = 0;
		int maxWidth = INT_MAX;
		Color paper; // Null: the header style's look
		String tip;
		Function<void()> OnLeftPress;
		Function<void()> OnClick;
		Function<void()> OnLeftDouble;

	private:
		friend class HeaderCtrl;

		HeaderCtrl *owner = nullptr;
		double ratio = 1.0; // scroll mode: pixels; otherwise a share of the view
		bool visible = true;
		int margin = 4;
		int index = INT_NULL; // the position the column was created at
	};

	enum { SIZING_PROPORTIONAL, SIZING_FROM_LAST, SIZING_FROM_NEXT, SIZING_ABSOLUTE };

	HeaderCtrl &SizeProportional() { return SetSizing(SIZING_PROPORTIONAL); }
	HeaderCtrl &SizeFromLast() { return SetSizing(SIZING_FROM_LAST); }
	HeaderCtrl &SizeFromNext() { return SetSizing(SIZING_FROM_NEXT); }
	HeaderCtrl &SizeAbsolute() { return SetSizing(SIZING_ABSOLUTE); }
	int GetSizing() const { return sizing; }

	int GetCount() const { return columns.GetCount(); }
	Column &TabAt(int n);
	const Column &operator[](int n) const { return columns[n]; }
	int FindTabPos(int index) const;
	void ShowTab(int pos, bool show = true);
	void MoveTab(int from, int to);

	void SyncWidths();
	void DistributeWidths(const Vector<int> &positions, double delta);
	void ComputeTabRects();
	Rect GetTabRect(int pos) {
		SyncWidths();
		return tabRects[pos];
	}
	int TabPixelWidth(int pos) {
		SyncWidths();
		return tabRects[pos].GetSize().cx;
	}
	// Makes the next query recompute the widths, as after a change of any column.
	void InvalidateWidths() { widthCache = -1; }

private:
	HeaderCtrl &SetSizing(int mode);

	OwnerArray<Column> columns; // in visible order
	byte sizing = SIZING_PROPORTIONAL;
	Vector<Rect> tabRects; // one per column, in view coordinates
	int widthCache = -1;   // the view width the rectangles were made for
};

} // namespace Qel
