// RichTxt: the ordered parts (stored paragraphs and tables) of a document, a table cell or a
// header, with the position arithmetic, the cached length and table count, and the change
// record from which layout and repaint decide how much to redo.
#pragma once

namespace Qel {

class RichTable;
class RichText;
struct RichTablePos;
struct RichLayoutContext;
struct RichPaintInfo;
struct RichCaret;
struct RichIndexEntry;
struct RichFormatInfo;
struct RichPosInfo;
struct RichFormatting;
class PageDraw;

// The table column edge under a point: the table's number in document order (0 for none),
// the column (Null for none) and what the table adds.
struct RichHotSpot {
	int table = 0;
	int column = INT_NULL; // -1 the left frame edge, -2 the right one, c the right edge of column c
	int delta = 0;         // x minus the edge
	int left = 0, width = 0;
	int textleft = 0, textwidth = 0;
};

class RichTxt {
public:
	// A stored paragraph: packed against its style, with the layout cache of its last width.
	struct Para {
		Uuid                   style_id;
		int                    length = 0;
		String                 content;
		OwnerArray<RichObject> objects;
		uint64                 update_serial = 0;
		int                    layout_width = -1;
		int                    lines_height = 0;
		int                    ruler = 0;
		int                    space_before = 0;
		Vector<int>            line_heights;
		int                    space_after = 0;
		bool                   new_page = false, keep_together = false, keep_with_next = false;
		bool                   orphan_control = false;
		int                    number_level = -1;
		BitVector              marks;
		bool                   marks_valid = false;
		bool                   has_label_or_index = false;
		bool                   new_header_footer = false;
		String                 header_qtf, footer_qtf;
		std::shared_ptr<RichText> header, footer; // parsed from the markup above; none when empty
		One<RichParaFormat>    number_format; // the numbering part only

		Para()                                      { Touch(); }
		Para(const Para& p);
		// A new update serial; the paragraph is broken into lines again before it is painted.
		void Touch();
	};

	class ParaOp {
	public:
		virtual bool Apply(Para& p) = 0;
		virtual ~ParaOp() = default;
	};

	class UpdateIterator {
	public:
		enum { STOP = 1, UPDATE = 2 };
		virtual int Visit(int pos, RichPara& para) = 0;
		virtual ~UpdateIterator() = default;
	};

	RichTxt() = default;
	RichTxt(const RichTxt& src);
	RichTxt(RichTxt&& src) noexcept                 { Take(src); }
	RichTxt& operator=(RichTxt&& src) noexcept;
	RichTxt& operator=(const RichTxt& src);
	~RichTxt();

	void Clear();
	void ResetCaches();
	void ClearParaLayouts();                        // every paragraph is broken into lines again
	void Validate();

	// Lengths and positions: every part but the last is followed by one end position.
	int  GetPartCount() const                       { return parts.GetCount(); }
	int  TextLength() const;
	int  ComputeLength() const;
	void InvalidateLength()                         { length_cache = table_count_cache = -1; }
	int  GetTableCount() const;
	int  PartLength(int i) const;
	bool IsTablePart(int i) const                   { return i < parts.GetCount() && parts[i].table; }
	bool IsParaPart(int i) const                    { return i < parts.GetCount() && parts[i].para; }
	int  FindPart(int& pos) const;
	int  PartStart(int i) const;
	bool IsBlank() const;
	RichTablePos FindTablePos(int n, int row, int column) const;

	const Para&      GetStoredPara(int i) const     { return *parts[i].para; }
	Para&            GetStoredPara(int i)           { return *parts[i].para; }
	const RichTable& GetTable(int i) const          { return *parts[i].table; }
	RichTable&       GetTable(int i)                { return *parts[i].table; }

	// Paragraphs unpacked against a base format.
	RichPara GetPara(int i, const RichStyleMap& styles) const;
	RichPara GetParaCached(int i, const RichStyleMap& styles, bool use_cache = true) const;
	RichPara GetParaWithStyle(int i, const Uuid& style, const RichStyleMap& styles) const;
	RichPara GetParaWithStyleCached(int i, const Uuid& style, const RichStyleMap& styles, bool use_cache) const;
	RichPara GetParaWithFormat(int i, const RichParaFormat& format) const;
	RichPara GetParaWithFormatCached(int i, const RichParaFormat& format, bool use_cache) const;
	RichParaFormat FirstParaFormat(const RichStyleMap& styles) const;

	// Storage; the part list grows to the index given.
	void SetParaBase(int i, const RichPara& para, const RichParaFormat& base);
	void SetPara(int i, const RichPara& para, const RichStyleMap& styles);
	void SetParaAndInvalidate(int i, const RichPara& para, const RichStyleMap& styles);
	void AddPara(const RichPara& para, const RichStyleMap& styles) { SetParaAndInvalidate(parts.GetCount(), para, styles); }
	void InsertPara(int i, const RichPara& para, const RichStyleMap& styles);
	void SetTable(int i, RichTable&& table);
	void AddTable(RichTable&& table);
	void RemovePart(int i);
	void SetStoredStyle(int i, const Uuid& style);

