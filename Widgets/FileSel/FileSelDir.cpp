// The selector's directory list and places: the entries of the folder drop-down list and how
// they are drawn, the drives as places, choosing a place, going one level up, and the walk
// through the network as levels of nodes.
#include <Widgets/Widgets.h>

namespace Qel {

Image DriveStyleIcon(int style)
{
	switch(style) {
	case 1: return Image();
	case 2: return CtrlImg::Flash();
	case 4:
	case 7: return CtrlImg::Share();
	case 5: return CtrlImg::CdRom();
	case 8: return CtrlImg::Computer();
	}
	return CtrlImg::Hd();
}

// A drive's value carries its root style after a NUL, the network's a byte 0xFF.
Image DirEntryIcon(const Value& v)
{
	String s = v.ToString();
	Image img;
	int p = s.Find('\0');
	if(!s.IsEmpty() && (byte)s.Last() == 0xFF)
		img = CtrlImg::Network();
	else if(p >= 0 && p + 1 < s.GetLength())
		img = DriveStyleIcon((byte)s[p + 1]);
	else if(!s.IsEmpty())
		img = FileIconFor(s, true, true, false);
	else
		img = CtrlImg::Computer();
	if(img.IsEmpty())
		img = CtrlImg::Dir();
	return AdaptImageToUHD(img);
}

void FolderDisplay::Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword) const
{
	w.FillRect(r, paper);
	Image img = DirEntryIcon(q);
	Size isz = img.GetSize();
	w.DrawImage(r.left, r.top + ((r.bottom - r.top) - isz.cy) / 2, img);
	String s = q.ToString();
	int p = s.Find('\0');
	if(p >= 0)
		s.Trim(p);
	Font font = StdFont().Bold();
	w.DrawString(r.left + LayoutZoomX(20), r.top + ((r.bottom - r.top) - font.GetAscent() - font.GetDescent()) / 2,
	             s, font, ink);
}

static bool IsFloppyRoot(const String& root)
{
	return root == "A:\\" || root == "B:\\";
}

void FileSel::FillDirList()
{
	static FolderDisplay folderDisplay;
	static HomeDisplay homeDisplay;
	int cy = std::max(StdFont().GetHeight(), 16);
	if(!basedir.IsEmpty()) {
		dir.UseDisplay(homeDisplay, cy);
		if((filesystem->GetStyle() & 2) && dir.FetchValue().ToString().StartsWith("/"))
			dir.PutValue(String());
		return;
	}
	String home = GetHomeDirectory();
	dir.AppendEntry(home, home);
	String desktop = GetDesktopFolder();
	dir.AppendEntry(desktop, desktop);
	OwnerArray<FileSystemInfo::FileInfo> roots = filesystem->Find(String(), 1000000);
	for(const FileSystemInfo::FileInfo& f : roots)
		if(!IsFloppyRoot(f.fileName)) {
			String shown = f.fileName;
			shown.Cat('\0');
			shown.Cat((char)f.rootStyle);
			dir.AppendEntry(f.fileName, shown);
		}
	if(filesystem == &DefaultFileSystemInfo()) {
		String shown = TranslateText("Network");
		shown.Cat('\0');
		shown.Cat('\xFF');
		dir.AppendEntry("\\", shown);
	}
	if((filesystem->GetStyle() & 2) && dir.FetchValue().ToString().IsEmpty())
		dir.PutValue(home);
	if(lru.GetCount()) {
		dir.AppendSeparatorEntry();
		for(const String& d : lru)
			if(IsFullPath(d) && filesystem->FolderExists(d))
				dir.AppendEntry(d, d);
	}
	dir.UseDisplay(folderDisplay, cy);
}

