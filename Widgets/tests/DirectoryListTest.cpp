// The selector's folder list and its places: the entries of the drop-down list and how they
// are drawn, the drives as places, going up through folders, and the network levels walked
// over nodes made by the test (Wine has no network provider to enumerate).
#include "SelectorFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Builds a node as the network enumeration would give it. The usage follows from the path: a node
// with a path is connectable (1), one with an empty path is a container (2) that can only be
// entered.
NetNode Node(const char *name, const char *path, int displayType)
{
	NetNode n;
	n.name = name;
	n.path = path;
	n.remote = path;
	n.dwDisplayType = displayType;
	n.dwUsage = *path ? 1 : 2;
	n.FixPointers();
	return n;
}

// The names of the nodes, each followed by a blank.
std::string NodeNames(const OwnerArray<NetNode>& nodes)
{
	std::string s;
	for(const NetNode& n : nodes)
		s += std::string(n.name.Begin()) + " ";
	return s;
}

// A file system that reports the given roots.
struct RootsFileSystem : FileSystemInfo {
	// Root path and style number of each root, reported in this order.
	std::vector<std::pair<const char *, int>> roots;
	OwnerArray<FileInfo> Find(String mask, int count, bool unmounted) const override
	{
		// Only the empty mask, which asks for the roots, is answered here. Other masks go to the
		// real file system, so a folder of a FileTree can still be listed through this object.
		if(!mask.IsEmpty())
			return FileSystemInfo::Find(mask, count, unmounted);
		OwnerArray<FileInfo> r;
		for(auto& x : roots) {
			FileInfo& f = r.Add();
			f.fileName = x.first;
			f.rootStyle = (byte)x.second;
			f.isDirectory = true;
			// Only style 5 gets a description, so a test can tell a described root from one that
			// has to take the default text.
			if(x.second == 5)
				f.rootDescription = " Backup";
		}
		return r;
	}
};

} // namespace

TEST(SplitParentDir, CutsTheLastComponent)
{
	// With base false the path stands on its own, so cutting "C:\Windows" leaves the root "C:\"
	// with its backslash. With base true it is relative, and "C:\x" leaves plain "C:". An empty
	// parent means there is nothing further to cut.
	const struct { const char *dir; bool base; const char *parent, *name; } cases[] = {
		{ "C:\\Windows", false, "C:\\", "Windows" },
		{ "C:\\Windows\\System32\\", false, "C:\\Windows", "System32" },
		{ "C:\\", false, "", "C:" },
		{ "C:", false, "", "C:" },
		{ "\\\\server\\share", false, "\\\\server", "share" },
		{ "\\\\server", false, "", "\\\\server" },
		{ "/home/user/", false, "/home", "user" },
		{ "/home", false, "", "home" },
		{ "docs\\2026", true, "docs", "2026" },
		{ "docs", true, "", "docs" },
		{ "C:\\x", true, "C:", "x" },       // within a base the drive is no root
	};
	for(const auto& c : cases) {
		// The call shortens its argument to the parent and returns the name cut off, so each case
		// works on its own copy. "C:\Windows\System32\" returns "System32" and leaves
		// "C:\Windows"; the trailing separator does not count as an empty component.
		String d = c.dir;
		EXPECT_EQ(SplitParentDir(d, c.base), c.name) << c.dir;
		EXPECT_EQ(d, c.parent) << c.dir;
	}
}

TEST(FolderDisplay, IconsOfTheEntries)
{
	const std::pair<int, Image> styles[] = {
		{ 2, CtrlImg::Flash() }, { 3, CtrlImg::Hd() }, { 4, CtrlImg::Share() }, { 5, CtrlImg::CdRom() },
		{ 6, CtrlImg::Hd() }, { 7, CtrlImg::Share() }, { 8, CtrlImg::Computer() }, { 0, CtrlImg::Hd() },
	};
	// Serial ids tell whether two images are the same one, without comparing pixels.
	for(const auto& s : styles)
		EXPECT_EQ(DriveStyleIcon(s.first).GetSerialId(), s.second.GetSerialId()) << s.first;
	// A style without an icon of its own gives an empty image; for such a drive the entry falls
	// back to the plain folder icon, as "Q:\" with style 1 shows below.
	EXPECT_TRUE(DriveStyleIcon(1).IsEmpty());
	// A drive entry is the root, a NUL and one style byte. The NUL is appended by itself because a
	// C string literal would end there.
	auto drive = [](const char *root, int style) { String s = root; s.Cat('\0'); s.Cat((char)style); return s; };
	String network = "Network";
	network.Cat('\0');
	// Byte 0xFF after the NUL marks the network entry, in the place where a drive has its style.
	network.Cat('\xFF');
	EXPECT_EQ(DirEntryIcon(network).GetSerialId(), AdaptImageToUHD(CtrlImg::Network()).GetSerialId());
	EXPECT_EQ(DirEntryIcon(drive("E:\\", 5)).GetSerialId(), AdaptImageToUHD(CtrlImg::CdRom()).GetSerialId());
	EXPECT_EQ(DirEntryIcon(drive("Q:\\", 1)).GetSerialId(), AdaptImageToUHD(CtrlImg::Dir()).GetSerialId());
	EXPECT_EQ(DirEntryIcon(String()).GetSerialId(), AdaptImageToUHD(CtrlImg::Computer()).GetSerialId());
	EXPECT_FALSE(DirEntryIcon(GetHomeDirectory()).IsEmpty());  // the shell's folder icon
}

