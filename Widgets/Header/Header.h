// The column header of the table: its columns, their widths and the rectangles of their tabs,
// resizing by the dividers, moving tabs, painting with a skinnable style and the stored
// arrangement. Installed as a frame, it takes a strip at the top of its owner and its own
// horizontal scroll bar one at the bottom.
namespace Qel {

class Bar;

struct HeaderStyle {
	Value looks[4];                // normal, hot, pushed, disabled
	int   dividerOffset = 0;       // where the divider line lies inside the looks
	bool  pushedLabelOffset = false;

	static const HeaderStyle& Default();
	static void SetDefault(const HeaderStyle& s); // as a skin: kept until the next skin run
	static void Fill(HeaderStyle& s);
};

class HeaderCtrl : public Ctrl, public CtrlFrame {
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

		// Paints the tab at (x, y, cx, cy); first is shared by the tabs of one painting.
		void PaintTab(bool &first, Draw &w, int x, int y, int cx, int cy, bool disabled, bool pushed,
		              bool hot) const;

		int minWidth = 0;
		int maxWidth = INT_MAX;
		Color paper; // Null: the header style's look
		String tip;
		Function<void()> OnLeftPress;
		Function<void()> OnLeftDouble;
		Function<void()> OnClick; // only a column with it is shown pushed or hot
		Function<void(Bar &)> OnRightMenu;

	private:
		friend class HeaderCtrl;

		HeaderCtrl *owner = nullptr;
		double ratio = 1.0; // absolute mode: pixels; otherwise a share of the view
		bool visible = true;
		int margin = 4;
		int index = INT_NULL; // the position the column was created at
	};

	enum {
		SIZING_PROPORTIONAL,
		SIZING_FROM_LAST,
		SIZING_FROM_NEXT,
		SIZING_ABSOLUTE,
		SIZING_FIXED
	};

	HeaderCtrl();
	~HeaderCtrl() override;

	HeaderCtrl &SizeProportional() { return SetSizing(SIZING_PROPORTIONAL); }
	HeaderCtrl &SizeFromLast() { return SetSizing(SIZING_FROM_LAST); }
	HeaderCtrl &SizeFromNext() { return SetSizing(SIZING_FROM_NEXT); }
	HeaderCtrl &SizeAbsolute() { return SetSizing(SIZING_ABSOLUTE); }
	HeaderCtrl &SizeFixed() { return SetSizing(SIZING_FIXED); }
	int GetSizing() const { return sizing; }

	// Columns.
	int GetCount() const { return columns.GetCount(); }
	Column &TabAt(int n);
	const Column &operator[](int n) const { return columns[n]; }
	Column &AppendEmptyTab();
	Column &AppendTab(const char *text, double ratio = 0);
	void SetTabRatio(int pos, double ratio);
	void SwapTabs(int i, int j);
	void MoveTab(int from, int to);
	void ShowTab(int pos, bool show = true);
	void HideTab(int pos) { ShowTab(pos, false); }
	void Reset();

	// Queries.
	int FindTabPos(int index) const;
	double SumRatios() const;
	int64 SumMinWidthsFrom(int pos) const;
	int64 SumMaxWidthsFrom(int pos) const; // INT_MAX as soon as one is unbounded
	Vector<int> VisibleTabsFrom(int pos) const;
	int LastVisibleTab() const;
	int NextVisibleTabWidth(int pos);
	int GetHeight() const;

	// Widths.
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
	void ResizeTab(int pos, int width);
	void ResizeTabNotify(int pos, int width);
	// The from-the-last and from-the-next step: the column's ratio shrunk by f within its
	// bounds; f less what it gave.
	double ClampTabShrink(Column &c, double f, double minRatio, double maxRatio);

	// Geometry and state.
	HeaderCtrl &SetHeight(int cy);
	HeaderCtrl &SetHidden(bool hide = true);
	bool IsHidden() const { return hidden; }
	HeaderCtrl &TrackLive(bool b = true) {
		trackLive = b;
		return *this;
	}
	HeaderCtrl &AllowMoving(bool b = true) {
		movingAllowed = b;
		return *this;
	}
	HeaderCtrl &AutoHideScrollBar(bool b = true);
	HeaderCtrl &SetStyle(const HeaderStyle &s);
	const HeaderStyle &GetStyle() const { return *style; }
	int SplitTest(int x);
	void StartSplitDrag(int pos);
	void SyncScrollBar();
	int GetScrollPos() const;
	HScrollBar &GetScrollBar() { return scrollBar; }
	int GetPushedTab() const { return pushed ? pushedTab : -1; }
	int GetHotTab() const { return hotTab; }
	bool IsMoving() const { return moving; }
	int GetMoveTarget() const { return moveTarget; }

	Function<void()> OnLayout;
	Function<void()> OnScroll;
	Function<void()> OnScrollBarShown;

	void StreamValue(Stream &s) override;
	void PaintView(Draw &w) override;
	void CancelTracking() override;
	void PointerMove(Point p, dword keyflags) override;
	void LeftPress(Point p, dword keyflags) override;
	void LeftDoubleClick(Point p, dword keyflags) override;
	void LeftDragStart(Point p, dword keyflags) override;
	void LeftRelease(Point p, dword keyflags) override;
	void RightPress(Point p, dword keyflags) override;
	void PointerLeave() override { Invalidate(); }
	Image PointerImage(Point p, dword keyflags) override;
	void ArrangeChildren() override;

	void FrameAdd(Ctrl &owner) override;
	void FrameRemove() override;
	void FrameLayout(Rect &r) override;
	void FrameAddSize(Size &sz) override;

private:
	HeaderCtrl &SetSizing(int mode);
	void LayoutChanged(); // widths stale, repaint, OnLayout
	void RelayoutParent();
	int TabUnder(Point p); // the tab the pointer is over, -1 for none or a divider
	int TabEdge(int k, int w, double sum, double cumulative, int shown, int count) const;
	void ScrollBarScrolled();
	void SyncScrollBarNow();
	int ScrollBarHeight() const;

	OwnerArray<Column> columns; // in visible order
	HScrollBar scrollBar;       // scrolls the tabs in the absolute mode
	Vector<Rect> tabRects;      // one per column, unscrolled
	int widthCache = -1;        // the view width the rectangles were made for
	int splitIndex = INT_NULL;  // the divider being dragged when >= 0
	int pushedTab = -1;
	int pressedTab = -1;
	int moveTarget = -1;
	bool moving = false;
	Image dragImage;
	int dragImageOffset = 0;
	int dragX = 0;
	Rect pressRect = Rect(0, 0, 0, 0);
	bool pushed : 1 = false;
	bool trackLive : 1 = true;
	bool hidden : 1 = false;
	bool movingAllowed : 1 = false;
	byte sizing = SIZING_PROPORTIONAL;
	int hotTab = -1;
	int fixedHeight = 0;
	const HeaderStyle *style = nullptr;
	bool autoHideScrollBar = true;
};

} // namespace Qel
