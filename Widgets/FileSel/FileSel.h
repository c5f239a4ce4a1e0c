// The file selector dialog: its generated layout, the displays of its lists, the listing of a
// folder into a file list, and FileSel itself, created once and run any number of times to
// open files, save under a name or pick a directory.
#pragma once

namespace Qel {

// The form of the dialog: labels, the directory and type lists, the panes, the name and
// search fields, the options and the two buttons, placed and appended in this order.
struct FileSelectorLayout__layid {};

template <class Base>
struct WithFileSelectorLayout : Base, FileSelectorLayout__layid {
	Label      dv___0;
	DropList   dir;
	Splitter   splitter;
	Label      filename;
	Label      filesize;
	Label      filetime;
	Label      file_lbl;
	EditString file;
	Label      type_lbl;
	DropList   type;
	EditString search;
	Label      sort_lbl;
	DropList   sortby;
	Option     hidden;
	Option     readonly;
	Option     hiddenfiles;
	Button     ok;
	Button     cancel;
};

void ApplyFileSelectorLayout(WithFileSelectorLayout<TopWindow>& w);

// The icon of a drive by its root style; empty for style 1 (not a root).
Image DriveStyleIcon(int style);
// The icon of an entry of the directory list: the network, a drive (its style byte after a
// NUL), or the folder itself.
Image DirEntryIcon(const Value& v);

// Entries of the directory list: icon, then the text up to its first NUL in bold.
class FolderDisplay : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

// Entries of the directory list below a base folder: the home picture and the text in bold.
class HomeDisplay : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};

// A row of the places pane; the value is the pair (icon, name).
class DisplayPlace : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
	Size GetStdSize(const Value& q) const override;
};

// Cuts the last component off dir and returns it ("C:\Windows" leaves "C:\", gives "Windows").
String SplitParentDir(String& dir, bool withinBase);

// Fills list with folder's entries that pass the patterns, the search text and the hidden
// rules; an empty folder lists the drives and the network. False when the folder gives no
// entries at all.
bool LoadFileList(FileList& list, const String& folder, const String& patterns, bool foldersOnly,
                  const FileIconHook *hook, const FileSystemInfo& fs, const String& search,
                  bool hidden, bool hiddenfiles, bool lazy);
bool MatchesSearch(const FileSystemInfo::FileInfo& f, const String& search);
bool IsLinkName(const String& name);

// "notes." gives "notes"; "a.b." is kept.
String DropFinalDot(const String& s);
// The path without the blanks and dots that end it, which Win32 drops ("a.txt. " opens
// a.txt); kept whole when its last component holds nothing else ("...").
String DropNameEnd(const String& path);
// Appends name to a blank-separated list, in double quotes when it holds a blank.
void   AppendQuotedName(String& list, const String& name);
// A full path with "." and ".." resolved and one '\' between components; any other path as
// it is.
String NormalFileName(const String& path);

class FileSel : public WithFileSelectorLayout<TopWindow> {
public:
	typedef void (*IconProvider)(const String& path, Image& image);

	FileSel();
	~FileSel() override;

	// Runs: true when closed with OK. A null title gives the mode's own caption.
	bool ExecuteOpen(const char *title = nullptr);
	bool ExecuteSaveAs(const char *title = nullptr);
	bool ExecuteSelectDir(const char *title = nullptr);
	enum { OPEN_MODE = 0, SAVE_MODE = 1, DIR_MODE = 2 };
	bool RunModal(int mode);
	FileSel& SetFile(const String& path);

	// The outcome.
	String GetFile(int i) const;
	String Get() const                           { return GetFile(0); }
	int    GetCount() const                      { return fn.GetCount(); }
	const Vector<String>& GetNames() const       { return fn; }
	bool   GetReadOnly() const                   { return readonly.Get() == 1; }
	String GetActiveType() const                 { return activetype; }