void FileSel::AddSystemPlaces(int pos)
{
	if(pos < 0)
		pos = places.RowCount();
	OwnerArray<FileSystemInfo::FileInfo> roots = filesystem->Find(String(), 1000000);
	for(const FileSystemInfo::FileInfo& f : roots) {
		if(IsFloppyRoot(f.fileName))
			continue;
		String name = f.fileName;
		while(name.EndsWith("\\"))
			name.Trim(name.GetLength() - 1);
		String label = f.rootDescription;
		if(label.IsEmpty())
			label = String(" ") + TranslateText("Local Disk");
		label += " (" + name + ")";
		AddPlace(f.fileName, DriveStyleIcon(f.rootStyle), label, "PLACES:SYSTEM", pos++);
	}
	if(GetSystemMetrics(SM_REMOTESESSION))
		for(char c = 'A'; c <= 'Y'; c++) {
			String path = String("\\\\tsclient\\") + c;
			FindFile ff;
			if(ff.Search(path + "\\*.*"))
				AddPlaceNamed(path, FormatOne(TranslateText("%c on client"), (int)c), "PLACES:SYSTEM", pos++);
		}
}

void FileSel::PlaceChosen()
{
	int c = places.GetCursor();
	if(c < 0)
		return;
	netstack.Clear();  // a chosen place, the network included, starts at its top level
	netnode.Clear();
	dir.PutValue(places.GetStoredCell(c, 0));
	SearchLoad();
}

static Image NetNodeIcon(const NetNode& n)
{
	switch(NetNodeIconKind(n)) {
	case 1: return CtrlImg::Network();
	case 3: return CtrlImg::Computer();
	case 4: return CtrlImg::Share();
	}
	return CtrlImg::Group();
}

void FileSel::LoadNet()
{
	list.Clear();
	for(const NetNode& n : netnode)
		list.Add(n.name, NetNodeIcon(n), StdFont(), StyleText(), false, 0, Time(), Color(), String(),
		         StdFont(), Value(), Color());
	int row = places.FindRow("\\");
	if(row >= 0)
		places.SetCursor(row);
}

void FileSel::OpenNetNode()
{
	int c = list.GetCursor();
	if(c < 0 || c >= netnode.GetCount())
		return;
	if(netnode[c].path.IsEmpty()) {
		netstack.Add(netnode[c]);
		netnode = EnumNetRoot(netstack.Top());
		LoadNet();
	}
	else {
		String path = netnode[c].path;   // SetDir empties netnode
		SetDir(path);
	}
}

// The level the user is in: the children of the innermost node entered, or the network root
// (the current context and the remembered connections).
void FileSel::LoadNetLevel()
{
	if(netstack.GetCount())
		netnode = EnumNetRoot(netstack.Top());
	else {
		netnode = EnumNetContext();
		for(const NetNode& n : EnumNetRemembered())
			netnode.Add(n);
	}
	LoadNet();
}

void FileSel::DirUp()
{
	if(netstack.GetCount()) {
		// The list always shows the level netnode holds, so that a click opens what it shows.
		netstack.Drop();
		LoadNetLevel();
		return;
	}
	if(netnode.GetCount()) {
		netnode.Clear();
		SetDir(String());
		return;
	}
	String d = dir.FetchValue().ToString();
	String name = SplitParentDir(d, !basedir.IsEmpty());
	if(d.StartsWith("\\\\") && d.Find('\\', 2) < 0)
		d = name = String();
	SetDir(d);
	if(list.HasFocus())
		list.FindSetCursor(name);
}

String SplitParentDir(String& dir, bool withinBase)
{
	String s = dir;
	while(!s.IsEmpty() && (s.Last() == '\\' || s.Last() == '/'))
		s.Trim(s.GetLength() - 1);
	if(s.GetLength() < 3 || (s.GetLength() == 3 && s[1] == ':')) {
		dir = String();
		return s;
	}
	int p = std::max(s.ReverseFind('\\'), s.ReverseFind('/'));
	if(!withinBase && s[1] == ':' && p < 4) {
		dir = s.Mid(0, 3);
		return s.Mid(3);
	}
	if(p < 0 || (s.StartsWith("\\\\") && p < 3)) {
		dir = String();
		return s;
	}
	dir = s.Mid(0, p);
	return s.Mid(p + 1);
}

} // namespace Qel
