// The file selector's modal run: the dialog adapted to the mode (open, save as, select
// directory), the directory loaded, the loop run, and what outlives the run recorded (the
// chosen names, the active type, the list's scroll position, the recent directories).
#include <Widgets/Widgets.h>

namespace Qel {

// int, double, int64 or bool: the keys of the types given by the program.
static bool IsNumberValue(const Value& v)
{
	int tag = v.GetTag();
	return !v.IsString() && (tag == 1 || tag == 2 || tag == 10 || tag == 11);
}

bool FileSel::ExecuteOpen(const char *title)
{
	SetCaption(title ? String(title) : String(TranslateText("Open")));
	return RunModal(OPEN_MODE);
}

bool FileSel::ExecuteSaveAs(const char *title)
{
	SetCaption(title ? String(title) : String(TranslateText("Save as")));
	ok.AssignLabel(TranslateText("Save"));
	return RunModal(SAVE_MODE);
}

bool FileSel::ExecuteSelectDir(const char *title)
{
	SetCaption(title ? String(title) : String(TranslateText("Select directory")));
	return RunModal(DIR_MODE);
}

FileSel& FileSel::SetFile(const String& path)
{
	fn.Clear();
	if(IsFullPath(path)) {
		ActiveDir(GetFileFolder(path));
		fn.Add(GetFileNamePart(path));
	}
	else
		fn.Add(path);
	fnpreset = true;
	return *this;
}

// Drives are read again at every run: they replace the system places of the last one.
void FileSel::RefreshSystemPlaces()
{
	int pos = -1;
	for(int i = places.RowCount() - 1; i >= 0; i--)
		if(places.GetStoredCell(i, 3) == "PLACES:SYSTEM") {
			places.RemoveRow(i);
			pos = i;
		}
	AddSystemPlaces(pos);
}

// Open and save show every control where the layout puts it, undoing a directory run.
void FileSel::LayoutForFiles()
{
	for(Ctrl *q = FirstChild(); q; q = q->NextSibling())
		if(q != &mkdir)
			q->SetVisible(true);
	Rect r = PlacedRect();
	ApplyFileSelectorLayout(*this);
	Size sz = LayoutZoomSize(652, 408);
	ApplyLayoutSize(*this, sz);
	PlaceRect(Rect(0, 0, sz.cx, sz.cy));
	ArrangeButtonPair(ok, cancel);
	PlaceRect(r);
}

// Selecting a directory needs neither names nor types: the labels below the list and the
// search field move down into the freed rows.
void FileSel::LayoutForDirectory()
{
	if(fn.GetCount()) {
		Value kept = dir.FetchValue();
		String d = NormalizePathFromCurrent(fn[0]);
		dir.PutValue(d);
		if(!DirectoryExists(d))
			dir.PutValue(kept);
	}
	for(Ctrl *q : { (Ctrl *)&type, (Ctrl *)&type_lbl, (Ctrl *)&file, (Ctrl *)&file_lbl,
	                (Ctrl *)&sortby, (Ctrl *)&sort_lbl })
		q->SetVisible(false);
	ok.AssignLabel(TranslateText("&Select"));
	dword okv = ok.GetVertPlacement();
	int e = LayoutZoomY(16) + PlacementA(okv) + PlacementB(okv);
	for(Ctrl *q : { (Ctrl *)&filename, (Ctrl *)&filesize, (Ctrl *)&filetime }) {
		dword v = q->GetVertPlacement();
		q->PlaceVert(MakePlacement(PlacementAlign(v), e, PlacementB(v)));
	}
	dword sv = splitter.GetVertPlacement();
	splitter.PlaceVert(MakePlacement(PlacementAlign(sv), PlacementA(sv), e + LayoutZoomY(28)));
	dword lh = sort_lbl.GetHorzPlacement(), lv = sort_lbl.GetVertPlacement();
	search.PlaceLogPos(LogPos(MakePlacement(PlacementAlign(lh), PlacementA(lh), PlacementB(search.GetHorzPlacement())),
	                          MakePlacement(PlacementAlign(lv), PlacementA(okv), PlacementB(search.GetVertPlacement()))));
	fnpreset = false;
}

void FileSel::PlaceExtra()
{
	int g = PlacementA(search.GetHorzPlacement());
	dword fh = file.GetHorzPlacement(), fv = file.GetVertPlacement();
	file.PlaceHorz(MakePlacement(PlacementAlign(fh), PlacementA(fh), 2 * g + extrawidth));
	InsertChildAfter(*extra, &file);
	extra->PlaceLogPos(LogPos(MakePlacement(ALIGN_END, g, extrawidth),
	                          MakePlacement(ALIGN_END, PlacementA(fv), PlacementB(fv))));
}

// The tool buttons sit right of dir, as high as it is.
void FileSel::PlaceToolButtons()
{
	Rect r = splitter.PlacedRect();
	Rect d = dir.PlacedRect();
	int h = std::max(PlacementB(dir.GetVertPlacement()), 20);
	int x = ViewSize().cx - r.right;
	toggle.Hide();
	minus.Hide();
	plus.Hide();
	int w;
	if(mkdir.IsVisible()) {
		mkdir.PlaceLogPos(LogPos(MakePlacement(ALIGN_END, x, h), MakePlacement(ALIGN_START, d.top, h)));
		dirup.PlaceLogPos(LogPos(MakePlacement(ALIGN_END, x + h, h), MakePlacement(ALIGN_START, d.top, h)));
		w = 2 * h;
	}
	else {
		dirup.PlaceLogPos(LogPos(MakePlacement(ALIGN_END, x, h), MakePlacement(ALIGN_START, d.top, h)));
		w = h;
	}
	dir.PlaceHorz(MakePlacement(ALIGN_BOTH, d.left, x + w + 4));
}

void FileSel::SelectActiveType()
{
	if(!preselect.IsEmpty())
		for(int k = 0; k < mask.GetCount(); k++)
			if(MatchAnyPattern(mask[k], preselect)) {
				ActiveType(k);
				break;
			}
	for(int i = 0; i < type.EntryCount(); i++)
		if(type.GetEntryValue(i).ToString() == activetype) {
			type.PutValue(i);
			return;
		}
	if(type.EntryCount())
		type.PutValue(type.GetKey(0));
}

bool FileSel::RunModal(int m)
{
	mode = m;
	RefreshSystemPlaces();
	if(mode == DIR_MODE)
		LayoutForDirectory();
	else
		LayoutForFiles();
	if(extra)
		PlaceExtra();
	readonly.SetVisible(rdonly && mode == OPEN_MODE);
	list.SetMultiSelect(multi && mode != SAVE_MODE);
	list.SelectDir(multi && mode == DIR_MODE);
	dir.RemoveAllEntries();
	file.PutValue(Value());
	FillDirList();
	PlaceToolButtons();
	SelectActiveType();
	int ntypes = type.EntryCount();

	// A load that fails at the top of the base folder ends the loop before it runs; the
	// window's own run would start afresh and forget that, so the end is caught here.
	int keptResult = GetLoopResult();
	SetLoopResult(INT_MIN);
	SearchLoad();
	bool unreadable = GetLoopResult() != INT_MIN;
	SetLoopResult(keptResult);

	int code = IDCANCEL;
	if(!unreadable) {
		// The window opens later: the focus it takes then is the one remembered. A directory
		// run hides file, and a hidden ctrl cannot take the focus.
		if(file.IsEditable() && file.IsVisible())
			SetInitialFocus(file);
		else
			SetInitialFocus(list);
		if(fnpreset) {
			String names;
			for(const String& n : fn)
				AppendQuotedName(names, n);
			file.PutValue(Value(names));
			SetInitialFocus(file);
			fnpreset = false;
		}
		list.SetSbPos(lastsbpos);
		if(!preselect.IsEmpty()) {
			if(mode == SAVE_MODE)
				file.PutValue(Value(preselect));
			else if(list.FindSetCursor(preselect))
				SetInitialFocus(list);
			preselect.Clear();
		}
		UpdateOkLabel();
		ShowSummary();
		code = TopWindow::RunModal(appmodal);
		CloseWindow();
	}
	else
		preselect.Clear();
	lastsbpos = list.GetSbPos();

	Value t = type.FetchValue();
	type.TruncateEntries(ntypes);
	if(IsNumberValue(t)) {
		int i = t.GetInt();
		if(i >= 0 && i < type.EntryCount())
			activetype = type.GetEntryValue(i).ToString();
	}

	if(code != IDOK)
		return false;
	String d = dir.FetchValue().ToString();
	int style = filesystem->GetStyle();
	if((style & FileSystemInfo::STYLE_DRIVES) && d.GetLength() == 3 && d[1] == ':')
		return true;
	if((style & 2) && d == "/")
		return true;
	if(IsFullPath(d))
		LruListAdd(lru, d, 8);
	return true;
}

} // namespace Qel
