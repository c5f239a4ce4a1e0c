// Listing a folder into a file list: a tree made in the Wine prefix's drive, the hidden-item
// rules, patterns, links and the search text; the drive list; the selector's file types, its
// sort keys, the summary labels, and the fallback when a folder cannot be read.
#include "SelectorFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct LoadCase {
	const char *patterns;
	const char *search;
	bool dirs, hidden, hiddenfiles;
};

std::string Load(const FileTree& tree, const LoadCase& c, FileList& list)
{
	list.Clear();
	EXPECT_TRUE(LoadFileList(list, tree.Path(), c.patterns, c.dirs, nullptr, DefaultFileSystemInfo(),
	                         c.search, c.hidden, c.hiddenfiles, false));
	list.SortBy(0);
	return Names(list);
}

// A file system without drives whose entries are given, as another platform would list them.
struct SyntheticFileSystem : FileSystemInfo {
	struct Entry { const char *name; bool folder, hidden; };
	std::vector<Entry> entries;

	int GetStyle() const override { return 2; }
	OwnerArray<FileInfo> Find(String mask, int, bool) const override
	{
		OwnerArray<FileInfo> r;
		for(const Entry& e : entries) {
			FileInfo& f = r.Add();
			f.fileName = e.name;
			f.isDirectory = e.folder;
			f.isFolder = e.folder && strcmp(e.name, ".") && strcmp(e.name, "..");
			f.isFile = !e.folder;
			f.isHidden = e.hidden;
			f.length = 10;
		}
		return r;
	}
};

} // namespace

TEST(LoadFileList, FiltersTheTreeByPatternsSearchAndHiddenRules)
{
	FileTree tree;
	ASSERT_TRUE(tree.hiddenMade);
	std::string uni = std::string(FileTree::UNICODE_NAME) + " ";
	const struct {
		LoadCase load;
		std::string names;   // sorted by name, folders first
	} cases[] = {
		// Folders are never filtered by patterns, links always listed.
		{ { "*.txt", "", false, false, false }, "deep My Documents report.txt shortcut.lnk " + uni },
		{ { "*", "", false, false, false }, "deep My Documents notes.md Rep.doc report.txt shortcut.lnk " + uni },
		{ { "*.doc *.md", "", false, false, false }, "deep My Documents notes.md Rep.doc shortcut.lnk " },
		// Hidden files but never hidden folders; hidden items bring both.
		{ { "*.txt", "", false, false, true }, "deep My Documents report.txt secret.txt shortcut.lnk " + uni },
		{ { "*.txt", "", false, true, false }, "deep HiddenDir My Documents report.txt secret.txt shortcut.lnk " + uni },
		{ { "*.txt", "", false, true, true }, "deep HiddenDir My Documents report.txt secret.txt shortcut.lnk " + uni },
		// The search text is compared with the upper-cased name; the field upper-cases
		// what is typed, so it holds upper-case letters only.
		{ { "*", "REP", false, false, false }, "Rep.doc report.txt " },
		{ { "*", "UNI C", false, false, false }, uni },   // "Ünï c" as the field upper-cases it
		{ { "*", "rep", false, false, false }, "" },
	};
	FileList list;
	for(const auto& c : cases)
		EXPECT_EQ(Load(tree, c.load, list), c.names) << c.load.patterns << " " << c.load.search << " "
		                                             << c.load.hidden << c.load.hiddenfiles;
}

