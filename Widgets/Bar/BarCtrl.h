// The concrete base of menu bars and tool bars: a bar whose entries live in a pane that lays
// them out in rows, wrapping when room runs short, and that can stand as a frame at one edge
// of another ctrl. Separators and fixed-size holders are pooled across refills.
#pragma once

namespace Qel {

class BarCtrl : public Bar, public CtrlFrame {
public:
	// Gives an added control a size; a component of 0 asks the control's standard size.
	class SizeCtrl : public ParentCtrl {
	public:
		SizeCtrl()                                { SetWantsFocus(false); }

		SizeCtrl& SetHolderSize(Size sz)          { size = sz; return *this; }
		Size      GetHolderSize() const           { return size; }

		Size MinimumSize() const override;

	private:
		Size size = Size(0, 0);
	};

	enum { BAR_LEFT, BAR_RIGHT, BAR_TOP, BAR_BOTTOM };

	BarCtrl();
	~BarCtrl() override;

	BarCtrl& SetAlign(int align);
	int      GetAlign() const                     { return align; }
	// Above 0 always wrap, 0 only while the bar is a frame, below 0 never.
	BarCtrl& SetWrap(int mode)                    { wrap = mode; Relayout(); return *this; }
	int      GetWrap() const                      { return wrap; }
	BarCtrl& SetSeparatorThickness(int n)         { separatorSize = n; return *this; }
	BarCtrl& SetSeparatorMargins(int left, int right) { leftSeparatorMargin = left; rightSeparatorMargin = right; return *this; }
	BarCtrl& SetSeparatorStyle(const SeparatorStyle& s) { separatorStyle = &s; return *this; }
	const SeparatorStyle& GetSeparatorStyle() const { return *separatorStyle; }

	BarPane&       GetPane()                      { return pane; }
	const BarPane& GetPane() const                { return pane; }
	int  GetSeparatorCount() const                { return separators.GetCount(); }
	int  GetHolderCount() const                   { return sizeCtrls.GetCount(); }

	// The frame parent lays its frames out again; a plain child lays its pane out.
	void Relayout();
	void PaintBar(Draw& w, const SeparatorStyle& ss, const Value& look,
	              const Value& iconLook = Value(), int iconWidth = 0);
	void RemoveAll();
	// A refill takes the pooled separators and holders by index again; EndRefill deletes
	// those the builder no longer used.
	void BeginRefill();
	void EndRefill();

	// The ctrl itself or its nearest BarCtrl ancestor.
	static BarCtrl *FindBarCtrl(Ctrl *ctrl);
	static void     ShowHelpLine(Ctrl *ctrl);
	static void     ClearHelpLine(Ctrl *ctrl);

	Function<void(const String&)> WhenHelpLine;
	Function<void()>              WhenLeftClick;

	bool IsEmpty() const override;
	void AddCtrlWidth(Ctrl *ctrl, int length) override;
	void AddCtrlSize(Ctrl *ctrl, Size sz) override;
	void AddSeparator() override;

	void ArrangeChildren() override;

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FrameAdd(Ctrl& host) override;
	void FrameRemove() override;
	virtual Value BackgroundLook() const          { return Value(); }

protected:
	bool IsVerticalBar() const                    { return align == BAR_LEFT || align == BAR_RIGHT; }

private:
	int                     separatorIndex = 0;
	OwnerArray<SeparatorCtrl> separators;
	int                     sizeCtrlIndex = 0;
	OwnerArray<SizeCtrl>    sizeCtrls;
	int                     align = BAR_TOP;
	BarPane                 pane;
	int                     separatorSize = 8;
	int                     wrap = 0;
	int                     leftSeparatorMargin = 2;
	int                     rightSeparatorMargin = 2;
	const SeparatorStyle   *separatorStyle = &SeparatorStyle::Default();
};

} // namespace Qel
