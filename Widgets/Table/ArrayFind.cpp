// Finding rows by the value of an index.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Looks rows up by the value at an index, given as a number or by id, and can move the cursor to
// the match; disabled rows are skipped.
int ArrayCtrl::FindRow(const Value& v, int idx, int from) const {
	for (int r = max(from, 0), n = RowCount(); r < n; r++)
		if (IsRowEnabled(r) && CellValue(r, idx).IsEqual(v))
			return r;
	return -1;
}

// An unknown id gives -1, the same as no match.
int ArrayCtrl::FindRowById(const Value& v, const char *id, int from) const {
	int idx = FindIndex(id);
	return idx < 0 ? -1 : FindRow(v, idx, from);
}

bool ArrayCtrl::FindAndPlaceCursor(const Value& v, int idx, int from) {
	int r = FindRow(v, idx, from);
	return r >= 0 && MoveCursorTo(r, true);
}

bool ArrayCtrl::FindAndPlaceCursorById(const Value& v, const char *id, int from) {
	int idx = FindIndex(id);
	return idx >= 0 && FindAndPlaceCursor(v, idx, from);
}

} // namespace Qel
