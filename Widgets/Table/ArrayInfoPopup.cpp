// The info pop-up: the whole content of a cell too narrow for it, shown over the cell while
// the pointer rests on it.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

void ArrayCtrl::SyncInfoPopup() {
	if ((IsUnderPointer() || infoPopup.HasMouse()) && (flags & showInfoPopup) && !(flags & editing)) {
		Point p = PointerPosInView();
		int row = RowAtY(int64(p.y) + GetScroll());
		if (!IsNull(row)) {
			SyncColumnGeometry();
			bool focused = HasFocusWithin();
			for (int t = 0; t < header.GetCount(); t++) {
				int c = header[t].GetIndex();
				if (c < 0 || c >= columns.GetCount() || IsCellCtrl(row, c))
					continue;
				Rect r = CellRect(row, c);
				int m = CellMargin(c);
				Value v;
				Color ink, paper;
				dword style;
				const Display& d = CellPaintStyle(row, c, focused, v, ink, paper, style);
				if (flags & spanWideCells) {
					int w = RectWidth(r) + ((flags & vertGrid) ? 1 : 0);
					SpanCellWidth(d, v, m, w, r, row, t);
				}
				if (RectHas(r, p)) {
					infoPopup.ShowItem(this, r, v, &d, ink, paper, style, m);
					return;
				}
			}
		}
	}
	infoPopup.Dismiss();
}

bool ArrayCtrl::IsInfoPopupOpen() const { return infoPopup.IsOpen(); }

} // namespace Qel
