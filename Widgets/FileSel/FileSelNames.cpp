// The file selector's names: what the OK action makes of the typed text or the picked
// entries, the checks and questions before a run ends with OK, the OK button's text, and
// the file operations of the dialog (new folder, rename, selection by mask) and its keys.
#include <Widgets/Widgets.h>

namespace Qel {

static String Tr(const char *text)
{
	return TranslateText(text);
}

String DropFinalDot(const String& s)
{
	int q = s.Find('.');
	return q >= 0 && q == s.GetLength() - 1 ? s.Mid(0, q) : s;
}

String DropNameEnd(const String& path)
{
	int e = path.GetLength();
	while(e > 0 && (path[e - 1] == ' ' || path[e - 1] == '.'))
		e--;
	return e == 0 || path[e - 1] == '\\' || path[e - 1] == '/' ? path : path.Mid(0, e);
}

String NormalFileName(const String& path)
{
	return IsFullPath(path) ? NormalizePath(path, nullptr) : path;
}

void AppendQuotedName(String& list, const String& name)
{
	if(!list.IsEmpty())
		list += ' ';
	if(name.Find(' ') >= 0) {
		list += '\"';
		list += name;
		list += '\"';
	}
	else
		list += name;
}

static bool IsAlnumAscii(int c)
{
	return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The extension that patterns such as "*.txt;*.doc" give a typed name: ".txt".
static String PatternExtension(const String& patterns)
{
	for(int i = 0; i + 1 < patterns.GetLength(); i++)
		if(patterns[i] == '.' && IsAlnumAscii(patterns[i + 1])) {
			int e = i + 1;
			while(e < patterns.GetLength() && IsAlnumAscii(patterns[e]))
				e++;
			return patterns.Mid(i, e - i);
		}
	return String();
}

// The last component of a path: after its last '\' or '/'.
static String LastComponent(const String& path)
{
	int i = path.GetLength();
	while(i > 0 && path[i - 1] != '\\' && path[i - 1] != '/')
		i--;
	return path.Mid(i);
}

// A name that the system reads as no name at all: "...", "  ", ". .".
static bool IsBlanksAndDots(const String& name)
{
	for(int i = 0; i < name.GetLength(); i++)
		if(name[i] != ' ' && name[i] != '.')
			return false;
	return !name.IsEmpty();
}

void FileSel::AddName(Vector<String>& list, String name)
{
	if(name.IsEmpty())
		return;
	name = DropFinalDot(name);
	if(name.GetLength() > 2 && name[0] == '\"')
		name = name.Mid(1, name.GetLength() - 2);
	if(filesystem->GetStyle() & FileSystemInfo::STYLE_DRIVES) {
		// The system drops the blanks and dots that end a name before it opens or makes it:
		// "report " is report, and takes the type's extension as such. A name of blanks and
		// dots only stays as typed, for the checks to refuse.
		if(IsBlanksAndDots(LastComponent(name))) {
			list.Add(name);
			return;
		}
		name = DropNameEnd(name);
	}
	if(name.Find('.') < 0) {
		String ext = PatternExtension(GetMask());
		if(!ext.IsEmpty())
			name += ext;
		else if(!defext.IsEmpty()) {
			name += '.';
			name += defext;
		}
	}
	list.Add(name);
}

String FileSel::ResolveLink(const String& name) const
{
	return IsLinkName(name) ? ResolveShellLink(FilePath(name)) : String();
}

String FileSel::LinkedDirectory(const String& name) const
{
	String t = ResolveLink(name);
	return !t.IsEmpty() && DirectoryExists(t) ? t : String();
}

String FileSel::LinkedFile(const String& name) const
{
	String t = ResolveLink(name);
	return !t.IsEmpty() && FileExists(t) ? t : String();
}

static String DirValue(const DropList& dir)
{
	return dir.FetchValue().ToString();
}

bool FileSel::OpenItem()
{
	if(list.IsCursor()) {
		if(netnode.GetCount()) {
			OpenNetNode();
			return true;
		}
		const FileList::File& e = list.Get(list.GetCursor());
		String name = e.name;
		String path = AppendFileName(DirValue(dir), name);
		if(dir.FetchValue().IsNull() && name == Tr("Network")) {
			netnode = EnumNetContext();
			OwnerArray<NetNode> remembered = EnumNetRemembered();
			for(int i = 0; i < remembered.GetCount(); i++)
				netnode.Add(remembered[i]);
			LoadNet();
			return true;
		}
		String t = LinkedDirectory(name);
		if(!t.IsEmpty()) {
			SetDir(t);
			return true;
		}
		if(e.isdir) {
			SetDir(path);
			return true;
		}
	}
	if(mode != DIR_MODE)
		CheckNames();
	return false;
}

// Mode 2: the folder of the dialog, or the folder (or linked folder) under the cursor; with
// several folders chosen, each of them.
void FileSel::CheckDirNames()
{
	if(!list.IsSelection() || !multi) {
		String p = GetDir();
		if(list.IsCursor()) {
			const FileList::File& e = list.Get(list.GetCursor());
			String t = LinkedDirectory(e.name);
			if(!t.IsEmpty())
				p = t;
			else if(e.isdir)
				p = AppendFileName(p, e.name);
		}
		fn.Add(p);
	}
	else
		for(int i = 0; i < list.GetCount(); i++) {
			if(!list.IsSelected(i))
				continue;
			const FileList::File& e = list.Get(i);
			String t = LinkedDirectory(e.name);
			if(!t.IsEmpty())
				fn.Add(t);
			else if(e.isdir)
				fn.Add(AppendFileName(GetDir(), e.name));
		}
	EndModal(IDOK);
}

// Windows keeps these names for devices, also followed by blanks or an extension ("con .txt",
// "conin$.log"): no file can have them.
static bool IsDeviceName(const String& name)
{
	int e = name.Find('.');
	if(e < 0)
		e = name.GetLength();
	while(e > 0 && name[e - 1] == ' ')
		e--;
	String base = Utf8ToUpperAscii(name.Mid(0, e));
	for(const char *d : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$" })
		if(base == d)
			return true;
	return base.GetLength() == 4 && (base.StartsWith("COM") || base.StartsWith("LPT")) &&
	       base[3] >= '1' && base[3] <= '9';
}

// The longest name of a file or folder, in UTF-16 units (NTFS, FAT and exFAT alike).
static const int MAX_NAME_LENGTH = 255;

// A name that no file on a drive can have: none left once the system drops its final blanks
// and dots, a device's, one longer than a name may be, or one with a character that names
// exclude.
static bool IsInvalidFileName(const String& name)
{
	String n = DropNameEnd(name);
	if(n.IsEmpty() || IsBlanksAndDots(n) || IsDeviceName(n) ||
	   Utf16LengthOfUtf8(n.Begin(), n.GetLength()) > MAX_NAME_LENGTH)
		return true;
	for(int i = 0; i < n.GetLength(); i++) {
		byte c = n[i];
		if(c < 32 || strchr("<>:\"|?*", c))
			return true;
	}
	return false;
}

// Whether a folder exists to hold a new name: a folder lists "." at least; a root lists no
// entry of its own, so a drive root is looked up among the drives.
static bool HasFolder(const FileSystemInfo& fs, const String& folder)
{
	if(fs.FolderExists(folder) || fs.Find(AppendFileName(folder, "*"), 1).GetCount())
		return true;
	bool root = folder.GetLength() == 3 && folder[1] == ':';
	if((fs.GetStyle() & FileSystemInfo::STYLE_DRIVES) && root)
		for(const FileSystemInfo::FileInfo& d : fs.Find(String()))
			if(Utf8ToUpperAscii(d.fileName) == Utf8ToUpperAscii(folder))
				return true;
	return false;
}

// Reads the names of a list text: blanks separate names outside double quotes, a quote
// runs to the next one (or to the end).
static void SplitQuotedNames(const String& s, const Function<void(const String&)>& add)
{
	int i = 0, n = s.GetLength();
	while(i < n) {
		if(s[i] == '\"') {
			int e = s.Find('\"', i + 1);
			if(e < 0)
				e = n;
			add(s.Mid(i + 1, e - i - 1));
			i = e + 1;
		}
		else if(s[i] == ' ')
			i++;
		else {
			int e = i;
			while(e < n && s[e] != ' ' && s[e] != '\"')
				e++;
			add(s.Mid(i, e - i));
			i = e;
		}
	}
}

void FileSel::CheckNames()
{
	if((filesystem->GetStyle() & FileSystemInfo::STYLE_DRIVES) && GetDir().IsEmpty()) {
		file.PutValue(Value(String()));
		return;
	}
	fn.Clear();
	if(mode == DIR_MODE) {
		CheckDirNames();
		return;
	}
	String s = file.GetText().ToString();
	if(s.IsEmpty())
		return;
	if(mode == OPEN_MODE && multi)
		SplitQuotedNames(s, [&](const String& name) { AddName(fn, name); });
	else
		AddName(fn, s);
	if((!multi || mode != OPEN_MODE) && fn.GetCount() > 1)
		fn.Trim(1);
	if(fn.IsEmpty()) {
		EndModal(IDOK);
		return;
	}
	String missing;
	int nmissing = 0;
	Vector<String> checked;             // a name given twice is asked about once
	for(const String& name : fn) {
		String path = IsFullPath(name) ? NormalFileName(name)
		                               : NormalizePathFromCurrent(AppendFileName(GetDir(), name));
		if(std::find(checked.begin(), checked.end(), path) != checked.end())
			continue;
		checked.Add(path);
		String q = PlainToQtf(path);
		// Names that cannot be files are refused whatever the mode: a device's, one with a
		// character names exclude, one in a folder (or on a drive) that does not exist.
		bool drives = filesystem->GetStyle() & FileSystemInfo::STYLE_DRIVES;
		if(drives && IsInvalidFileName(LastComponent(path))) {
			PromptExclamation(q + Tr(" is not a valid file name."));
			return;
		}
		String folder = GetFileFolder(path);
		if(!HasFolder(*filesystem, folder)) {
			PromptExclamation(PlainToQtf(folder) + Tr(" does not exist."));
			return;
		}
		OwnerArray<FileSystemInfo::FileInfo> info = filesystem->Find(path, 1);
		bool found = info.GetCount() > 0;
		if(found && info[0].isDirectory) {
			PromptExclamation(q + Tr(" is directory."));
			return;
		}
		if(!asking)
			continue;
		if(mode == SAVE_MODE && found) {
			if(!PromptOKCancel(q + Tr(" already exists.&Do you want to continue ?")))
				return;
		}
		if(mode == OPEN_MODE && !found) {
			if(nmissing++)
				missing += '&';
			missing += q;
		}
	}
	if(nmissing) {
		String text = missing;
		text += nmissing == 1 ? Tr(" does not exist.") : Tr("&do not exist.");
		text += Tr("&Do you want to continue ?");
		if(!PromptOKCancel(text))
			return;
	}
	EndModal(IDOK);
}

void FileSel::OnOk()
{
	if(mode == DIR_MODE) {
		if(netnode.IsEmpty())
			CheckNames();
		return;
	}
	if(list.HasFocus() || type.HasFocus()) {
		if(OpenItem())
			list.SetCursor(0);
		return;
	}
	if(list.IsSelection()) {
		// The names of the chosen files are in file already (the summary writes them): one
		// check covers them all, however many entries there are.
		for(int i = 0; i < list.GetCount(); i++)
			if(!list.Get(i).isdir) {
				CheckNames();
				break;
			}
		return;
	}
	if(!file.HasFocus())
		return;
	String s = file.GetText().ToString();
	int style = filesystem->GetStyle();
	if(s.StartsWith("\\\\")) {
		FindFile ff;
		if(ff.Search(AppendFileName(s, "*.*")))
			SetDir(DropFinalDot(s));
		return;
	}
	if(s == "." || s == "..") {
		DirUp();
		return;
	}
	if(s.Find('*') >= 0 || s.Find('?') >= 0) {
		file.PutValue(Value(String()));
		int k = -1;
		for(int i = 0; i < mask.GetCount(); i++)
			if(mask[i] == s) {
				k = i;
				break;
			}
		if(k >= 0)
			type.PutValue(k);
		else {
			type.AppendEntry(s, String(Tr("Custom file type (")) + s + ")");
			type.PutValue(s);
		}
		SearchLoad();
		return;
	}
	if(s.Find('\"') >= 0) {
		CheckNames();
		return;
	}
	if((style & FileSystemInfo::STYLE_DRIVES) && (s.GetLength() == 2 || s.GetLength() == 3) && s[1] == ':') {
		String d = s;
		int c = d[0];
		if(c >= 'a' && c <= 'z')
			d.SetAt(0, c - 'a' + 'A');
		if(d.GetLength() == 2)
			d += '\\';
		SetDir(d);
		return;
	}
	if(!IsFullPath(s))
		s = AppendFileName(DirValue(dir), s);
	int last = s.IsEmpty() ? 0 : s.Last();
	if((last == '/' || last == '\\') && ((style & FileSystemInfo::STYLE_DRIVES) || s != "/")) {
		s.Trim(s.GetLength() - 1);
		SetDir(NormalFileName(DropFinalDot(s)));
		return;
	}
	s = NormalFileName(s);            // "..\big\file" typed in C:\odd is C:\big\file
	if(style & FileSystemInfo::STYLE_DRIVES)
		s = DropNameEnd(s);           // "report.txt " and "sub." are what the system opens
	OwnerArray<FileSystemInfo::FileInfo> info = filesystem->Find(s, 1);
	if(info.GetCount()) {
		if(info[0].isDirectory) {
			SetDir(DropFinalDot(s));
			return;
		}
		SetDir(DropFinalDot(GetFileFolder(s)));
		file.PutValue(Value(GetFileNamePart(s)));
	}
	CheckNames();
}

void FileSel::UpdateOkLabel()
{
	if(mode == DIR_MODE) {
		ok.SetEnabled(!dir.FetchValue().IsNull());
		return;
	}
	bool cursor = list.IsCursor();
	ok.SetEnabled(cursor || file.GetLength() > 0);
	bool save = mode == SAVE_MODE && (!cursor || !list.Get(list.GetCursor()).isdir);
	ok.AssignLabel(save ? Tr("Save") : Tr("Open"));
}

void FileSel::NewDirectory()
{
	if(DirValue(dir).IsEmpty() && basedir.IsEmpty())
		return;
	String name;
	if(!ValueEntryPrompt(name, Tr("New directory"), Tr("Name")) || name.IsEmpty())
		return;
	String error;
	if(!filesystem->CreateFolder(FilePath(name), error)) {
		PromptExclamation(String(Tr("[A3* Creating directory failed !&&]")) + error);
		return;
	}
	SearchLoad();
	list.FindSetCursor(name);
}

void FileSel::Rename(const String& from, const String& to)
{
	if(from == to)
		return;
	if(MoveFileTo(FilePath(from), FilePath(to))) {
		SearchLoad();
		list.FindSetCursor(to);
	}
	else
		PromptExclamation(String(Tr("[A3* Renaming of file failed !&&]")) +
		                  GetSystemErrorText(GetLastError()));
}

void FileSel::SelectByMask(const char *title, bool select)
{
	String m;
	if(!ValueEntryPrompt(m, title, Tr("Mask")) || m.IsEmpty())
		return;
	for(int i = 0; i < list.GetCount(); i++) {
		const FileList::File& e = list.Get(i);
		if(!e.isdir && MatchAnyPattern(m, e.name))
			list.SelectOne(i, select);
	}
}

void FileSel::AddToSelection()
{
	SelectByMask(Tr("Add to selection"), true);
}

void FileSel::RemoveFromSelection()
{
	SelectByMask(Tr("Remove from selection"), false);
}

void FileSel::ToggleSelection()
{
	for(int i = 0; i < list.GetCount(); i++)
		if(!list.Get(i).isdir)
			list.SelectOne(i, !list.IsSelected(i));
}

bool FileSel::KeyInput(dword key, int count)
{
	switch(key) {
	case K_ENTER:
		if(mode == DIR_MODE && OpenItem())
			return true;
		break;
	case '*':
		toggle.ClickVisually();
		return true;
	case '+':
		plus.ClickVisually();
		return true;
	case '-':
		minus.ClickVisually();
		return true;
	case '.':
	case K_CTRL | K_UP:
		list.TakeFocus();
		dirup.ClickVisually();
		return true;
	case K_PAGEUP:
	case K_PAGEDOWN:
	case K_UP:
	case K_DOWN:
		list.TakeFocus();
		return list.KeyInput(key, count);
	case K_F1 + 4:
		Reload();
		return true;
	case K_F1 + 5:
		list.StartEdit();
		return true;
	case K_F1 + 6:
		mkdir.ClickVisually();
		return true;
	}
	// Typing anywhere else filters the list through the search field.
	if((key == K_BACKSPACE || (key < K_VIRTUAL && CharFilterToUpperAscii(key))) &&
	   search.KeyInput(key, count))
		return true;
	return TopWindow::KeyInput(key, count);
}

} // namespace Qel
