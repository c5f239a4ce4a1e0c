// The row menu: the standard items, the pop-up on a right press, its accelerator keys, and
// the question asked before rows are deleted.
#include <Widgets/Widgets.h>

#include "TableInternal.h"

namespace Qel {

// Every text is translated first and then takes the row name in place of its %s.
void ArrayCtrl::StandardRowMenu(Bar& bar) {
	bool e = IsEditable();
	bool c = e && !(flags & editing);
	bool d = c && cursor >= 0;
	int n = RowCount();
	auto item = [&](bool enabled, const char *text, Function<void()> action, const char *help,
	                dword key) {
		bar.AddItem(enabled, RowFormat(TranslateText(text)), action)
		    .SetHelpLine(RowFormat(TranslateText(help)))
		    .SetAccelKey(key);
	};
	int order = (flags & insertItemOrderMask) >> insertItemOrderShift;
	if (flags & insertingRows)
		item(e, "Insert %s", [this] { InsertBeforeCommand(); }, "Insert a new %s into the table.", K_INSERT);
	if (order == 1) {
		item(e, "Insert %s before", [this] { InsertBeforeCommand(); },
		     "Insert a new %s into the table before current", K_INSERT);
		item(e, "Insert %s after", [this] { InsertAfterCommand(); },
		     "Insert a new %s into the table after current", K_SHIFT | K_INSERT);
	}
	if (order == 2) {
		item(e, "Insert %s after", [this] { InsertAfterCommand(); },
		     "Insert a new %s into the table after current", K_INSERT);
		item(e, "Insert %s before", [this] { InsertBeforeCommand(); },
		     "Insert a new %s into the table before current", K_SHIFT | K_INSERT);
	}
	if (flags & appendingRows)
		item(c, "Append %s", [this] { AppendRowCommand(); }, "Append a new %s at the end of the table.",
		     flags & insertingRows ? K_SHIFT | K_INSERT : K_INSERT);
	if (flags & duplicatingRows)
		item(d, "Duplicate %s", [this] { DuplicateRowCommand(); }, "Duplicate current table %s.",
		     K_CTRL | K_INSERT);
	if (HasColumnEditors())
		item(d, "Edit %s", [this] { EditRowCommand(); }, "Edit active %s.", K_CTRL | K_ENTER);
	if (flags & removingRows)
		item(d, "Delete %s\tDelete", [this] { RemoveRowCommand(); }, "Delete active %s.", K_DELETE);
	if (flags & movingRows) {
		item(cursor > 0, "Move %s up", [this] { MoveUpCommand(); },
		     "Swap %s with previous thus moving it up.", K_CTRL | K_UP);
		item(cursor >= 0 && cursor < n - 1, "Move %s down", [this] { MoveDownCommand(); },
		     "Swap %s with next thus moving it down.", K_CTRL | K_DOWN);
	}
	if (flags & multiSelect)
		bar.AddCommand(n > 0, TranslateText("Select all"), CtrlImg::ImageAt(CtrlImg::I_select_all),
		               [this] { SelectAllRows(); })
		    .SetHelpLine(TranslateText("Select all table rows"))
		    .SetAccelKey(K_CTRL | K_VIRTUAL | 'A');
}

// The builder is copied: the menu may outlive a change of OnRowMenu made from its items.
void ArrayCtrl::RunRowMenu() {
	BarBuilder menu = OnRowMenu;
	MenuBar::RunPopupMenu(this, menu, GetPointerPos());
}

bool ArrayCtrl::DispatchRowMenuKey(dword key) { return Bar::DispatchKey(OnRowMenu, key); }

bool ArrayCtrl::ConfirmRowRemoval() {
	String name = PlainToQtf(rowName);
	String text = Sprintf(TranslateText("Do you really want to delete the selected %s ?"), name.Begin());
	return PromptOKCancel(text);
}

} // namespace Qel
