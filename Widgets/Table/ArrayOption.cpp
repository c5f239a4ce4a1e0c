// The check-box column: connecting indexes of a table, the toggle on a click and the painting
// of the boxes.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// The table keeps calling the handlers after a disconnection; they find no table then.
void ArrayOption::Connect(ArrayCtrl& table, int index) {
	array = &table;
	if (indexes.IsEmpty()) {
		// The table keeps these handlers and may outlive this object, so they hold a weak handle
		// that turns null when the object is destroyed.
		PteHandle<ArrayOption> self(this);
		auto click = [self] {
			if (ArrayOption *o = self)
				o->Click();
		};
		table.OnLeftClick = table.OnLeftClick << click;
		table.OnLeftDouble = table.OnLeftDouble << click;
	}
	indexes.Add(index);
}

void ArrayOption::Disconnect() {
	array = nullptr;
	indexes.Clear();
}

ArrayCtrl::Column& ArrayOption::AddColumn(ArrayCtrl& table, const char *name, const char *text, int ratio) {
	// The count before the append is the number the new index will get.
	int pos = table.IndexCount();
	Connect(table, pos);
	table.AppendNamedIndex(name ? name : "");
	ArrayCtrl::Column& c = table.AppendColumnForIndex(pos, text, ratio);
	c.SetCellDisplay(*this);
	// Taken as it is now: FalseValue() has to be called before AddColumn to affect the default of
	// new rows.
	table.GetIndexInfo(pos).defaultValue = falseValue;
	// Keeps DoClick from opening an editor on the click that toggles the box.
	c.SetClickEdits(false);
	return c;
}

ArrayCtrl::Column& ArrayOption::AddColumn(ArrayCtrl& table, const char *text, int ratio) {
	return AddColumn(table, "", text, ratio);
}

// Runs from the table's click handlers, after the click has moved the cursor and set clickColumn,
// and acts only if that column shows one of the connected indexes.
void ArrayOption::Click() {
	ArrayCtrl *t = array;
	if (!t)
		return;
	int clicked = -1;
	for (int i = indexes.GetCount() - 1; i >= 0 && clicked < 0; i--) {
		int c = t->FindColumnForIndex(indexes[i]);
		if (c >= 0 && c == t->clickColumn)
			clicked = indexes[i];
	}
	if (clicked < 0 || !t->IsCursor())
		return;
	Value v = t->GetCursorValue(clicked);
	// A value that is neither true, false nor null is not overwritten; the click only beeps.
	if (!v.IsNull() && v != trueValue && v != falseValue) {
		BeepExclamation();
		return;
	}
	if (exclusiveIndexes)
		for (int i : indexes)
			if (i != clicked)
				t->SetCursorRowValue(i, falseValue);
	// With three states and the values 1 and 0 the cycle is 1, null, 0, 1. With two states a null
	// counts as unchecked and becomes trueValue.
	Value next = threeState && v == trueValue                  ? Value()
	             : v == trueValue || (threeState && v.IsNull()) ? falseValue
	                                                           : trueValue;
	t->SetCursorRowValue(clicked, next);
	// Each other row gets falseValue in the clicked index, and in the other connected indexes too
	// if those are exclusive. AfterRowChange follows once per row, after its raw stores.
	if (exclusiveRows) {
		int cursor = t->GetCursor();
		for (int r = 0, n = t->RowCount(); r < n; r++) {
			if (r == cursor)
				continue;
			if (exclusiveIndexes)
				for (int i : indexes)
					if (i != clicked)
						t->StoreCellRaw(r, i, falseValue);
			t->StoreCellRaw(r, clicked, falseValue);
			t->AfterRowChange(r);
		}
	}
	// A callback may destroy the table, so the weak handle is tested before each further call on
	// it.
	PteHandle<Ctrl> table(t);
	OnAction();
	if (table)
		t->RunAction();
	if (table)
		t->OnDataChange();
}

void ArrayOption::Paint(Draw& w, const Rect& r, const Value& q, Color, Color paper, dword) const {
	w.FillRect(r, paper);
	// Only in three-state mode does a value other than true or false get the third picture;
	// otherwise it is drawn as unchecked.
	int n = threeState && q != trueValue && q != falseValue ? CtrlsImg::I_O2
	        : q == trueValue                                 ? CtrlsImg::I_O1
	                                                         : CtrlsImg::I_O0;
	// The pictures for a disabled table follow the enabled ones in the same order, three places
	// on.
	if (array && !array->IsEnabled())
		n += 3;
	Image img = CtrlsImg::ImageAt(n);
	Size isz = img.GetSize();
	int w_ = RectWidth(r), h = RectHeight(r);
	int mx = min(isz.cx, w_), my = min(isz.cy, h);
	// Centres the picture even when it is larger than the cell. A 13 pixel box in a 20 pixel cell
	// starts 3 pixels in; in a 9 pixel cell it starts 2 pixels before the edge and the clip cuts
	// both sides.
	int x = r.left + ((mx - isz.cx) >> 1) + ((w_ - mx) >> 1);
	int y = r.top + ((my - isz.cy) >> 1) + ((h - my) >> 1);
	w.PushClip(r.left, r.top, w_, h);
	w.DrawImage(x, y, img);
	w.PopState();
}

} // namespace Qel
