// The read-only rich-text view: a text laid out on one endless page, its width fixed in dots
// or following the view, scrolled vertically, selectable by mouse and keys, copied as plain
// text, with links handed to a callback; and RichTextCtrl, the same view preset for dialogs.
#pragma once

namespace Qel {

// The default link action: opens http and https addresses in the system's browser; any other
// link (a document path, a program) is left alone.
void OpenWebLink(const String& link);

class RichTextView : public Ctrl {
public:
	RichTextView();
	~RichTextView() override;

	// Replacing the text: each scrolls to the top and clears the selection.
	void SetQtf(const String& qtf, Zoom z = Zoom(1, 1));
	void Pick(RichText&& t);
	void PickZoomed(RichText&& t, Zoom z);
	void Clear();
	const RichText& GetText() const              { return text; }

	RichTextView& SetPageWidth(int dots);
	int           GetPageWidth() const           { return pagecx; }
	RichTextView& SetZoom(Zoom z);                // 0/0: the page width scaled to the view
	RichTextView& SetBackground(Color c);         // Null: transparent
	RichTextView& SetTextColor(Color c);          // Null: the text's own inks
	RichTextView& SetVCenter(bool b = true)       { vcenter = b; return *this; }
	RichTextView& SetMargins(const Rect& m);
	RichTextView& SetHorzMargins(int n);
	RichTextView& SetVertMargins(int n);
	RichTextView& SetAllMargins(int n);
	RichTextView& SetLinkColors(bool b = true);
	RichTextView& SetLazy(bool b = true)          { lazy = b; return *this; }
	RichTextView& SetClipObjects(bool b = true);
	Rect          GetMargins() const             { return margin; }

	// Scrolls to the first label of that name; true when there is one.
	bool GotoLabel(const String& label, bool highlightIt = false);
	void Copy();

	// Geometry: dots of the page against pixels of the view.
	Zoom  GetZoom() const;
	int   TextWidth(bool lessBar = false) const;
	Rect  PageRect() const;
	int   ContentHeight() const;
	int   CenterOffset() const;
	Point ToTextPoint(Point p) const;
	int   PositionAtPoint(Point p) const;         // -1 above or below the text

	// Selection and scrolling.
	WString SelectionText() const;
	int     GetSelectionStart() const            { return selstart; }
	int     GetSelectionEnd() const              { return selend; }
	int     GetCursor() const                    { return cursor; }
	int     GetAnchor() const                    { return anchor; }
	void    SetSelection(int anchorPos, int cursorPos);
	int     GetHighlight() const                 { return highlight; }
	bool    IsSizeTracking() const               { return sizetracking; }
	int     GetScrollPosition() const            { return scrollbar.GetPosition(); }
	void    ScrollTo(int dots)                   { scrollbar.ScrollTo(dots); }
	ScrollBar&       GetScrollBar()              { return scrollbar; }
	const ScrollBar& GetScrollBar() const        { return scrollbar; }
	String  LinkAt(int pos, Point textPoint) const;

	void RefreshLayout();

	Function<void(const String&)> WhenLink;
	Function<void(int)>           WhenMouseMove;

	void   PutValue(const Value& v) override;
	Value  FetchValue() const override;
	void   PaintView(Draw& w) override;
	void   PointerMove(Point p, dword keyflags) override;
	void   LeftPress(Point p, dword keyflags) override;
	void   LeftDoubleClick(Point p, dword keyflags) override;
	void   LeftTripleClick(Point p, dword keyflags) override;
	void   LeftAutoRepeat(Point p, dword keyflags) override;
	void   RightPress(Point p, dword keyflags) override;
	void   WheelTurn(Point p, int delta, dword keyflags) override;
	String RenderSelectionData(const String& format) const override;
	Image  PointerImage(Point p, dword keyflags) override;
	bool   KeyInput(dword key, int count) override;
	void   ArrangeChildren() override;

protected:
	int  ToPixels(int dots) const;
	int  ToDots(int pixels) const;
	void ScrollContent();
	void EndSizeTracking();
	void SyncSelection();
	void RefreshRange(int a, int b);
	void Replaced();                           // after a new text moved in
	bool MoveCursor(int pos);                  // the keyboard's moves of the selection

private:
	Rect        margin = Rect(0, 0, 0, 0);
	Color       background;
	Color       textcolor;
	Zoom        zoom = Zoom(0, 0);
	int         pagecx = 3968;
	ScrollBar   scrollbar;
	ScrollerInt scroller;
	RichText    text;
	bool        sizetracking = false;
	bool        vcenter = false;
	bool        linkcolors = true;
	int         highlight = -1;
	int         selstart = 0, selend = 0;
	int         cursor = 0, anchor = 0;
	bool        lazy = true;
	bool        clipobjects = true;
};

// For short texts inside dialogs: no frame, transparent, the text at the screen's rich-text
// zoom, a scroll bar that shows only when needed.
class RichTextCtrl : public RichTextView {
public:
	RichTextCtrl();
	~RichTextCtrl() override;

	void PutValue(const Value& v) override;
};

} // namespace Qel