TEST(LoadFileList, EntriesCarryInksFontsLengthsAndIcons)
{
	FileTree tree;
	FileList list;
	ASSERT_TRUE(LoadFileList(list, tree.Path(), "*", false, nullptr, DefaultFileSystemInfo(), "", true, false, false));
	auto entry = [&](const char *name) -> const FileList::File& {
		int i = list.Find(name);
		EXPECT_GE(i, 0) << name;
		return list.Get(std::max(i, 0));
	};
	const FileList::File& folder = entry("My Documents");
	EXPECT_TRUE(folder.isdir);
	EXPECT_TRUE(folder.font.IsBold());
	EXPECT_EQ(folder.length, -1);
	EXPECT_EQ(folder.ink, StyleText());
	EXPECT_EQ(folder.extink, StyleText());
	EXPECT_FALSE(folder.icon.IsEmpty());
	const FileList::File& report = entry("report.txt");
	EXPECT_FALSE(report.isdir);
	EXPECT_FALSE(report.font.IsBold());
	EXPECT_EQ(report.length, 1023);
	EXPECT_EQ(report.ink, StyleText());
	EXPECT_EQ(report.extink, StyleMark());
	EXPECT_FALSE(report.time.IsNull());
	EXPECT_FALSE(report.hiddenitem);
	const FileList::File& secret = entry("secret.txt");
	EXPECT_TRUE(secret.hiddenitem);
	EXPECT_EQ(secret.ink, BlendColors(StyleText(), Color(128, 128, 128), 200));
	EXPECT_EQ(secret.extink, BlendColors(StyleMark(), Color(128, 128, 128), 200));

	// Selecting a directory: the files are listed greyed; the hook may swap an icon.
	list.Clear();
	Image mark = CtrlImg::Home();
	FileIconHook hook = [&](bool isdir, const String& name, Image& img) { if(name == "notes.md") img = mark; };
	ASSERT_TRUE(LoadFileList(list, tree.Path(), "*", true, &hook, DefaultFileSystemInfo(), "", false, false, false));
	EXPECT_EQ(entry("notes.md").ink, StyleDisabled());
	EXPECT_EQ(entry("notes.md").extink, StyleDisabled());
	EXPECT_EQ(entry("notes.md").icon.GetSerialId(), mark.GetSerialId());
	EXPECT_EQ(entry("deep").ink, StyleText());
}

TEST(LoadFileList, AFolderWithoutEntriesIsUnreadableAndTheEmptyFolderListsTheDrives)
{
	FileTree tree;
	FileList list;
	EXPECT_FALSE(LoadFileList(list, tree("missing"), "*", false, nullptr, DefaultFileSystemInfo(), "", false, false, false));
	EXPECT_EQ(list.GetCount(), 0);

	ASSERT_TRUE(LoadFileList(list, "", "*", false, nullptr, DefaultFileSystemInfo(), "", false, false, false));
	ASSERT_GE(list.GetCount(), 2);
	int c = list.Find("C:\\");
	ASSERT_GE(c, 0);
	EXPECT_TRUE(list.Get(c).isdir);
	EXPECT_EQ(list.Get(c).extink, StyleDisabled());
	EXPECT_FALSE(list.Get(c).desc.IsEmpty());
	const FileList::File& net = list.Get(list.GetCount() - 1);
	EXPECT_EQ(net.name, "Network");
	EXPECT_EQ(net.icon.GetSerialId(), CtrlImg::Network().GetSerialId());
	list.Clear();
	LoadFileList(list, "", "*", false, nullptr, DefaultFileSystemInfo(), "Z", false, false, false);
	EXPECT_EQ(Names(list), "Z:\\ Network ");   // the search applies to the drives, not to "Network"
}

TEST(LoadFileList, WithoutDrivesADotNameIsWhatHides)
{
	SyntheticFileSystem fs;
	fs.entries = { { ".", true, false }, { "..", true, false }, { ".config", true, false },
	               { "plain", true, true }, { ".bashrc", false, false }, { "data.txt", false, false } };
	for(bool hidden : { false, true })
		for(bool hiddenfiles : { false, true }) {
			FileList list;
			ASSERT_TRUE(LoadFileList(list, "/home", "*", false, nullptr, fs, "", hidden, hiddenfiles, false));
			std::string want = hidden ? ".config plain .bashrc data.txt " : hiddenfiles ? "plain .bashrc data.txt "
			                                                                            : "plain data.txt ";
			EXPECT_EQ(Names(list), want) << hidden << hiddenfiles;
		}
}

TEST(FileSelSizeText, TenthsOfEachUnit)
{
	const std::pair<int64, const char *> cases[] = {
		{ 0, "0 B  " }, { 1023, "1023 B  " }, { 9999, "9999 B  " }, { 10000, "9.7 K  " },
		{ 10239999, "9999.9 K  " }, { 10240000, "9.7 M  " }, { INT64_C(10239999999), "9765.6 M  " },
		{ INT64_C(10240000000), "9.5 G  " }, { INT64_C(5) << 40, "5120.0 G  " },
	};
	for(const auto& c : cases)
		EXPECT_EQ(FileSel::SizeText(c.first), c.second) << c.first;
}

