// The unpacked paragraph (RichPara) with its runs, the field types and their registry, and
// the settings of one paint of rich text.
#pragma once

namespace Qel {

class RichPara;
class PageDraw;
struct RichLayoutContext;
struct RichNumbering;
struct RichCaret;
struct RichPosInfo;
struct RichIndexEntry;

// The settings of one paint of rich text.
struct RichPaintInfo {
	typedef void (*CharMarkHook)(const RichPara& para, BitVector& marks);

	Zoom         zoom;
	int          selection_start = 0;
	int          selection_end = 0;
	int          table_counter = 0;
	Rect         selected_cells;       // first column, first row, last column, last row
	PagePos      top = PagePos(0, 0);
	PagePos      bottom = PagePos(INT_MAX, INT_MAX);
	Color        hyperlink_ink;
	Color        index_entry_ink = Color(0, 255, 0);
	Color        text_ink;
	bool         index_entry_background = false;
	bool         use_object_cache = false;
	bool         object_placeholders = false;
	Color        codes_ink;
	CharMarkHook char_mark_hook = nullptr;
	int          position_mark = -1;
	Color        highlight_ink = Color(255, 255, 0);
	bool         dark = false;
	void        *context = nullptr;
	bool         show_labels = false;
	bool         shrink_objects = false;

	RichPaintInfo();

	// The colours a paint uses: text_ink over every ink, the dark-theme conversion when dark
	// is set; a Null ink is the style text colour, a Null paper stays Null.
	Color ResolveInk(Color c) const;
	Color ResolvePaper(Color c) const;
};

class RichPara {
public:
	// One run: text, an object (when its data is not Null) or a field (when field_id is set).
	struct Part {
		RichObject       object;
		WString          text;
		RichCharFormat   format;
		String           field_id;
		String           field_param;
		OwnerArray<Part> field_parts;

		bool IsText() const    { return field_id.IsEmpty() && object.IsEmpty(); }
		bool IsField() const   { return !field_id.IsEmpty(); }
		bool IsObject() const  { return field_id.IsEmpty() && !object.IsEmpty(); }
		int  GetLength() const { return IsText() ? text.GetLength() : 1; }
	};

	// What a field shows for its parameter, the variables and the field's format.
	class FieldType {
	public:
		virtual OwnerArray<Part> Expand(const String& param, const HashMap<String, Value>& vars,
		                                const RichCharFormat& format) const = 0;
		virtual void EditHook(int a, int b) const {}
		virtual void ActionHook(int a) const {}
		virtual ~FieldType() = default;
	};

	int64            cache_id = 0;  // the stored paragraph's identity; 0: none
	bool             in_cache = false;
	OwnerArray<Part> parts;
	RichParaFormat   format;

	RichPara() = default;
	RichPara(const RichPara& p) : cache_id(p.cache_id), parts(p.parts), format(p.format) {}
	RichPara(RichPara&& p) noexcept;
	RichPara& operator=(const RichPara& p);
	RichPara& operator=(RichPara&& p) noexcept;
	~RichPara();

	// Control characters other than the tab are dropped: the packed form depends on it.
	void  CatText(const WString& text, const RichCharFormat& f);
	void  CatCString(const char *text, const RichCharFormat& f);
	void  CatObject(const RichObject& o, const RichCharFormat& f);
	void  CatField(const String& id, const String& param, const RichCharFormat& f);
	Part& AddPart()                                 { cache_id = 0; return parts.Add(); }

	int     GetLength() const;
	bool    IsEmpty() const                         { return GetLength() == 0; }
	WString GetText() const;
	int     FindPart(int& pos) const;
	void    Trim(int n);
	void    Mid(int n);
	bool    HasPositionMarks() const;
	bool    EvaluateFields(const HashMap<String, Value>& vars);
	void    ApplyStyle(const RichParaFormat& style_format);
	void    SetCacheId(int64 id)                    { cache_id = id; }

	static String NumberText(const RichNumbering& n, const RichParaFormat& f);

	// Formatting for a width in dots (the records are in Layout/ParaLines.h).
	struct HeightInfo;
	struct Line;
	struct Lines;
	Lines   FormatLines(int cx) const;
	// The tab stop reached from x (from the paragraph's left edge, margin included), with
	// right-measured stops resolved against refwidth; default stops are left-aligned, unfilled.
	RichTab FindTab(int x, int refwidth) const;

	// Painting and the walks over lines (Layout/LayoutContext.h has the context).
	Lines PrepareLines(RichLayoutContext& rc) const;
	bool  BreaksBeforeLine(const RichLayoutContext& rc, const Lines& pl, int i) const;
	void  PaintLines(PageDraw& pw, RichLayoutContext& rc, const RichPaintInfo& pi,
	                 const RichNumbering& numbers, const BitVector& flagged, bool baselevel) const;
	// Queries that walk the lines as painting does.
	RichCaret GetCaret(int pos, RichLayoutContext& rc) const;
	int       PositionAt(int x, PagePos p, RichLayoutContext& rc) const;
	int       PositionInLine(int x, int left, const Lines& pl, int i) const;
	int       VertMove(int pos, int x, const Rect& page, int dir) const;
	void      FillPosInfo(RichPosInfo& info, int pos) const;
	void      GatherLabels(Vector<RichIndexEntry>& info, RichLayoutContext& rc, int pos) const;
	void      GatherIndexEntries(Vector<RichIndexEntry>& info, RichLayoutContext& rc, int pos) const;
	void      ApplyZoom(int m, int d);
	void  PaintTextRun(Draw& w, const RichPaintInfo& pi, const wchar *text,
	                   const RichCharFormat *const *format, const int *zwidth, int i0, int n,
	                   int x, int xe, int baseline, int top, int height, int ascent, Zoom z,
	                   bool highlight) const;

	// The packed form, relative to a style's format: bytes and an object array.
	String Pack(const RichParaFormat& style, OwnerArray<RichObject>& objects) const;
	void   Unpack(const String& data, const OwnerArray<RichObject>& objects, const RichParaFormat& style);
	static void PackParts(Stream& out, const RichCharFormat& style, const OwnerArray<Part>& parts,
	                      RichCharFormat& running, OwnerArray<RichObject>& objects);
	static void UnpackParts(Stream& in, const RichCharFormat& style, OwnerArray<Part>& parts,
	                        RichCharFormat& running, const OwnerArray<RichObject>& objects, int& next_object);
	static void PackCharFormat(Stream& out, const RichCharFormat& previous, const RichCharFormat& next,
	                           const RichCharFormat& style);

private:
	void MeasurePart(Lines& l, const Part& p, int& ci, int& ppos, int count) const;
	void BreakLines(Lines& l) const;
	void FinishLine(Lines& l, Line& line, int end, int x) const;
	bool TakeFromCache();
	void PutToCache();
};

void RegisterFieldType(const char *name, RichPara::FieldType& type);
const RichPara::FieldType *FindFieldType(const String& name);
HashMap<String, RichPara::FieldType *>& FieldTypeRegistry();

// What the unpacked-paragraph cache holds: its entries and their total length after the first.
int RichParaCacheCount();
void RichParaCacheClear();

} // namespace Qel