	// The change record: 0 nothing, 2 one paragraph (old metrics kept), 3 from first_changed
	// on, 4 everything.
	void RecordParaChange(int i);
	void MarkChanged(int i);
	int  GetChangeLevel() const                     { return change_level; }
	int  GetFirstChanged() const                    { return first_changed; }
	int  GetOldWidth() const                        { return old_width; }
	int  GetOldHeight() const                       { return old_height; }

	// Walks over every paragraph, table cells included (cells covered by a span are skipped).
	bool UpdateParagraphs(UpdateIterator& it, int pos, const RichStyleMap& styles);
	bool EvaluateFields(const RichStyleMap& styles, const HashMap<String, Value>& vars);
	bool ApplyParaOp(ParaOp& op);

	// Operations over every paragraph, table cells included (Model/TxtOps.cpp).
	void            GatherLanguages(HashIndex<int>& out) const;
	Vector<int>     AllLanguages() const;
	const RichTxt&  ReadContainerAt(int& pos) const;
	RichTxt&        UpdateContainerAt(int& pos);
	const RichTable& ReadTableByNumber(int number) const;
	RichTable&      UpdateTableByNumber(int number);
	RichTxt&        TableUpdateText(int number, int& part);
	void            GatherFormatInfo(RichFormatInfo& info, int first, int end, bool& firstflag,
	                                 const RichStyleMap& styles) const;
	void            ApplyFormatInfo(const RichFormatInfo& info, int first, int end, const RichStyleMap& styles);
	void            SaveFormat(RichFormatting& out, int first, int last, const RichStyleMap& styles) const;
	void            RestoreFormat(int first, const RichFormatting& saved, int& entry, const RichStyleMap& styles);
	WString         ExtractPlainText(bool crlf) const;
	void            FillPosInfo(int pos, RichPosInfo& info, int table_base, int max_level,
	                            const RichStyleMap& styles) const;
	void            EnsureParaEnds();
	void ClearParaMarks();

	const String& GetHeaderQtf() const              { return header_qtf; }
	const String& GetFooterQtf() const              { return footer_qtf; }
	RichText     *GetHeaderText() const             { return header_text.get(); }
	RichText     *GetFooterText() const             { return footer_text.get(); }

	// Layout over pages, painting and the position queries (Layout/TxtLayout.cpp). The stored
	// paragraphs' layout caches are filled on the way; they are not content.
	void        AdvancePart(int i, RichLayoutContext& rc, RichLayoutContext& begin) const;
	PagePos     LayoutToEnd(RichLayoutContext& rc) const;
	RichLayoutContext LayoutUpTo(int count, RichLayoutContext rc) const;
	RichLayoutContext LayoutPartFrom(int i, RichLayoutContext rc) const;
	const Para& ParaLayoutAt(int i, const RichLayoutContext& rc) const;
	void        UpdateParaLayout(const Para& p, int i, const RichLayoutContext& rc) const;
	bool        LineBreaksPage(const Para& p, int i, PagePos py, const Rect& page) const;
	int         NaturalWidth(const RichStyleMap& styles) const;
	void        PaintParts(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi, bool baselevel) const;
	bool        IsSpanVisible(PageDraw& pw, Zoom z, const Rect& page, PagePos a, PagePos b) const;
	RichCaret   CaretOf(int pos, RichLayoutContext& rc) const;
	int         PositionOf(int x, PagePos p, RichLayoutContext& rc) const;
	int         VertMove(int pos, int x, RichLayoutContext& rc, int dir) const;
	RichHotSpot TableHotSpotAt(int x, PagePos p, int tolerance, RichLayoutContext& rc) const;
	void        GatherAnchors(Vector<RichIndexEntry>& out, RichLayoutContext& rc, int pos, int kind) const;
	PagePos     FirstLinePagePos(RichLayoutContext rc) const;
	void        ApplyZoom(int m, int d, const RichStyleMap& oldstyles, const RichStyleMap& newstyles);

protected:
	struct PartHolder : Moveable<PartHolder> {
		Para      *para = nullptr;
		RichTable *table = nullptr;
	};

	Vector<PartHolder> parts;
	// Empties a holder without destroying what it held (when parts move between texts).
	static void DetachPart(PartHolder& h)           { h.para = nullptr; h.table = nullptr; }
	String             header_qtf, footer_qtf;
	std::shared_ptr<RichText> header_text, footer_text; // parsed from the markup
	mutable int        length_cache = 0;
	mutable int        table_count_cache = 0;
	int                change_level = 4;
	int                first_changed = 0;
	int                old_width = -1;
	int                old_height = -1;
	bool               old_keep_together = false, old_keep_with_next = false, old_breaks = false;

private:
	void Take(RichTxt& src);
	void FreePart(int i);
	void CopyParts(const RichTxt& src);
	int  Walk(UpdateIterator *it, int& pos, const RichStyleMap& styles, const HashMap<String, Value> *vars);
	bool FindTable(int& n, int row, int column, int level, RichTablePos& r) const;
};

} // namespace Qel
