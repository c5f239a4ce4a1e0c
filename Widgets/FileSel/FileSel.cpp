// The file selector's layout, its construction, the chosen names as full paths, and the
// panes of its splitter: places, the file list and an optional preview.
#include <Widgets/Widgets.h>

namespace Qel {

void ApplyFileSelectorLayout(WithFileSelectorLayout<TopWindow>& w)
{
	w.SetLayoutId("FileSelectorLayout");
	auto put = [&](Ctrl& c, const char *id) {
		c.SetLayoutId(id);
		w << c;
	};
	w.dv___0.SetLabel(TranslateText("&Directory"));
	w.dv___0.AnchorLeftScaled(8, 72).AnchorTopScaled(6, 15);
	put(w.dv___0, "dv___0");
	w.dir.AnchorHorzStretchScaled(84, 8).AnchorTopScaled(4, 19);
	put(w.dir, "dir");
	w.splitter.AnchorHorzStretchScaled(8, 8).AnchorVertStretchScaled(28, 116);
	put(w.splitter, "splitter");
	// The three fields share a row: filetime takes 136 from 8 off the right edge, filesize starts
	// 4 further at 148 and takes 56, and 4 more gives the 208 kept free here. Widening one means
	// moving the others.
	w.filename.AnchorHorzStretchScaled(8, 208).AnchorBottomScaled(92, 20);
	put(w.filename, "filename");
	w.filesize.AnchorRightScaled(148, 56).AnchorBottomScaled(92, 20);
	put(w.filesize, "filesize");
	w.filetime.AnchorRightScaled(8, 136).AnchorBottomScaled(92, 20);
	put(w.filetime, "filetime");
	w.file_lbl.SetLabel(TranslateText("&File"));
	w.file_lbl.AnchorLeftScaled(8, 76).AnchorBottomScaled(69, 19);
	put(w.file_lbl, "file_lbl");
	w.file.AnchorHorzStretchScaled(84, 8).AnchorBottomScaled(69, 19);
	put(w.file, "file");
	w.type_lbl.SetLabel(TranslateText("&Type"));
	w.type_lbl.AnchorLeftScaled(8, 76).AnchorBottomScaled(45, 19);
	put(w.type_lbl, "type_lbl");
	w.type.AnchorHorzStretchScaled(84, 152).AnchorBottomScaled(45, 19);
	put(w.type, "type");
	w.search.AnchorRightScaled(8, 140).AnchorBottomScaled(45, 19);
	put(w.search, "search");
	w.sort_lbl.SetLabel(TranslateText("&Sort by"));
	w.sort_lbl.AnchorLeftScaled(8, 76).AnchorBottomScaled(21, 19);
	put(w.sort_lbl, "sort_lbl");
	w.sortby.AnchorHorzStretchScaled(84, 316).AnchorBottomScaled(21, 19);
	put(w.sortby, "sortby");
	// The offset of 152 clears the two buttons: 8 + 68 + 4 puts ok at 80, and 80 + 68 + 4 gives
	// 152.
	w.hidden.AssignLabel(TranslateText("Show hidden items"));
	w.hidden.AnchorRightScaled(152, 152).AnchorBottomScaled(22, 18);
	put(w.hidden, "hidden");
	w.readonly.AssignLabel(TranslateText("Read only"));
	w.readonly.AnchorLeftScaled(84, 84).AnchorBottomScaled(4, 16);
	put(w.readonly, "readonly");
	w.hiddenfiles.AssignLabel(TranslateText("Show hidden files"));
	w.hiddenfiles.AnchorRightScaled(152, 152).AnchorBottomScaled(4, 16);
	put(w.hiddenfiles, "hiddenfiles");
	w.ok.AssignLabel(TranslateText("Open"));
	w.ok.AnchorRightScaled(80, 68).AnchorBottomScaled(8, 24);
	put(w.ok, "ok");
	w.cancel.AssignLabel(TranslateText("Cancel"));
	w.cancel.AnchorRightScaled(8, 68).AnchorBottomScaled(8, 24);
	put(w.cancel, "cancel");
}

// Does the setup that holds for every run: layout first, so that the controls have their places
// and ids, then actions, the sort list, the panes and the standard places.
FileSel::FileSel()
{
	ApplyFileSelectorLayout(*this);
	Size sz = LayoutZoomSize(652, 408);
	ApplyLayoutSize(*this, sz);
	PlaceRect(Rect(0, 0, sz.cx, sz.cy));
	ArrangeButtonPair(ok, cancel);

	SetAcceptButton(ok, IDOK);
	ok.MakeOk();
	SetRejectButton(cancel, IDCANCEL);
	cancel.MakeCancel();

	list.SetIconWidth(IsUHDMode() ? 32 : 16).Renaming().SetColumns(3).ClickKill();
	list.WhenLeftDouble = [this] { OpenItem(); };

	// Each of these goes last in the child order right after its action is set.
	dirup.SetAction([this] { DirUp(); });
	*this << dirup;
	// A change of order or of a hidden option lists the folder again instead of rearranging the
	// items already there.
	sortby.SetAction([this] { LoadDirectory(); });
	*this << sortby;
	hidden.SetAction([this] { LoadDirectory(); });
	*this << hidden;
	hiddenfiles.SetAction([this] { LoadDirectory(); });
	*this << hiddenfiles;
	search.SetAction([this] { LoadDirectory(); });
	mkdir.SetAction([this] { NewDirectory(); });
	*this << mkdir;
	plus.SetAction([this] { AddToSelection(); });
	*this << plus;
	minus.SetAction([this] { RemoveFromSelection(); });
	*this << minus;
	toggle.SetAction([this] { ToggleSelection(); });
	*this << toggle;
	ok.SetAction([this] { OnOk(); });
	list.SetAction([this] { ShowSummary(); });
	file.SetAction([this] { UpdateOkLabel(); });
	// The list only reports a rename from its editor; Rename gets the old and new names and has to
	// act on them.
	list.WhenRename = [this](const String& a, const String& b) { Rename(a, b); };
	type.SetAction([this] { SearchLoad(); });
	// Choosing an entry leaves any network level, as every other change of folder does.
	dir.SetAction([this] { SetDir(dir.FetchValue().ToString()); });
	places.OnLeftClick = [this] { PlaceChosen(); };

	AllowResize();

	struct Tool { Button *b; Image img; const char *tip, *key; };
	for (const Tool& t : {Tool{&dirup, CtrlImg::DirUp(), "Dir up", " (Ctrl+Up)"},
	                      Tool{&mkdir, CtrlImg::MkDir(), "Create directory", " (F7)"},
	                      Tool{&plus, CtrlImg::Plus(), "Select files", ""},
	                      Tool{&minus, CtrlImg::Minus(), "Unselect files", ""},
	                      Tool{&toggle, CtrlImg::Toggle(), "Toggle files", ""}}) {
		t.b->UseImage(t.img);
		t.b->SetTip(String(TranslateText(t.tip)) + t.key);
		// Without focus of their own, the tool buttons leave it where it was when clicked, such as
		// in the list.
		t.b->SetWantsFocus(false);
	}

	static const char *const kinds[] = {"Name", "Extension", "Last change", "Size"};
	// The keys are the kind numbers FileListSort expects, with bit 15 for descending, so the order
	// of kinds must match its cases. "Size descending" gets 3 | 0x8000, which is 32771.
	for (int d = 0; d < 2; d++)
		for (int n = 0; n < 4; n++)
			sortby.AppendEntry(n | (d << 15), String(TranslateText(kinds[n])) +
			                                  (d ? String(TranslateText(" descending")) : String()));
	sortby.PutValue(0);

	search.SetNullText(TranslateText("Search"), StdFont().Italic(), StyleDisabled());
	search.SetFilter(CharFilterToUpperAscii);

	// Their texts change with the cursor: no access key may be given to them.
	for (Label *l : {&filename, &filesize, &filetime}) {
		l->SetLabelFont(StdFont());
		l->SetFrame(FieldFrame());
		l->SetNoAutoAccessKey();
	}
	filesize.SetHorzAlign(2);

	dir.DisplayAll();
	dir.GetList().SetDropLines(24);

	readonly.Hide();
	InsertChildBefore(sizegrip, FirstChild());
	previewdisplay.SetFrame(FieldFrame());

	// places has no rows and no preview is set yet, so the splitter receives the list alone. The
	// places pane joins at a later SyncSplitter.
	SyncSplitter();
	UseBackBuffer();

	// These four calls fix the positions: path 0, icon 1, name 2, section 3. The visible column
	// below refers to them by number, so a new index belongs at the end.
	places.AppendIndex();                                       // path, the key
	places.AppendIndex();                                       // icon
	places.AppendIndex();                                       // name
	places.AppendIndex();                                       // section
	static DisplayPlace placeDisplay;
	// Shows index 1 together with index 2, which gives DisplayPlace its (icon, name) pair. The
	// display is static, so it outlives the constructor and serves every dialog.
	places.AppendColumnForIndex(1, "").AddIndex(2).SetCellDisplay(placeDisplay);
	places.GetHeader().SetHidden();
	places.HorzGrid(false).VertGrid(false);
	places.SetWantsFocus(false);

	Image home = FileIconFor(GetHomeDirectory(), true, false, false);
	// Replaces the width set above with that of a real folder icon, so the names in the list start
	// right after the icons the shell delivers.
	list.SetIconWidth(home.GetWidth());

	AddStandardPlaces();

	list.GetScrollBar().UseAutoHide();
	places.GetScrollBar().UseAutoHide();
	places.GetHeader().AutoHideScrollBar();
}

FileSel::~FileSel()
{
	// The timer's callback captures this and would call LazyImagePoll on a dialog being destroyed.
	icontimer.Kill();
}

// Gives a chosen name as a full path, following a shell link to its target. An index out of range
// gives an empty string, so Get() is empty when nothing was chosen.
String FileSel::GetFile(int i) const
{
	if (i < 0 || i >= fn.GetCount())
		return String();
	String p = fn[i];
	// Names picked in the list are relative to dir: with dir "C:\Docs", "a.txt" becomes
	// "C:\Docs\a.txt". A name that is already a full path ignores dir.
	if (!IsFullPath(p))
		p = AppendFileName(dir.FetchValue().ToString(), p);
	p = NormalFileName(p);
	// The length test keeps the start of Mid from going negative, and folding lets ".LNK" match
	// too. A link that can't be resolved is returned as its own path.
	if (p.GetLength() >= 4 && Utf8ToLowerAscii(p.Mid(p.GetLength() - 4)) == ".lnk") {
		String target = ResolveShellLink(p);
		if (!target.IsEmpty())
			return target;
	}
	return p;
}

FileSel& FileSel::ActiveDir(const String& d)
{
	dir.PutValue(d);
	return *this;
}

// Splits the path: the folder goes into dir and only the file name is kept in preselect.
FileSel& FileSel::PreSelect(const String& path)
{
	ActiveDir(GetFileFolder(path));
	preselect = GetFileNamePart(path);
	return *this;
}

void FileSel::SyncSplitter()
{
	// Built anew each time so that the order stays places, list, preview. The places are left out
	// under a base folder, where dir holds relative paths. Call this again after a change to
	// basedir, preview or whether places has rows.
	splitter.RemoveAllPanes();
	if (places.RowCount() > 0 && basedir.IsEmpty())
		splitter.AppendPane(places);
	splitter.AppendPane(list);
	if (preview)
		splitter.AppendPane(*preview);
}

void FileSel::SyncSplitterPos()
{
	int k = 0;
	if (places.RowCount() > 0) {
		splitter.SetSplitPos(2000, 0);
		k = 1;
	}
	// Needs the panes already in the splitter, as the position depends on their number. With
	// places, list and preview the splits are 2000 and 12000 - 6000 = 6000; with list and preview
	// alone the one split is 8000.
	splitter.SetSplitPos(12000 - 2000 * splitter.ChildCount(), k);
}

FileSel& FileSel::Preview(Ctrl& ctrl)
{
	// Only the first preview widens the dialog, by two thirds: 600 becomes 1000. Replacing a
	// preview later keeps the width.
	if (!preview) {
		Rect r = PlacedRect();
		PlaceRect(Rect(0, 0, r.GetSize().cx * 5 / 3, r.GetSize().cy));
	}
	// Only the address is kept, so the owner's control must live as long as the dialog uses it.
	preview = &ctrl;
	SyncSplitter();
	SyncSplitterPos();
	return *this;
}

FileSel& FileSel::Preview(const Display& d)
{
	// The dialog's own previewdisplay hosts the display, so the owner needs no control, and the
	// rest goes the same way as for one.
	previewdisplay.SetDisplay(d);
	return Preview(previewdisplay);
}

void FileSel::RestartTimer()
{
	// The zero delay asks for the poll without waiting, but through the timer and not inside this
	// call.
	icontimer.Set(0, [this] { LazyImagePoll(); });
}

} // namespace Qel