	// Setup by the owner.
	FileSel& ActiveDir(const String& d);
	FileSel& PreSelect(const String& path);
	FileSel& Multi(bool b = true)                { multi = b; return *this; }
	FileSel& Asking(bool b = true)               { asking = b; return *this; }
	FileSel& ReadOnlyOption(bool b = true)       { rdonly = b; return *this; }
	FileSel& AppModal(bool b = true)             { appmodal = b; return *this; }
	FileSel& DefaultExt(const char *ext)         { defext = ext; return *this; }
	FileSel& BaseDir(const char *d)              { basedir = d; SyncSplitter(); return *this; }
	FileSel& Filesystem(FileSystemInfo& fs)      { filesystem = &fs; return *this; }
	FileSel& SetExtra(Ctrl& c, int width)        { extra = &c; extrawidth = width; return *this; }
	FileSel& SetIconHook(const FileIconHook& h)  { iconhook = h; return *this; }
	FileSel& SetIconProvider(IconProvider p)     { iconprovider = p; return *this; }
	FileSel& Preview(Ctrl& ctrl);
	FileSel& Preview(const Display& d);

	// File types.
	FileSel& AddType(const String& name, const String& patterns);
	FileSel& AddTypes(const String& text);
	FileSel& AddAllFilesType();
	void     ClearTypes();
	void     ActiveType(int i);

	// Places.
	void AddPlace(const String& path, const Image& image, const String& name, const char *section, int row = -1);
	void AddPlaceNamed(const String& path, const String& name, const char *section, int row = -1);
	void AddPlaceTitled(const String& path, const char *section, int row = -1);
	void AddPlaceRaw(const String& path, const Image& image, const String& name, const char *section, int row);
	void AddPlaceSeparator();
	void ClearPlaces();
	void AddStandardPlaces();
	void AddSystemPlaces(int pos = -1);

	// The stored state (the ctrl's stream value).
	void SerializeState(Stream& s);

	void StreamValue(Stream& s) override         { SerializeState(s); }
	void WindowActivated() override;
	bool KeyInput(dword key, int count) override;

	static String SizeText(int64 n);

protected:
	// Panes and the timed callbacks.
	void   SyncSplitter();
	void   SyncSplitterPos();
	void   RestartTimer();
	void   StartLazyImages();
	void   LazyImagePoll();
	String LazyImagePath(int i) const;

	// Directories, the network and loading.
	void   PlaceChosen();
	void   LoadNetLevel();
	void   LoadNet();
	void   OpenNetNode();
	void   DirUp();
	void   LoadDirectory();
	void   SearchLoad();
	String GetDir() const;
	void   SetDir(const String& d);
	String FilePath(const String& name) const;
	String GetMask() const;
	void   Reload();
	void   ShowSummary();
	void   FillDirList();    // the entries of dir and its display, at the start of a run

	// The steps of a run.
	void   RefreshSystemPlaces();
	void   LayoutForFiles();
	void   LayoutForDirectory();
	void   PlaceExtra();
	void   PlaceToolButtons();
	void   SelectActiveType();

	// Names, the OK action and file operations.
	void   OnOk();
	bool   OpenItem();
	void   CheckNames();
	void   CheckDirNames();
	void   AddName(Vector<String>& names, String name);
	String ResolveLink(const String& name) const;
	String LinkedDirectory(const String& name) const;
	String LinkedFile(const String& name) const;
	void   UpdateOkLabel();
	void   NewDirectory();
	void   Rename(const String& oldName, const String& newName);
	void   SelectByMask(const char *title, bool select);
	void   AddToSelection();
	void   RemoveFromSelection();
	void   ToggleSelection();

	SizeGrip            sizegrip;
	Button              dirup, mkdir, plus, minus, toggle;
	Vector<String>      mask;          // patterns per entry of type
	Vector<String>      lru;           // recent directories, newest first, at most 8
	int32_t             lastsbpos = 0;
	FileSystemInfo     *filesystem = &DefaultFileSystemInfo();
	String              olddir;        // where to go back to when a load fails
	String              basedir;       // dir holds paths relative to this
	String              activetype;
	String              defext;
	String              preselect;
	Vector<String>      fn;            // the chosen names
	OwnerArray<NetNode> netstack;      // network levels entered, innermost last
	OwnerArray<NetNode> netnode;       // the nodes listed, in list order
	LazyExeFileIcons    lazyicons;
	DisplayCtrl         previewdisplay;
	Ctrl               *preview = nullptr;
	FileList            list;
	ArrayCtrl           places;
	int32_t             mode = 0;
	bool                asking = true;
	bool                multi = false;
	bool                rdonly = false;
	bool                fnpreset = false;
	bool                appmodal = true;
	bool                loaded = false;
	Ctrl               *extra = nullptr;
	int32_t             extrawidth = 0;
	TimerHandle         icontimer;
	FileIconHook        iconhook;
	IconProvider        iconprovider = nullptr;
};

} // namespace Qel