TEST(FileSelTypes, TypesMasksAndTheCustomPattern)
{
	Selector sel;
	EXPECT_EQ(sel.GetMask(), "*");                       // no type
	sel.AddTypes("Text files\t*.txt\n\nImages\t*.png *.jpg\nREADME\nbad\tline\there\n");
	sel.AddAllFilesType();
	ASSERT_EQ(sel.type.EntryCount(), 4);
	EXPECT_EQ(sel.type.FetchValue(), Value(0));          // the first type becomes active
	EXPECT_EQ(sel.type.GetEntryValue(2), Value("README"));
	EXPECT_EQ(sel.mask[2], "README");
	EXPECT_EQ(sel.type.GetEntryValue(3), Value("All files"));
	EXPECT_EQ(sel.GetMask(), "*.txt");
	sel.type.PutValue(1);
	EXPECT_EQ(sel.GetMask(), "*.png *.jpg");
	sel.type.PutValue(3);
	EXPECT_EQ(sel.GetMask(), "*.*");
	sel.type.PutValue("*.t?t");                          // a custom type is its own pattern
	EXPECT_EQ(sel.GetMask(), "*.t?t");
	sel.ActiveType(1);
	EXPECT_EQ(sel.activetype, "Images");
	sel.ActiveType(9);
	EXPECT_EQ(sel.activetype, "");
	sel.ClearTypes();
	EXPECT_EQ(sel.type.EntryCount(), 0);
	EXPECT_TRUE(sel.type.FetchValue().IsNull());
	EXPECT_EQ(sel.GetMask(), "*");
}

TEST(FileSelLoad, TypesSortKeysAndTheSummaryLine)
{
	FileTree tree;
	Selector sel;
	sel.AddType("Text", "*.txt");
	sel.AddType("Wild", "?e*.*");
	sel.AddAllFilesType();
	sel.SetDir(tree.Path());
	std::string uni = std::string(FileTree::UNICODE_NAME) + " ";
	EXPECT_TRUE(sel.loaded);
	EXPECT_EQ(sel.Shown(), "deep My Documents report.txt shortcut.lnk " + uni);
	sel.type.PutValue(1);
	sel.SearchLoad();
	EXPECT_EQ(sel.Shown(), "deep My Documents Rep.doc report.txt shortcut.lnk ");
	sel.type.PutValue(2);
	sel.SearchLoad();
	EXPECT_EQ(sel.Shown(), "deep My Documents notes.md Rep.doc report.txt shortcut.lnk " + uni);
	// No cursor: the counts of the list and the total of the files.
	EXPECT_EQ(sel.Summary(), "  2 folder(s), 5 file(s)|" + std::string(FileSel::SizeText(1023 + 10000 + 5 + 3 + sel.list.Get(sel.list.Find("shortcut.lnk")).length).Begin()) + "|");

	// Sort keys: name, extension, last change, size; bit 15 descending. Folders stay first.
	struct { int key; const char *order; } sorts[] = {
		{ 0x8000, "My Documents deep " },
		{ 3, nullptr },
		{ 0x8003, nullptr },
	};
	sel.sortby.PutValue(sorts[0].key);
	sel.LoadDirectory();
	EXPECT_EQ(sel.Shown().substr(0, 18), sorts[0].order);
	sel.sortby.PutValue(3);
	sel.LoadDirectory();
	std::vector<int64> sizes;
	for(int i = 2; i < sel.list.GetCount(); i++)
		sizes.push_back(sel.list.Get(i).length);
	EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
	sel.sortby.PutValue(0x8003);
	sel.LoadDirectory();
	sizes.clear();
	for(int i = 2; i < sel.list.GetCount(); i++)
		sizes.push_back(sel.list.Get(i).length);
	EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
	EXPECT_EQ(sel.list.Get(2).name, "Rep.doc");

	// The cursor on a file: its name, size and time, and in open mode the name goes to file.
	sel.list.SetCursor(sel.list.Find("report.txt"));
	sel.ShowSummary();
	std::string s = sel.Summary();
	EXPECT_EQ(s.substr(0, s.rfind('|') + 6), "  report.txt|1023 B  |     ");
	EXPECT_EQ(s.size(), std::string("  report.txt|1023 B  |     ").size() + TimeToText(CurrentTime(), true).GetLength());
	EXPECT_EQ(sel.file.GetText().ToString(), "report.txt");
	sel.list.SetCursor(sel.list.Find("My Documents"));
	sel.ShowSummary();
	EXPECT_EQ(sel.Summary().substr(0, 27), "  My Documents|Directory  |");
	EXPECT_EQ(sel.file.GetText().ToString(), "");
	// A selection of files (folders take none here): the names in list order, quoted where
	// they hold a blank, and the counts of the selection.
	sel.list.SetMultiSelect();
	sel.list.SelectOne(sel.list.Find("My Documents"), true);
	sel.list.SelectOne(sel.list.Find(FileTree::UNICODE_NAME), true);
	sel.list.SelectOne(sel.list.Find("notes.md"), true);
	sel.list.KillCursor();
	sel.ShowSummary();
	EXPECT_EQ(sel.file.GetText().ToString(), "notes.md \"" + String(FileTree::UNICODE_NAME) + "\"");
	EXPECT_EQ(sel.Summary(), "  2 file(s)|8 B  |");
	sel.list.ClearSelection();

	// The drives: a count of drives only.
	sel.SetDir("");
	sel.list.KillCursor();
	sel.ShowSummary();
	int drives = sel.list.GetCount() - 1;
	EXPECT_EQ(sel.Summary(), "  " + std::string(IntToString(drives).Begin()) + " drive(s)|0 B  |");
	sel.list.SetCursor(0);
	sel.ShowSummary();
	EXPECT_EQ(sel.Summary(), "  Drive||");
}

