// The answers of the position queries: the caret of a position, what stands at a position,
// and the anchors (labels, index entries) with the place where they land.
#pragma once

namespace Qel {

struct RichCaret {
	int left = 0, top = 0, right = 0, bottom = 0; // the character's box on its line, in dots
	int page = 0;
	int lineascent = 0;
	int caretascent = 0;   // of the character before the position
	int caretdescent = 0;
	int objectbaseline = 0;
	int ydelta = 0;
	int line = 0;
};

struct RichIndexEntry : Moveable<RichIndexEntry> {
	PagePos pos;
	int     position = 0;
	WString text;
};

struct RichPosInfo {
	int            table_part = 0;
	int            table_part_count = 0;
	int            table_start = 0;
	int            container_length = 0;
	int            table_number = 0;
	int            table_columns = 0;
	int            table_rows = 0;
	Point          cell = Point(0, 0);
	int            table_length = 0;
	int            pos_in_table = 0;
	int            cell_length = 0;
	int            pos_in_cell = 0;
	int            para_part = 0;
	int            para_part_count = 0;
	int            pos_in_para = 0;
	int            para_length = 0;
	int            level = 0;
	int            parent_table_number = INT_NULL;
	RichParaFormat format;
	int            chr = 63;  // 10 at a paragraph's end, -1 an object, -2 a field
	RichObject     object;
	String         field_id;
	String         field_param;
	RichCharFormat field_format;
};

// Sets the font's height to (m * height + d / 2) / d.
void ZoomFontHeight(Font& font, int m, int d);

} // namespace Qel