TEST(FolderDisplay, DrawsTheIconAndTheTextBeforeTheNul)
{
	String network = "Network";
	network.Cat('\0');
	network.Cat('\xFF');
	const Color paper(250, 240, 200), ink(0, 0, 160);
	FolderDisplay d;
	Image img = Painted(200, 24, [&](Draw& w) { d.Paint(w, Rect(0, 0, 200, 24), network, ink, paper, 0); });
	// The expected picture is drawn step by step: paper, icon centred in the 24 pixel height, then
	// bold text from the zoomed offset 20. It draws only "Network", so a NUL or style byte
	// reaching the text would change the pixels.
	Image want = Painted(200, 24, [&](Draw& w) {
		w.FillRect(0, 0, 200, 24, paper);
		Image icon = AdaptImageToUHD(CtrlImg::Network());
		w.DrawImage(0, (24 - icon.GetHeight()) / 2, icon);
		Font f = StdFont().Bold();
		w.DrawString(LayoutZoomX(20), (24 - f.GetAscent() - f.GetDescent()) / 2, "Network", f, ink);
	});
	EXPECT_EQ(PixelBytes(img), PixelBytes(want));
	// The top right corner lies beyond icon and text, so it shows that the paper fills the whole
	// width.
	EXPECT_EQ(At(img, 199, 0), paper);
}

TEST(FileSelDirList, EntriesOfTheFolderList)
{
	FileTree tree;
	Selector sel;
	// Three recent folders: one that exists, one that is missing and one that is relative. Only
	// the first may reach the list.
	sel.lru.Add(tree.Path());
	sel.lru.Add(tree("missing"));
	sel.lru.Add("relative\\dir");
	sel.FillDirList();
	std::vector<std::string> keys;
	for(int i = 0; i < sel.dir.EntryCount(); i++)
		keys.push_back(sel.dir.GetKey(i).ToString().Begin());
	// Home, desktop, at least one drive, the network and one recent folder make five.
	ASSERT_GE(keys.size(), 5u);
	EXPECT_EQ(keys[0], GetHomeDirectory().Begin());
	EXPECT_EQ(keys[1], GetDesktopFolder().Begin());
	// A key that is not found gives the size of the vector, so the assertion below must stop the
	// test before the index is used.
	int c = std::find(keys.begin(), keys.end(), "C:\\") - keys.begin();
	ASSERT_LT(c, (int)keys.size());
	String shown = sel.dir.GetEntryValue(c).ToString();
	// Three characters of "C:\", the NUL and the style byte make five. The style itself is left
	// unchecked, as it depends on the machine.
	EXPECT_EQ(shown.GetLength(), 5);
	EXPECT_EQ(shown.Mid(0, 4), String("C:\\") + '\0');
	int net = std::find(keys.begin(), keys.end(), "\\") - keys.begin();
	ASSERT_LT(net, (int)keys.size());
	// The cast matters where char is signed: there the byte would compare as -1, not 255.
	EXPECT_EQ((byte)sel.dir.GetEntryValue(net).ToString().Last(), 0xFF);
	EXPECT_EQ(keys.back(), tree.Path().Begin());         // of the recent folders only the one there
	EXPECT_EQ(std::count(keys.begin(), keys.end(), "relative\\dir"), 0);

	// Another file system: its roots without the floppies, and no network.
	RootsFileSystem fs;
	fs.roots = { { "A:\\", 2 }, { "B:\\", 2 }, { "D:\\", 3 }, { "E:\\", 5 } };
	Selector other;
	other.filesystem = &fs;
	other.FillDirList();
	std::string all;
	for(int i = 0; i < other.dir.EntryCount(); i++)
		all += std::string(other.dir.GetKey(i).ToString().Begin()) + "|";
	EXPECT_EQ(all, std::string(GetHomeDirectory().Begin()) + "|" + GetDesktopFolder().Begin() + "|D:\\|E:\\|");
}

