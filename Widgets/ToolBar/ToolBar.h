// Tool bars: rows of image buttons filled from a bar builder, with buttons pooled across
// refills; the styles the skins fill; and the plain area that paints the tool bar background
// beside tool bars.
#pragma once

namespace Qel {

// ToolButtonStyle (per state: 0 normal, 1 hot, 2 pressed, 3 disabled, 4 checked, 5 checked and
// hot) stands beside the toggles in Option/ButtonOption.h.

struct ToolBarStyle {
	ToolButtonStyle buttonstyle;
	Size            buttonminsize = Size(16, 16);
	Size            maxiconsize = Size(INT_MAX, INT_MAX);
	Value           look;
	Value           arealook;   // across the window's top frame area; Null: none
	SeparatorStyle  breaksep;   // between wrapped rows
	SeparatorStyle  separator;  // between items

	static const ToolBarStyle& Default();
	static void                SetDefault(const ToolBarStyle& s);
};

class ToolButton : public Ctrl, public Bar::Item {
public:
	enum { NOLABEL = 0, RIGHTLABEL = 1, BOTTOMLABEL = 2 };

	ToolButton();
	~ToolButton() override;

	ToolButton& SetLabel(const char *text, int kind);
	ToolButton& SetLabel(const char *text);
	ToolButton& SetLabelKind(int kind);
	ToolButton& SetStyle(const ToolButtonStyle& s);
	ToolButton& SetMinSize(Size sz)             { minsize = sz; return *this; }
	ToolButton& SetMaxIconSize(Size sz)         { maxiconsize = sz; return *this; }
	void        Reset();
	void        ResetWithStyle();
	Image       ScaledImage() const;            // limited to the maximal icon size

	String GetText() const                      { return text; }
	String GetTipText() const                   { return tiptext; }
	dword  GetAccelKey() const                  { return accel; }
	bool   IsChecked() const                    { return checked; }
	bool   IsAutoRepeat() const                 { return repeat; }
	int    GetLabelKind() const                 { return kind; }
	const Image& GetImage() const               { return img; }
	int    VisualState() const;

	// The item as a builder sees it.
	Item& SetItemText(const String& text) override;
	Item& SetAccelKey(dword key) override;
	Item& SetAutoRepeat(bool b = true) override;
	Item& SetItemImage(const Image& img) override;
	Item& SetCheckMark(bool b = true) override;
	Item& SetRadioMark(bool b = true) override;
	Item& SetItemEnabled(bool b = true) override;
	Item& SetTipText(const String& text) override;
	Item& SetHelpLine(const String& text) override;
	Item& SetHelpTopic(const String& text) override;
	Item& SetDescription(const String& text) override;
	void  FinishItem() override;

	void   PaintView(Draw& w) override;
	int    PaintMargin() const override         { return style->overPaint; }
	void   PointerEnter(Point p, dword keyflags) override;
	void   LeftPress(Point p, dword keyflags) override;
	void   LeftAutoRepeat(Point p, dword keyflags) override;
	void   LeftRelease(Point p, dword keyflags) override;
	void   PointerLeave() override;
	bool   ShortcutKey(dword key) override;
	Size   MinimumSize() const override;
	String Description() const override         { return GetTip(); }

private:
	String                 text;
	String                 tiptext;
	dword                  accel = 0;
	bool                   checked = false;
	bool                   paintchecked = false;
	bool                   repeat = false;
	byte                   kind = NOLABEL;
	Size                   minsize = Size(0, 0);
	Size                   maxiconsize = Size(INT_MAX, INT_MAX);
	const ToolButtonStyle *style = &ToolButtonStyle::Default();
	Image                  img;

	void UpdateTip();
};

class ToolBar : public BarCtrl {
public:
	ToolBar();
	~ToolBar() override;

	void Fill(const BarBuilder& builder);
	void PostFill(const BarBuilder& builder);
	void Clear();

	ToolBar& SetStyle(const ToolBarStyle& s)    { style = &s; Invalidate(); return *this; }
	ToolBar& SetAreaLookMode(int mode)          { arealook = mode; Invalidate(); return *this; }
	ToolBar& SetButtonMinSize(Size sz)          { buttonminsize = sz; return *this; }
	ToolBar& SetMaxIconSize(Size sz)            { maxiconsize = sz; return *this; }
	ToolBar& SetLabelKind(int kind)             { labelkind = kind; return *this; }
	const ToolBarStyle& GetStyle() const        { return *style; }
	int  GetButtonCount() const                 { return buttons.GetCount(); }
	ToolButton& GetButton(int i)                { return buttons[i]; }

	static int StandardHeight();

	Item& AddCallbackItem(const Function<void()>& action) override;
	Item& AddSubMenuItem(const BarBuilder& builder) override;
	bool  IsToolBar() const override            { return true; }
	bool  ShortcutKey(dword key) override;
	void  PaintView(Draw& w) override;

private:
	int                    ii = 0;        // buttons used by the fill under way
	OwnerArray<ToolButton> buttons;
	int                    lock = 0;
	BarBuilder             proc;          // the last builder given to Fill
	const ToolBarStyle    *style = &ToolBarStyle::Default();
	int                    arealook = -1; // below 0 only as a frame, 0 never, above 0 always
	Size                   buttonminsize = Size(INT_NULL, INT_NULL);
	Size                   maxiconsize = Size(INT_NULL, INT_NULL);
	int                    labelkind = ToolButton::NOLABEL;
};

// Paints the tool bar background (or the area look across the window's top) beside tool bars.
class StaticBarArea : public Ctrl {
public:
	StaticBarArea& SetUpperFrame(bool b)        { upperframe = b; Invalidate(); return *this; }

	void PaintView(Draw& w) override;

private:
	bool upperframe = true;
};

// The look over the ctrl's top-level window from its top edge down to the screen y bottom (Null:
// the top of the window's view), in the ctrl's coordinates.
void PaintBarArea(Draw& w, Ctrl *ctrl, const Value& look, int bottom = INT_NULL);

} // namespace Qel
