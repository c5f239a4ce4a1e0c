// Filling the selector's list from the current directory (or with the drives), the file
// types and their patterns, and the summary labels below the list.
#include <Widgets/Widgets.h>

namespace Qel {

// Fills the list for the current folder and keeps the rest of the dialog in step with it. SetDir
// and SearchLoad lead to LoadDirectory, which takes the path from GetDir and the patterns from
// GetMask, has LoadFileList add the rows, then sets the buttons, sorts and lets ShowSummary write
// the labels. The value of dir is the shared state: empty means the drives, or the base folder if
// basedir is set, and a lone backslash means the network. olddir keeps the last folder that
// loaded, as the fallback.
bool MatchesSearch(const FileSystemInfo::FileInfo& f, const String& search)
{
	if(search.IsEmpty())
		return true;
	WString w = f.fileName.ToWString();
	WStringBuffer upper;
	// Only the name is raised to upper case, so search must come in upper case: "AB" finds "Abc",
	// "ab" does not.
	for(int i = 0; i < w.GetCount(); i++)
		upper.Cat((wchar)CharFilterToUpperAscii(w[i]));
	return WString(upper).Find(search.ToWString()) >= 0;
}

bool IsLinkName(const String& name)
{
	int n = name.GetLength();
	if(n <= 3)
		return false;
	// The length test above keeps e inside the string; bit 0x20 folds ASCII case, so "A.LNK"
	// passes.
	const char *e = name.Begin() + n - 4;
	return e[0] == '.' && (e[1] | 0x20) == 'l' && (e[2] | 0x20) == 'n' && (e[3] | 0x20) == 'k';
}

static bool IsHiddenEntry(const FileSystemInfo& fs, const FileSystemInfo::FileInfo& f)
{
	return (fs.GetStyle() & FileSystemInfo::STYLE_DRIVES) ? f.isHidden : f.fileName.StartsWith(".");
}

static String LocalDiskText(const String& description)
{
	return description.IsEmpty() ? String(" ") + TranslateText("Local Disk") : description;
}

bool LoadFileList(FileList& list, const String& dir, const String& patterns, bool dirs,
                  const FileIconHook *hook, const FileSystemInfo& fs, const String& search,
                  bool hidden, bool hiddenfiles, bool lazy)
{
	if(dir.IsEmpty()) {
		for(const FileSystemInfo::FileInfo& f : fs.Find(String(), 1000000))
			if(MatchesSearch(f, search))
				list.Add(f.fileName, DriveStyleIcon(f.rootStyle), StdFont().Bold(), StyleText(), true, -1,
				         Time(), StyleDisabled(), LocalDiskText(f.rootDescription), StdFont(), Value());
		list.Add(TranslateText("Network"), CtrlImg::Network(), StdFont().Bold(), StyleText(), true, -1,
		         Time(), StyleDisabled(), String());
		return true;
	}
	bool drives = fs.GetStyle() & FileSystemInfo::STYLE_DRIVES;
	OwnerArray<FileSystemInfo::FileInfo> entries = fs.Find(AppendFileName(dir, drives ? "*.*" : "*"), 1000000);
	// Tested before the filters: no entries at all is a failure, while a folder whose entries are
	// all filtered out loads as an empty list.
	if(entries.IsEmpty())
		return false;
	Color grey(128, 128, 128);
	for(const FileSystemInfo::FileInfo& f : entries) {
		bool hiddenItem = IsHiddenEntry(fs, f);
		bool folder = f.isDirectory;
		// hiddenfiles lets through hidden files only; a hidden folder needs hidden.
		if(!hidden && hiddenItem && !(f.isFile && hiddenfiles))
			continue;
		if(f.fileName == "." || f.fileName == "..")
			continue;
		// Links pass whatever the patterns say, since one may lead to a folder.
		if(!folder && !IsLinkName(f.fileName) && !MatchAnyPattern(patterns, f.fileName))
			continue;
		if(!MatchesSearch(f, search))
			continue;
		Image icon = FileIconFor(AppendFileName(dir, f.fileName), folder, false, false, lazy);
		if(icon.IsEmpty())
			icon = folder ? CtrlImg::Dir() : CtrlImg::File();
		// The hook may replace the icon, so it runs before the fading that marks hidden entries.
		if(hook && *hook)
			(*hook)(folder, f.fileName, icon);
		if(hiddenItem)
			icon = AdjustContrast(icon, 200);
		bool greyed = !folder && dirs;
		Color ink = greyed ? StyleDisabled() : hiddenItem ? BlendColors(StyleText(), grey, 200) : StyleText();
		Color extink = greyed ? StyleDisabled() : folder ? StyleText()
		             : hiddenItem ? BlendColors(StyleMark(), grey, 200) : StyleMark();
		list.Add(f.fileName, icon, StdFont().Bold(folder), ink, folder, folder ? -1 : f.length,
		         f.lastWriteTime, extink, String(), StdFont(), Value(), Color(), false, hiddenItem);
	}
	return true;
}

String FileSel::GetDir() const
{
	String d = dir.FetchValue().ToString();
	if(basedir.IsEmpty())
		return d;
	if(d.IsEmpty())
		return basedir;
	return AppendFileName(basedir, d);
}

String FileSel::FilePath(const String& name) const
{
	return AppendFileName(GetDir(), name);
}

String FileSel::GetMask() const
{
	Value v = type.FetchValue();
	if(v.IsNull())
		return "*";
	// A string value is itself the pattern, as for a mask typed by the user; a number is an index
	// into mask.
	if(v.IsString())
		return v.ToString();
	int i = v.GetInt();
	return i >= 0 && i < mask.GetCount() ? mask[i] : String("*");
}

void FileSel::LoadDirectory()
{
	loaded = true;
	list.EndEdit();
	list.Clear();
	String d = GetDir();
	if(d == "\\") {
		LoadNetLevel();   // a reload keeps the level that shows
		return;
	}
	if(!LoadFileList(list, d, GetMask(), mode == DIR_MODE, &iconhook, *filesystem, search.GetText().ToString(),
	                 hidden.Get(), hiddenfiles.Get(), true)) {
		// Read at once, before later calls can change the thread's error code.
		int error = GetLastError();
		// Keeps WindowActivated from reloading the unreadable folder when the message box closes
		// and the dialog is activated again.
		loaded = false;
		PromptExclamation(String(TranslateText("[A3* Unable to read the directory !]&&"))
		                  + PlainToQtf(dir.FetchValue().ToString()) + "&&"
		                  + PlainToQtf(GetSystemErrorText(error)));
		if(!basedir.IsEmpty() && dir.FetchValue().ToString().IsEmpty()) {
			EndModal(2);
			return;
		}
		// Clearing olddir bounds the recursion: if the old folder fails too, the next try has an
		// empty dir, which either lists the drives or, with basedir set, ends the dialog with 2
		// above.
		dir.PutValue(olddir);
		olddir = String();
		// The fallback load did everything below for the folder it shows.
		LoadDirectory();
		return;
	}
	places.DropCursor();
	if(!d.IsEmpty()) {
		int row = places.FindRow(d);
		if(row >= 0)
			places.SetCursor(row);
	}
	hiddenfiles.Enable(!hidden.Get());
	bool drives = filesystem->GetStyle() & FileSystemInfo::STYLE_DRIVES;
	if(!d.IsEmpty()) {
		for(Button *b : { &dirup, &mkdir, &plus, &minus, &toggle })
			b->Enable();
		list.Renaming(true);
	}
	else {
		if(drives) {
			for(Button *b : { &mkdir, &plus, &minus, &toggle })
				b->Disable();
			list.Renaming(false);
		}
		dir.PutValue(d);
		dirup.Disable();
	}
	if(((filesystem->GetStyle() & 2) && d == "/") || (!basedir.IsEmpty() && dir.FetchValue().ToString().IsEmpty()))
		dirup.Disable();
	olddir = dir.FetchValue().ToString();
	// The drive list keeps the order in which it was filled.
	if(!olddir.IsEmpty() || !basedir.IsEmpty())
		list.SortBy(sortby.FetchValue().GetInt());
	ShowSummary();
	lazyicons.Start(d, list, &iconhook);
	if(iconprovider)
		StartLazyImages();
}

void FileSel::SearchLoad()
{
	search.PutValue(Value());
	LoadDirectory();
}

void FileSel::SetDir(const String& d)
{
	// Both are emptied before d is read, so d must not refer to a string inside them.
	netstack.Clear();
	netnode.Clear();
	dir.PutValue(d);
	SearchLoad();
	ShowSummary();
}

void FileSel::Reload()
{
	// The cursor is restored by name because rows may have moved; the search text stays in force,
	// unlike in SearchLoad.
	String name = list.GetCurrentName();
	int p = list.GetSbPos();
	LoadDirectory();
	list.SetSbPos(p);
	list.FindSetCursor(name);
}

void FileSel::WindowActivated()
{
	if(loaded)
		Reload();
	TopWindow::WindowActivated();
}

FileSel& FileSel::AddType(const String& name, const String& patterns)
{
	// The key is the entry's number, which GetMask uses as an index into mask, so both must grow
	// together.
	type.AppendEntry(type.EntryCount(), name);
	mask.Add(patterns);
	if(type.FetchValue().IsNull())
		type.PutValue(type.GetKey(0));
	return *this;
}

FileSel& FileSel::AddTypes(const String& text)
{
	for(const String& line : SplitByChar(text, '\n')) {
		Vector<String> f = SplitByChar(line, '\t');
		// "Text", a tab and "*.txt" give a name and its patterns; a lone "*.txt" serves as both.
		// Lines with more fields are skipped.
		if(f.GetCount() == 2)
			AddType(f[0], f[1]);
		else if(f.GetCount() == 1)
			AddType(f[0], f[0]);
	}
	return *this;
}

FileSel& FileSel::AddAllFilesType()
{
	return AddType(TranslateText("All files"), "*.*");
}

void FileSel::ClearTypes()
{
	type.RemoveAllEntries();
	type.PutValue(Value());
	mask.Clear();
}

void FileSel::ActiveType(int i)
{
	activetype = String();
	if(i >= 0 && i < type.EntryCount())
		activetype = type.GetEntryValue(i).ToString();
}

String FileSel::SizeText(int64 n)
{
	// Dividing the remainder, 0 to 1023, by 103 gives a tenth from 0 to 9; 102 could give 10. For
	// 10000 bytes the whole is 9 and the remainder 784, so the text is "9.7 K".
	auto text = [](int64 whole, int64 tenth, const char *unit) {
		return FormatInt64(whole) + "." + FormatInt64(tenth) + unit;
	};
	if(n <= 9999)
		return FormatInt64(n) + " B  ";
	if(n <= 10239999)
		return text(n >> 10, (n & 1023) / 103, " K  ");
	if(n <= INT64_C(10239999999))
		return text(n >> 20, ((n >> 10) & 1023) / 103, " M  ");
	return text(n >> 30, ((n >> 20) & 1023) / 103, " G  ");
}

// "C:" or a root such as "C:\" (the drive list names its entries so).
static bool IsDriveName(const String& name)
{
	return name.GetLength() > 1 && name.GetLength() < 4 && name[1] == ':';
}

void FileSel::ShowSummary()
{
	bool selection = list.IsSelection();
	String names;
	for(int i = 0; i < list.GetCount(); i++) {
		const FileList::File& f = list.Get(i);
		// Without a selection the entry under the cursor counts, unless it is a folder.
		if(selection ? list.IsSelected(i) : i == list.GetCursor() && !f.isdir)
			AppendQuotedName(names, f.name);
	}
	if(mode == OPEN_MODE)
		file.PutValue(names);
	filename.SetText("");
	filesize.SetText("");
	filetime.SetText("");
	if(preview)
		preview->PutValue(Value());
	// With no cursor the labels sum up the selection, or the whole list if nothing is selected.
	if(!list.IsCursor()) {
		int drives = 0, folders = 0, files = 0;
		int64 total = 0;
		for(int i = 0; i < list.GetCount(); i++) {
			if(selection && !list.IsSelected(i))
				continue;
			const FileList::File& f = list.Get(i);
			if(f.isdir)
				(IsDriveName(f.name) ? drives : folders)++;
			else {
				files++;
				total += f.length;
			}
		}
		String text;
		if(drives)
			text = FormatInt64(drives) + TranslateText(" drive(s)");
		else {
			if(folders)
				text = FormatInt64(folders) + TranslateText(" folder(s)");
			if(files) {
				if(folders)
					text += ", ";
				text += FormatInt64(files) + TranslateText(" file(s)");
			}
		}
		filename.SetText("  " + text);
		filesize.SetText(SizeText(total));
	}
	else {
		String name = list.GetCurrentName();
		if(IsDriveName(name))
			filename.SetText(TranslateText("  Drive"));
		else {
			String path = FilePath(name);
			OwnerArray<FileSystemInfo::FileInfo> info = filesystem->Find(path, 1);
			if(info.GetCount()) {
				const FileSystemInfo::FileInfo& f = info[0];
				filename.SetText("  " + name);
				if(f.isDirectory)
					filesize.SetText(TranslateText("Directory  "));
				else {
					// Only a file replaces the name to save under, so a typed name survives moving
					// over folders.
					if(mode == SAVE_MODE)
						file.PutValue(name);
					filesize.SetText(SizeText(f.length));
					if(preview)
						preview->PutValue(path);
				}
				filetime.SetText("     " + TimeToText(f.lastWriteTime, true));
			}
		}
	}
	// Comes last because the button's state depends on the file field set above.
	UpdateOkLabel();
}

} // namespace Qel