TEST(FileSelPlaces, DrivesArePlacesAndAChosenPlaceLoads)
{
	RootsFileSystem fs;
	fs.roots = { { "A:\\", 2 }, { "C:\\", 3 }, { "E:\\", 5 }, { "F:\\", 4 } };
	Selector sel;
	sel.filesystem = &fs;
	// The row numbers used below count from an empty list.
	sel.ClearPlaces();
	sel.AddPlace("C:\\windows", Image(), "First", "PLACES:FOLDER");
	// With -1 the drives go behind the existing place: "First" is row 0, then C:, E: and F: are
	// rows 1 to 3. The style 2 root A: is left out.
	sel.AddSystemPlaces(-1);
	EXPECT_EQ(sel.Places("PLACES:SYSTEM"), "C:\\= Local Disk (C:) E:\\= Backup (E:) F:\\= Local Disk (F:) ");
	EXPECT_EQ(sel.places.GetStoredCell(2, 1).To<Image>().GetSerialId(), AdaptImageToUHD(CtrlImg::CdRom()).GetSerialId());
	// Three drives in front move "First" from row 0 to row 3.
	sel.AddSystemPlaces(0);                             // inserted in front
	EXPECT_EQ(sel.places.GetStoredCell(0, 0), Value("C:\\"));
	EXPECT_EQ(sel.places.GetStoredCell(3, 2), Value("First"));

	// Choosing a place loads it.
	FileTree tree;
	sel.AddPlace(tree.Path(), Image(), "Tree", "PLACES:TEST");
	sel.places.SetCursor(sel.places.FindRow(tree.Path()));
	// Setting the cursor only selects the row; this call acts on it.
	sel.PlaceChosen();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), tree.Path());
	EXPECT_GE(sel.list.Find("report.txt"), 0);
}

TEST(FileSelDirUp, UpThroughFoldersDrivesAndShares)
{
	FileTree tree;
	Selector sel;
	sel.SetDir(tree.Deepest());
	EXPECT_EQ(sel.Shown(), "bottom.txt ");
	// Going up from the deepest folder, the folder at level i shows its one child, level i + 1.
	// The loop ends in level 1, which shows "level 2"; the next step up shows "level 1" itself.
	for(int i = FileTree::DEPTH - 1; i >= 1; i--) {
		sel.DirUp();
		EXPECT_EQ(sel.Shown(), "level " + std::to_string(i + 1) + " ");
	}
	sel.DirUp();
	EXPECT_EQ(sel.Shown(), "level 1 ");
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), tree.Path());

	sel.SetDir("C:\\windows");
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "C:\\");
	// A drive root still has the list of drives above it, so the button stays enabled until that
	// list shows.
	EXPECT_TRUE(sel.dirup.IsEnabled());
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "");          // the drives
	EXPECT_GE(sel.list.Find("C:\\"), 0);
	EXPECT_FALSE(sel.dirup.IsEnabled());

	PromptRecorder prompts;
	// Only the field is set and nothing is loaded, so the share need not exist: going up works
	// from the text of the field.
	sel.dir.PutValue("\\\\server\\share");
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "");          // a bare server is not loaded
	EXPECT_TRUE(prompts.Texts().empty());
}

