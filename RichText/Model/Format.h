// The formats of rich text: layout positions (PagePos), character and paragraph formats with
// their tab stops, and list numbering.
#pragma once

namespace Qel {

// A layout position: a page and a y in dots; compared by page, then y.
struct PagePos : Moveable<PagePos> {
	int page = 0, y = 0;

	PagePos() = default;
	PagePos(int page, int y) : page(page), y(y) {}

	bool operator==(const PagePos& b) const { return page == b.page && y == b.y; }
	bool operator!=(const PagePos& b) const { return !(*this == b); }
	bool operator<(const PagePos& b) const  { return page < b.page || (page == b.page && y < b.y); }
};

// The format of one run of characters.
struct RichCharFormat : Moveable<RichCharFormat> {
	Font    font = Font(Font::SANSSERIF, 100);
	int     language = 0;
	Color   ink = Color(0, 0, 0);
	Color   paper;          // Null: no background
	String  link;
	WString index_entry;
	byte    script = 0;     // 0 normal, 1 superscript, 2 subscript
	bool    capitals = false;
	bool    dashed = false;

	// Attribute by attribute: what equals the old base takes the new style's value.
	void ReplaceStyle(const RichCharFormat& old_base, const RichCharFormat& new_style);

	bool operator==(const RichCharFormat& f) const;
	bool operator!=(const RichCharFormat& f) const { return !(*this == f); }
};

// The font height with the standard-height marker resolved to the standard font's.
inline int EffectiveHeight(Font f) { return f.GetHeight(); }

enum { RICHTAB_FROM_RIGHT = 0x8000000 };

struct RichTab : Moveable<RichTab> {
	int  position = 0;  // with RICHTAB_FROM_RIGHT: measured back from the text's right edge
	byte align = 1;     // 1 left, 2 right, 3 centre
	byte fill = 0;      // 0 none, 1 dots, 2 dashes, 3 underline

	bool operator==(const RichTab& t) const { return position == t.position && align == t.align && fill == t.fill; }
	bool operator!=(const RichTab& t) const { return !(*this == t); }
};

struct RichParaFormat : Moveable<RichParaFormat> {
	String          before_number;
	String          after_number;
	bool            reset_number = false;
	byte            number[8] = {};  // per level: 0 none, 1 decimal, 2 from 0, 3/4 letters, 5/6 roman
	RichCharFormat  char_format;
	Uuid            style_id;
	String          label;
	Vector<RichTab> tabs;
	int             align = 1;        // 1 left, 2 right, 3 centre, 4 justify
	int             ruler = 0;
	int             space_before = 0;
	int             left_margin = 0;
	int             indent = 0;
	int             right_margin = 0;
	int             space_after = 0;
	Color           ruler_ink = Color(0, 0, 0);
	int             ruler_style = 0;  // 0 solid, 1 dashes, 2 long dashes
	int             tab_size = 296;
	int             bullet = 0;       // 0 none, 1-4 shapes, 5 text
	int             line_spacing = 0; // 0 single, -1 one and a half, -2 double
	bool            new_page = false;
	bool            keep_together = false;
	bool            keep_with_next = false;
	bool            orphan_control = false;
	bool            new_header_footer = false;
	String          header_qtf;
	String          footer_qtf;

	// 1-8: one more than the deepest numbered level; 0 with only number texts; else -1.
	int  GetNumberLevel() const;
	bool HasNumbering() const;
	void SortTabs();
	// Rescales the lengths and the font height (d must not be 0).
	void ApplyZoom(int m, int d);

	static bool NumberingDiffers(const RichParaFormat& a, const RichParaFormat& b);
};

// The running list numbers of one layout or paint pass.
struct RichNumbering {
	int n[8] = {};

	void Clear();
	void Reset(const RichParaFormat& format);
	void Next(const RichParaFormat& format);
};

} // namespace Qel
