// A value display with small buttons glued to its edges, all painted as one control: the base
// of the drop-down list and of the date and time fields; its frame form puts the buttons inside
// the border of another control, typically an edit field.
#pragma once

namespace Qel {

struct MultiButtonStyle {
	Value edge[4];            // by the main-area state when edgeByState, else always edge[0]
	Value colorEdge;          // the edge again in the control's own paper, when it has one
	Value background;         // over the whole control, the paper as ink
	bool  edgeByState = false;
	Value simpleLook[4];      // the whole control when it is not edged
	Value leftLook[4];        // the outermost left button
	Value leftInnerLook[4];
	Value rightLook[4];       // the outermost right button
	Value rightInnerLook[4];
	Value framedLook[4];      // every button of a framed control
	int   border = 1;
	Value trivialLook[4];
	int   trivialBorder = 1;
	Color imageColor[4];
	Color plainImageColor[4];
	Point pressOffset = Point(0, 0);
	Value separator1;         // the outer side of a button or of the value area
	Value separator2;         // the inner side
	int   separatorInset = 2;
	int   buttonWidth = 0;    // added to the width of a button's label
	bool  separatorsWhenTrivial = false;
	bool  useTrivialLook = false;
	int   margin[4] = {2, 2, 2, 2}; // left, top, right, bottom inset of the value
	int   overPaint = 0;
	int   leftImageOffset = 0;
	int   rightImageOffset = 0;
	Color errorColor;
	bool  clipEdge = false;
	Color paper;

	static const MultiButtonStyle& Default();
	static const MultiButtonStyle& DefaultFrame(); // the frame form's; a copy of Default
	static void ResetToDefault(MultiButtonStyle& s) { s = Default(); }
	static void SetDefault(const MultiButtonStyle& s);      // what skins write
	static void SetDefaultFrame(const MultiButtonStyle& s);
};

class MultiButton : public Ctrl {
public:
	class SubButton {
	public:
		SubButton& SetImage(const Image& img);
		SubButton& SetMonoImage(const Image& img); // a mask in the state's image colour
		SubButton& ResetImage();
		SubButton& SetLabel(const String& text);
		SubButton& SetLeft(bool b = true);
		SubButton& SetWidth(int cx);
		SubButton& SetEnabled(bool b = true);
		SubButton& SetVisible(bool b = true);
		SubButton& SetMain(bool b = true);
		SubButton& SetTip(const String& text)        { tip = text; return *this; }
		// What a drop button does: it acts when pressed.
		SubButton& SetAction(const Function<void()>& f) { WhenPush = f; return *this; }

		const Image&  GetImage() const               { return image; }
		const String& GetLabel() const               { return label; }
		const String& GetTip() const                 { return tip; }
		int           GetWidth() const               { return width; }
		bool          IsMain() const                 { return main; }
		bool          IsLeft() const                 { return left; }
		bool          IsMonoImage() const            { return monoImage; }
		bool          IsEnabled() const              { return enabled; }
		bool          IsVisible() const              { return visible; }

		Function<void()> WhenPush;
		Function<void()> WhenClick;

	private:
		friend class MultiButton;

		String       tip;
		MultiButton *owner = nullptr;
		Image        image;
		int          width = INT_NULL;
		bool         main = false;
		bool         left = false;
		bool         monoImage = false;
		bool         enabled = true;
		bool         visible = true;
		String       label;

		SubButton& Changed();
	};

	MultiButton();
	~MultiButton() override;

	SubButton& AppendSubButton();
	SubButton& InsertSubButton(int i);
	void       RemoveSubButton(int i);
	void       ClearSubButtons();
	int        SubButtonCount() const            { return buttons.GetCount(); }
	SubButton& GetSubButton(int i)               { return buttons[i]; }
	SubButton& MainButton();