TEST(FileSelNetwork, LevelsOfNodesAndTheWayBack)
{
	FileTree tree;
	Selector sel;
	sel.netnode.Add(Node("Workgroup", "", RESOURCEDISPLAYTYPE_DOMAIN));
	sel.netnode.Add(Node("Server", "", RESOURCEDISPLAYTYPE_SERVER));
	sel.netnode.Add(Node("Public (tree)", tree.Path(), RESOURCEDISPLAYTYPE_SHARE));
	sel.netnode.Add(Node("Everything", "", RESOURCEDISPLAYTYPE_NETWORK));
	// Lists the nodes already in netnode, in their order, so a row of the list is also the index
	// of its node.
	sel.LoadNet();
	EXPECT_EQ(sel.Shown(), "Workgroup Server Public (tree) Everything ");
	const Image icons[] = { CtrlImg::Group(), CtrlImg::Computer(), CtrlImg::Share(), CtrlImg::Network() };
	for(int i = 0; i < 4; i++) {
		EXPECT_EQ(sel.list.Get(i).icon.GetSerialId(), icons[i].GetSerialId()) << i;
		EXPECT_FALSE(sel.list.Get(i).isdir);
	}
	EXPECT_EQ(sel.places.GetCursor(), sel.places.FindRow("\\"));

	// Entering a container keeps it on the stack and lists its children (none here).
	sel.list.SetCursor(1);
	sel.OpenNetNode();
	EXPECT_EQ(NodeNames(sel.netstack), "Server ");
	EXPECT_EQ(sel.list.GetCount(), sel.netnode.GetCount());

	// Leaving the level: what the list shows is what a click opens.
	sel.netnode.Clear();
	sel.netnode.Add(Node("Public (tree)", tree.Path(), RESOURCEDISPLAYTYPE_SHARE));
	sel.netnode.Add(Node("Inner", "", RESOURCEDISPLAYTYPE_SERVER));
	sel.LoadNet();
	sel.DirUp();
	EXPECT_EQ(sel.netstack.GetCount(), 0);
	// What the enumeration of the root finds depends on the system, so the list is compared with
	// the nodes held, not with fixed names.
	EXPECT_EQ(sel.Shown(), NodeNames(sel.netnode));

	// A share opens as a folder.
	sel.netnode.Clear();
	sel.netnode.Add(Node("Public (tree)", tree.Path(), RESOURCEDISPLAYTYPE_SHARE));
	sel.LoadNet();
	sel.list.SetCursor(0);
	sel.OpenNetNode();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), tree.Path());
	EXPECT_GE(sel.list.Find("report.txt"), 0);
	// Opening a share leaves the network, and no nodes may stay behind for a later click to hit.
	EXPECT_EQ(sel.netnode.GetCount(), 0);

	// Up from the network root shows the drives.
	sel.netnode.Add(Node("Server", "", RESOURCEDISPLAYTYPE_SERVER));
	sel.LoadNet();
	sel.DirUp();
	EXPECT_EQ(sel.netnode.GetCount(), 0);
	EXPECT_GE(sel.list.Find("C:\\"), 0);
}

TEST(FileSelNetwork, UpFromADeeperLevelShowsItsParent)
{
	Selector sel;
	// The stack runs from the outermost container to the one whose children show, so each step up
	// removes the last: first "Server", then "Workgroup".
	sel.netstack.Add(Node("Workgroup", "", RESOURCEDISPLAYTYPE_DOMAIN));
	sel.netstack.Add(Node("Server", "", RESOURCEDISPLAYTYPE_SERVER));
	sel.netnode.Add(Node("Share", "\\\\server\\share", RESOURCEDISPLAYTYPE_SHARE));
	sel.LoadNet();
	sel.DirUp();
	EXPECT_EQ(NodeNames(sel.netstack), "Workgroup ");
	EXPECT_EQ(sel.Shown(), NodeNames(sel.netnode));
	sel.DirUp();
	EXPECT_EQ(sel.netstack.GetCount(), 0);
	EXPECT_EQ(sel.Shown(), NodeNames(sel.netnode));
}

// Below a base folder the list holds paths relative to it and the top is as far up as it goes.
TEST(FileSelDirUp, BelowABaseFolderTheTopIsTheBase)
{
	FileTree tree;
	Selector sel;
	sel.BaseDir(tree.Path());
	sel.FillDirList();
	EXPECT_EQ(sel.dir.EntryCount(), 0);                      // no home, drives or network
	sel.SetDir("deep\\level 1");
	// The field holds the relative path, while GetDir joins it to the base.
	EXPECT_EQ(sel.GetDir(), tree("deep\\level 1"));
	EXPECT_EQ(sel.Shown(), "level 2 ");
	EXPECT_TRUE(sel.dirup.IsEnabled());
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "deep");
	sel.DirUp();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), "");
	EXPECT_EQ(sel.GetDir(), tree.Path());
	EXPECT_GE(sel.list.Find("report.txt"), 0);
	EXPECT_FALSE(sel.dirup.IsEnabled());

	// A base that cannot be read ends the run with cancel.
	PromptRecorder prompts;
	Selector gone;
	gone.BaseDir(tree("missing"));
	// A start value other than 2, so the result checked below must come from the failed load.
	gone.SetLoopResult(INT_MIN);
	// The empty folder is the base itself here, not the drives. Nothing lies above it to fall back
	// to, hence a single prompt.
	gone.SetDir("");
	EXPECT_EQ(prompts.Texts().size(), 1u);
	EXPECT_EQ(gone.GetLoopResult(), 2);
}