TEST(FileSelLoad, ADotFolderFollowsItsHiddenAttributeAndTheOptionsReload)
{
	FileTree tree;
	CreateFolder(tree(".dotted"));
	bool hidden = GetFileAttributesW(ToWide(tree(".dotted")).Begin()) & FILE_ATTRIBUTE_HIDDEN;
	Selector sel;
	sel.SetDir(tree.Path());
	EXPECT_EQ(sel.list.Find(".dotted") >= 0, !hidden);   // with drives only the attribute counts
	EXPECT_TRUE(sel.hiddenfiles.IsEnabled());
	sel.hidden.Set(1);
	sel.LoadDirectory();
	EXPECT_GE(sel.list.Find(".dotted"), 0);
	EXPECT_GE(sel.list.Find("HiddenDir"), 0);
	EXPECT_FALSE(sel.hiddenfiles.IsEnabled());         // hidden items include hidden files
}

// A folder that cannot be read warns and loads the folder before it; what follows the load
// (the places cursor, the tool buttons) is for the folder that shows.
TEST(FileSelLoad, AnUnreadableFolderFallsBackAndTheFallbackDecidesTheState)
{
	FileTree tree;
	Selector sel;
	PromptRecorder prompts;
	sel.AddPlace(tree.Path(), Image(), "Tree", "PLACES:TEST");
	sel.SetDir(tree.Path());
	ASSERT_EQ(sel.olddir, tree.Path());
	sel.dir.PutValue(tree("missing"));
	sel.LoadDirectory();
	ASSERT_EQ(prompts.Texts().size(), 1u);
	EXPECT_NE(prompts.Texts()[0].find("Unable to read the directory"), std::string::npos);
	EXPECT_NE(prompts.Texts()[0].find("missing"), std::string::npos);
	EXPECT_EQ(sel.dir.FetchValue().ToString(), tree.Path());
	EXPECT_EQ(sel.olddir, tree.Path());
	EXPECT_TRUE(sel.loaded);
	EXPECT_GE(sel.list.Find("report.txt"), 0);
	int row = sel.places.FindRow(tree.Path());
	ASSERT_GE(row, 0);
	EXPECT_EQ(sel.places.GetCursor(), row);              // the folder shown, not the one that failed

	// With nothing to go back to, the drives show, and the buttons are those of the drives.
	sel.olddir = String();
	sel.dir.PutValue(tree("missing"));
	sel.LoadDirectory();
	EXPECT_EQ(prompts.Texts().size(), 2u);
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "");
	EXPECT_GE(sel.list.Find("C:\\"), 0);
	EXPECT_FALSE(sel.dirup.IsEnabled());
	EXPECT_FALSE(sel.mkdir.IsEnabled());
	EXPECT_EQ(sel.places.GetCursor(), -1);
}

// A folder removed while it is shown: the next reload warns and lists the drives.
TEST(FileSelLoad, AFolderThatVanishesFallsBackToTheDrivesOnReload)
{
	FileTree tree;
	Selector sel;
	PromptRecorder prompts;
	String gone = tree("My Documents");
	sel.SetDir(gone);
	EXPECT_GE(sel.list.Find("inner.txt"), 0);
	DeleteFileW(ToWide(AppendFileName(gone, "inner.txt")).Begin());
	RemoveDirectoryW(ToWide(gone).Begin());
	sel.Reload();
	EXPECT_EQ(prompts.Texts().size(), 2u);   // the folder, then the same folder as the one before
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "");
	EXPECT_GE(sel.list.Find("C:\\"), 0);
}
