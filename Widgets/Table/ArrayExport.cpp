// The rows as text (plain with tabs, CSV, QTF), the clipboard copy, the column widths as a
// short text and the stored header layout with the sort state.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

String ArrayCtrl::PlainCellText(const Value& v) { return v.ToString(); }

String ArrayCtrl::CsvCellText(const Value& v) {
	switch (v.GetType()) {
	case INT_V:
	case DOUBLE_V:
	case INT64_V:
	case BOOL_V:
		return v.ToString();
	}
	return CsvQuote(v.ToString());
}

// The text between the raw-text brackets of QTF, which are bytes of value 1: a byte 1 inside
// the text would close the brackets and let the rest read as markup, and raw text has no
// escape for it, so it is left out (as QTF drops every control character but the line end).
String ArrayCtrl::QtfCellText(const Value& v) {
	String text = v.ToString();
	String r;
	r.Cat('\1');
	for (int i = 0; i < text.GetLength(); i++)
		if (text[i] != '\1')
			r.Cat(text[i]);
	r.Cat('\1');
	return r;
}

// The header line names the columns in the order of the cells below it (column order), so
// that an export still labels its data after the user moved the tabs.
String ArrayCtrl::AsText(String (*format)(const Value&), bool selected, const char *tab,
                         const char *row, const char *hdrtab, const char *hdrrow) {
	String r;
	if (hdrtab) {
		for (int i = 0; i < columns.GetCount(); i++) {
			if (i)
				r.Cat(hdrtab);
			r.Cat(format(Value(columns[i].ColumnHeaderTab().GetText())));
		}
		if (hdrrow)
			r.Cat(hdrrow);
	}
	bool first = true;
	for (int i = 0, n = RowCount(); i < n; i++) {
		if (selected && !((flags & multiSelect) ? IsStoredSelected(i) : i == cursor))
			continue;
		if (!first && row)
			r.Cat(row);
		first = false;
		for (int c = 0; c < columns.GetCount(); c++) {
			if (c && tab)
				r.Cat(tab);
			r.Cat(format(FormattedCell(i, c)));
		}
	}
	return r;
}

void ArrayCtrl::CopyToClipboard(bool selected, bool withHeader) {
	ClearClipboard();
	AppendClipboardText(AsText(PlainCellText, selected, "\t", "\r\n", withHeader ? "\t" : nullptr, "\r\n"));
}

String ArrayCtrl::AsCsv(bool selected, int sep, bool withHeader) {
	char s[2] = {char(sep), 0};
	return AsText(CsvCellText, selected, s, "\r\n", withHeader ? s : nullptr, "\r\n");
}

// The widths, like the cells and the header line, go in column order: each width stays with
// its cells wherever the user moved the tab.
String ArrayCtrl::AsQtf(bool selected, bool withHeader) {
	String r = "{{";
	for (int i = 0; i < columns.GetCount(); i++) {
		if (i)
			r.Cat(':');
		int pos = header.FindTabPos(columns[i].position);
		r.Cat(FormatIntDecimal(pos >= 0 ? header.TabPixelWidth(pos) : 0));
	}
	if (withHeader)
		r.Cat("@L [*");
	r.Cat(' ');
	r.Cat(AsText(QtfCellText, selected, ":: ", ":: ", withHeader ? ":: " : nullptr, "::@W ]"));
	r.Cat("}}");
	return r;
}

String ArrayCtrl::GetColumnWidthsText() {
	String r;
	for (int i = 0; i < header.GetCount(); i++) {
		if (i)
			r.Cat(' ');
		int w = header.GetSizing() == HeaderCtrl::SIZING_ABSOLUTE ? int(header[i].GetRatio())
		                                                          : header.TabPixelWidth(i);
		r.Cat(FormatIntDecimal(w));
	}
	return r;
}

void ArrayCtrl::SetColumnWidthsText(const char *text) {
	Vector<String> parts = SplitByChar(INT_MAX, text, ' ');
	for (int i = 0; i < min(columns.GetCount(), parts.GetCount()); i++) {
		int p = header.FindTabPos(i);
		if (p >= 0)
			header.SetTabRatio(p, atoi(parts[i]));
	}
	HeaderLayoutChanged();
}

void ArrayCtrl::SerializeSettings(Stream& s) {
	int version = 0;
	s.SerializeCount(version);
	header.StreamValue(s);
	int column = sortColumn;
	byte descending = sortDescending;
	s.SerializeRaw32(&column, 1);
	s.SerializeRaw(&descending, 1);
	if (s.IsLoading()) {
		// A sort column the table does not have would be used as a column number.
		if (s.IsError() || column < -1 || column >= columns.GetCount() || descending > 1) {
			s.SetLoadError();
			return;
		}
		sortColumn = column;
		sortDescending = descending;
		ApplyColumnSort();
	}
}

} // namespace Qel
