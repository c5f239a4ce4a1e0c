// RichText: the document, a container of paragraphs and tables with its own lock, its style
// map and its page-numbering pattern, and the operations that keep paragraphs in step with
// the styles.
#pragma once

namespace Qel {

class RichText : public RichTxt {
public:
	RichText();
	RichText(const RichText& src);
	RichText(RichText&& src) noexcept;
	RichText(RichTxt&& text, RichStyleMap&& styles);
	RichText& operator=(RichText&& src) noexcept  { Assign(std::move(src)); return *this; }
	RichText& operator=(const RichText& src);

	void Assign(RichText&& src);
	void ClearAll();

	// Paragraphs against the document's own styles.
	void     Cat(const RichPara& para)               { AddPara(para, styles); }
	RichPara Get(int i) const                        { return GetPara(i, styles); }

	// Styles: the zero Uuid is "Default".
	const RichStyleMap& GetStyles() const            { return styles; }
	const RichStyle&    GetStyle(const Uuid& id) const { return Qel::GetStyle(styles, id); }
	Uuid GetStyleId(const String& name) const;
	void SetStyle(const Uuid& id, const RichStyle& style);
	void SetStyles(const RichStyleMap& styles);
	void RemoveStyle(const Uuid& id);
	void MergeStyles(const RichText& other);
	void OverrideStyles(const RichStyleMap& styles, bool match_names, bool keep_missing);

	// The QTF of the page header and footer; a change lays everything out again.
	void SetHeaderQtf(const String& qtf);
	void SetFooterQtf(const String& qtf);

	const String& GetPageNumberFormat() const        { return page_number_format; }
	void          SetPageNumberFormat(const String& f) { page_number_format = f; }
	bool          GetNoLinkInk() const               { return no_link_ink; }
	void          SetNoLinkInk(bool b)               { no_link_ink = b; }

	// Held by every layout, measuring, painting and position query of the document.
	Mutex& GetLock() const                           { return lock; }

	// Layout, painting and position queries (Document/DocumentLayout.cpp); each takes the
	// lock and lays the text out afresh (the paragraphs' caches make that cheap).
	PagePos   GetHeightOnPage(const Rect& page) const;
	PagePos   GetHeightFrom(PagePos start, const Rect& page) const;
	int       GetHeightAtWidth(int cx) const;
	int       GetHeight(Zoom z, int cx) const;
	int       GetWidth() const;
	void      PaintOnPages(PageDraw& pw, PagePos start, const Rect& page, const RichPaintInfo& pi) const;
	void      Paint(PageDraw& pw, const Rect& page, const RichPaintInfo& pi) const;
	void      PaintOnDraw(Draw& w, int x, int y, int cx, const RichPaintInfo& pi) const;
	void      PaintAt(Zoom z, Draw& w, int x, int y, int cx) const;
	void      PaintPlain(Draw& w, int x, int y, int cx) const;
	void      PaintPageFurniture(PageDraw& pw, const Rect& page, PagePos start, const RichPaintInfo& pi,
	                             int firstpage, int lastpage) const;
	RichCaret CaretAt(int pos, const Rect& page) const;
	int       PositionAt(int x, PagePos p, const Rect& page) const;
	int       VerticalMove(int pos, int x, const Rect& page, int dir) const;
	RichHotSpot HotPos(int x, PagePos p, int tolerance, const Rect& page) const;
	Vector<RichIndexEntry> GatherIndexEntries(const Rect& page, int kind = 1) const;
	void      ScaleByZoom(Zoom z);
	// What an edit or a selection change since the last repaint needs repainted: false when
	// nothing, else true with the range from top to bottom.
	bool      GetInvalid(PagePos& top, PagePos& bottom, const Rect& page, int sell, int selh,
	                     int osell, int oselh) const;

	// Ranges and positions (Document/DocumentEdit.cpp). The reading ones take the lock.
	using RichTxt::ApplyFormatInfo;
	using RichTxt::SaveFormat;
	using RichTxt::RestoreFormat;
	RichPosInfo    PositionInfo(int pos, int max_level = INT_MAX) const;
	int            ConstrainCursor(int anchor, int cursor) const;
	// False, removing nothing, when the range ends inside a table that its start is outside of.
	bool           RemoveText(int pos, int count);
	void           Insert(int pos, const RichText& text);
	RichText       Copy(int pos, int count) const;
	RichFormatInfo GetFormatInfo(int pos, int count) const;
	void           ApplyFormatInfo(int pos, const RichFormatInfo& info, int count);
	void           SetParaStyle(int pos, const Uuid& style);
	void           SetParaStyleId(int pos, const Uuid& style);
	RichFormatting SaveFormat(int pos, int count) const;
	void           RestoreFormat(int pos, const RichFormatting& saved);
	void           AppendText(RichText&& text);

	// The operations that follow a style change through the paragraphs.
	class StyleChangeOp : public ParaOp {
	public:
		Uuid from, to;
		bool Apply(Para& p) override;
	};
	class SetStylesOp : public ParaOp {
	public:
		explicit SetStylesOp(const RichStyleMap& styles) : styles(styles) {}
		const RichStyleMap& styles;
		bool Apply(Para& p) override;
	};
	class MergeStylesOp : public ParaOp {
	public:
		MergeStylesOp(RichText& target, const RichText& source) : target(target), source(source) {}
		RichText&       target;
		const RichText& source;
		bool Apply(Para& p) override;
	};
	class OverrideStylesOp : public ParaOp {
	public:
		HashMap<Uuid, Uuid> remap;
		bool Apply(Para& p) override;
	};

private:
	mutable Mutex lock;
	RichStyleMap  styles;
	String        page_number_format;
	bool          no_link_ink = false;

	void InstallDefaultStyle();
};

// QTF values shown in lists and tables: the text parsed, scaled to the screen and painted
// in the ink given; the centred form centres it vertically.
class QTFDisplayCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
	Size RatioSize(const Value& q, int cx, int cy) const override;
};

class QTFDisplayCCls : public QTFDisplayCls {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

const Display& GetQtfDisplay();
const Display& GetQtfDisplayCentered();

// A recording target per page: pages never painted hold an empty drawing.
class DrawingPageDraw__ : public DrawingDraw, public PageDraw {
public:
	Draw& PageAt(int page) override;
	void  Flush();

	Size            page_size;
	int             current_page = -1;
	Vector<Drawing> pages;
};

Vector<Drawing> PaginateToDrawings(const RichText& text, Size page);
// The pages handed to the page-render hook; an empty Value without a hook or pages.
Value RunPagesHandler(const RichText& text, Size page, int a, bool flag, int b);

// Evaluates the text's fields with PAGENUMBER = page + 1 and PAGECOUNT = count.
RichText& SubstitutePageFields(RichText& text, int page, int count);

// One paragraph per line of the text, each in the given format; characters below 32 other
// than the tab are dropped.
RichText RichTextFromWString(const WString& text, const RichParaFormat& format = RichParaFormat());

} // namespace Qel