	MultiButton& UseDisplay(const Display& d);
	MultiButton& NoDisplay();
	MultiButton& UseConvert(const Convert& c);
	MultiButton& UseStyle(const MultiButtonStyle& s) { style = &s; Invalidate(); return *this; }
	MultiButton& SetValueHeight(int cy);
	MultiButton& UsePlainLook(bool b = true);
	MultiButton& SetTipText(const String& text)  { tipText = text; return *this; }
	MultiButton& SetPaper(Color c)               { if(paper != c) { paper = c; Invalidate(); } return *this; }
	MultiButton& SetErrorValue(const Value& v)   { errorValue = v; Invalidate(); return *this; }
	void         ShowValue(const Value& v, bool update = false);

	const Value&            GetShownValue() const { return value; }
	const Display          *GetDisplay() const   { return display; }
	const MultiButtonStyle& GetStyle() const     { return *style; }
	int                     GetValueHeight() const { return valueHeight; }
	int                     GetHot() const       { return hot; }
	bool                    IsPushed() const     { return pushed; }
	Rect                    GetPushRect() const  { return pushRect; }
	Color                   GetPaper() const     { return paper; }

	void ClickSubButtonVisually(int i);
	void ClickMainVisually();

	// The geometry shared by painting, hit testing and the frame layout.
	bool IsFramed() const;
	bool IsEdged() const;
	bool IsTrivial() const;
	int  BorderWidth() const;
	int  SubButtonWidth(int i) const;
	void SubButtonSpan(int i, int& x, int& cx) const; // in view coordinates
	int  FindPart(int x) const;      // Null none, -1 the main area, else a sub-button
	int  PartState(int part) const;  // CTRL_NORMAL .. CTRL_DISABLED
	Rect ValueRect();                // where the value is painted

	Function<void()> WhenPush;
	Function<void()> WhenClick;

	void  PutValue(const Value& v) override;
	Value FetchValue() const override            { return value; }
	void  PaintView(Draw& w) override;
	int   PaintMargin() const override           { return style->overPaint; }
	void  CancelTracking() override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	void  PointerLeave() override;
	void  FocusGained() override                 { Invalidate(); }
	void  FocusLost() override                   { Invalidate(); }
	Size  MinimumSize() const override;

	virtual bool IsFrameForm() const             { return false; }

protected:
	// The parent whose border holds the buttons, in frame form.
	Ctrl *FrameOwner() const                     { return IsFrameForm() ? GetParent() : nullptr; }
	void  Changed();                             // repaint, and re-layout the frame owner
	void  Measure(int& left, int& right) const;  // widths of the left and right buttons

private:
	struct ButtonPlace : Moveable<ButtonPlace> {
		int  x = 0, cx = 0;
		bool outer = false; // the first button placed on its side
	};

	const Display          *display;
	const Convert          *convert;
	Value                   value;
	Value                   errorValue;
	int                     valueHeight = INT_NULL;
	bool                    pushed = false;
	bool                    plainLook = false;
	String                  tipText;
	Rect                    pushRect = Rect(0, 0, 0, 0);
	Color                   paper;
	OwnerArray<SubButton>   buttons;
	int                     hot = INT_NULL;
	const MultiButtonStyle *style;
	DisplayPopup            popup;

	Rect  PaintParts(Draw& w, bool measure);
	void  PlaceButtons(Vector<ButtonPlace>& place, int& lx, int& rx) const;
	void  PaintSubButton(Draw& w, int i, const ButtonPlace& p, int b);
	Color MainPaper(bool& flag, Color& ink) const;
	void  SyncValuePopup();
	bool  IsEditableShown() const                { return IsShownEnabled() && IsEditable(); }
	bool  IsShownEnabled() const                 { return ShowsEnabled(); }
	const Function<void()>& PushOf(int part) const;
	const Function<void()>& ClickOf(int part) const;
	void  ClickVisually(int part);
};

class MultiButtonFrame : public MultiButton, public CtrlFrame {
public:
	MultiButtonFrame();

	void AddTo(Ctrl& ctrl);

	bool IsFrameForm() const override            { return true; }

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FrameAdd(Ctrl& parent) override;
	void FrameRemove() override;

private:
	Rect Inner(const Rect& r, bool lowRule) const;
};

} // namespace Qel
