// The information field (a row of displayed values with a default text and a temporary value
// over the whole row), usable as a left or right frame; the status bar, an information field at
// a window's bottom with a size grip; the companion that shows a text and a progress bar in two
// of its tabs; and the restartable timed call an object owns.
#pragma once

namespace Qel {

// The timed calls whose id is this handle's address; they die with it.
class TimerHandle : NoCopy {
public:
	~TimerHandle() { Kill(); }

	// Drops what is pending, then calls back after delay ms (a negative delay repeats).
	void Set(int delay, const Function<void()>& callback);
	void Kill();
};

struct StatusBarStyle {
	Value look;

	static const StatusBarStyle& Default();
	static void                  SetDefault(const StatusBarStyle& s);
};

// Text (or an image) at the left edge, centred vertically; no background.
class VCenterDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

// A number in thousandths as a raised blue bar in a sunken box.
class ProgressDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

const Display& VCenterDisplay();
const Display& ProgressDisplay();

// Frames of an information field standing at the left or right edge of another ctrl.
CtrlFrame& LeftInfoFrame();
CtrlFrame& RightInfoFrame();

class InfoCtrl : public FrameLR<Ctrl> {
public:
	// A width of 2147483647 reaches the right end; a negative one ends that far before it.
	struct Tab {
		DisplayedValue info;
		int            width = 0;
	};

	InfoCtrl();
	~InfoCtrl() override;

	void Set(const Value& v);                 // Null: the default text
	void Set(int tab, const Value& v, int width);
	void Set(int tab, const DisplayedValue& dv, int width);
	void SetDisplayed(const DisplayedValue& dv);
	void Temporary(const Value& v, int delay);
	void Temporary(const DisplayedValue& dv, int delay);
	void EndTemporary();

	InfoCtrl& Left(int width);
	InfoCtrl& Right(int width);
	InfoCtrl& SetDefaultText(const String& s) { defaultText = s; return *this; }

	int        GetTabCount() const          { return tabs.GetCount(); }
	const Tab& GetTab(int i) const          { return tabs[i]; }
	bool       HasTemporary() const         { return temporary.GetDisplay(); }
	const DisplayedValue& GetTemporary() const { return temporary; }
	String     GetDefaultText() const       { return defaultText; }
	bool       IsRightSide() const          { return rightSide; }

	int TabsEnd() const;
	int RealTabWidth(int tab, int width) const;

	void PaintView(Draw& w) override;
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;

private:
	OwnerArray<Tab> tabs;
	DisplayedValue  temporary;
	bool            rightSide = false;
	String          defaultText;
	TimerHandle     timer;

	Tab& TabAt(int i);
	int  FrameExtent(int cy) const { return frameWidth ? frameWidth : cy; }
};

class StatusBar : public InfoCtrl {
public:
	StatusBar();

	StatusBar& Height(int cy);
	int        GetHeight() const  { return height; }
	SizeGrip&  GetGrip()          { return grip; }

	void PaintView(Draw& w) override;
	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;

	// The skinned line along the top edge.
	class TopFrame : public CtrlFrame {
	public:
		void FrameLayout(Rect& r) override { r.top += 2; }
		void FrameAddSize(Size& sz) override { sz.cy += 2; }
		void FramePaint(Draw& w, const Rect& r) override;

		const StatusBarStyle *style = &StatusBarStyle::Default();
	};

private:
	int      height;
	SizeGrip grip;
	TopFrame topFrame;
};

// A text and a progress bar in two tabs of an information field, refreshed at most every
// granularity ms.
class ProgressInfo : NoCopy {
public:
	ProgressInfo() = default;
	explicit ProgressInfo(InfoCtrl& ctrl) : info(&ctrl) {}
	~ProgressInfo();

	ProgressInfo& SetInfo(InfoCtrl& ctrl)      { info = &ctrl; Refresh(); return *this; }
	ProgressInfo& SetText(const String& s)     { text = s; Refresh(); return *this; }
	ProgressInfo& SetTextWidth(int cx)         { textWidth = cx; Refresh(); return *this; }
	ProgressInfo& SetTab(int i)                { tab = i; Refresh(); return *this; }
	ProgressInfo& SetWidth(int cx)             { progressWidth = cx; Refresh(); return *this; }
	ProgressInfo& SetGranularity(int ms)       { granularity = ms; return *this; }

	void Set(int pos, int total);
	void SetPos(int p)                         { Set(p, total); }
	void SetTotal(int t)                       { Set(pos, t); }
	int  GetPos() const                        { return pos; }
	int  GetTotal() const                      { return total; }

	void Refresh();

private:
	InfoCtrl *info = nullptr;
	String    text;
	int       textWidth = 0;
	int       tab = 0;
	int       progressWidth = 200;
	int       total = 100;
	int       pos = 0;
	int       granularity = 50;
	int       lastTime = 0;
};

} // namespace Qel
