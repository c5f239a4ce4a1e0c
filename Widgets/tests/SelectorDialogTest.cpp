// The file selector as its owner builds it: the layout, the chosen names as full paths, the
// panes of the splitter and the preview, the places, the stored state in its old and new
// versions, and the images an owner's provider computes for the entries.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <string>
#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

// Re-exports members of FileSel as public so that the tests can read and drive them; it adds no
// state or behaviour of its own. SelectorFixtures.h has a Selector too, in QelTest, so including
// it here would make the unqualified name ambiguous.
struct Selector : FileSel {
	using FileSel::fn;
	using FileSel::list;
	using FileSel::places;
	using FileSel::lru;
	using FileSel::lastsbpos;
	using FileSel::activetype;
	using FileSel::iconprovider;
	using FileSel::netnode;
	using FileSel::sizegrip;
	using FileSel::dirup;
	using FileSel::mkdir;
	using FileSel::plus;
	using FileSel::minus;
	using FileSel::toggle;
	using FileSel::StartLazyImages;
	using FileSel::LazyImagePoll;
	using FileSel::SyncSplitter;
	using FileSel::SyncSplitterPos;
};

// Takes ints so that values such as 0xFF can be listed without casts; each is narrowed to one
// byte.
String Bytes(std::initializer_list<int> b)
{
	String r;
	for (int c : b)
		r.Cat(char(c));
	return r;
}

// The splitter's stored form (version 2) with the given positions and no zoomed pane.
String SplitterForm(std::initializer_list<int> positions)
{
	StringStream out;
	int version = 2;
	out.SerializeCount(version);
	dword n = dword(positions.size());
	out.SerializePackedCount(n);
	for (int p : positions)
		out.Put32(p);
	int zoom = -1;
	out.SerializeCount(zoom);
	return out.GetResult();
}

// The window is never opened. Its current and its normal rectangle are both set to r, so the
// placement written does not depend on which of the two is used. An empty r gives the empty
// placement that one of the old-version cases loads.
String PlacementForm(const Rect& r)
{
	TopWindow w;
	w.PlaceRect(r);
	w.SetNormalRect(r);
	StringStream out;
	w.StreamPlacement(out);
	return out.GetResult();
}

String ValueForm(const Value& v)
{
	StringStream out;
	Value x = v;
	x.Serialize(out);
	return out.GetResult();
}

// The primitives of the stored forms, written one by one.
struct Writer {
	StringStream out;

	// The chained calls write the fields in exactly the order they are read, so a stored form can
	// be spelled out from left to right. Count uses the variable-length form of the counts, Int32
	// writes a plain 32-bit value, and mixing them up shifts everything that follows.
	Writer& Count(int v)             { out.SerializeCount(v); return *this; }
	Writer& Text(String s)           { out.SerializeString(s); return *this; }
	// The number of texts goes first, so an empty list still writes a count of 0 and the reader
	// stays in step.
	Writer& Texts(std::initializer_list<const char *> v)
	{
		Count(int(v.size()));
		for (const char *s : v)
			Text(s);
		return *this;
	}
	Writer& Int32(int v)             { out.Put32(v); return *this; }
	// Splices in bytes that are already serialized, with no length in front. The length comes from
	// the string itself, so zero bytes inside the data are kept.
	Writer& Raw(const String& s)     { out.Put(s.Begin(), s.GetLength()); return *this; }
	String  Result()                 { return out.GetResult(); }
};

// Standard strings in a standard vector can be compared as a whole and printed by the test macros
// when they differ.
std::vector<std::string> Names(const Vector<String>& v)
{
	std::vector<std::string> r;
	for (const String& s : v)
		r.push_back(s.Begin());
	return r;
}

using Strings = std::vector<std::string>;

// SerializeState works in both directions and the stream decides which one. A bad state shows only
// as the stream's error flag, which is turned into the result here; false means that the data was
// refused.
bool Load(FileSel& fs, const String& data)
{
	StringStream in(data);
	fs.SerializeState(in);
	return !in.IsError();
}

String Store(FileSel& fs)
{
	StringStream out;
	fs.SerializeState(out);
	return out.GetResult();
}

// Column 0 of the places holds the path, column 2 the shown name and column 3 the section. The
// path must match exactly, so callers pass it in the normalized form in which it was stored. Gives
// the first matching row, or -1.
int RowOf(const ArrayCtrl& a, const char *path)
{
	for (int i = 0; i < a.RowCount(); i++)
		if (a.GetStoredCell(i, 0) == Value(String(path)))
			return i;
	return -1;
}

} // namespace

TEST(FileSelModel, ChosenNamesBecomeFullPaths)
{
	Selector fs;
	fs.ActiveDir("C:\\data");
	// One name for each way a path is made: a bare name is joined to the folder, a full path
	// stays, a link is looked at whatever the case of its extension, and a name that is nothing
	// but ".lnk" is treated as a bare name. Indexes 4 and -1 lie outside the four names and give
	// an empty path.
	fs.fn = {"a.txt", "D:\\other\\b.txt", "C:\\nowhere\\x.LNK", ".lnk"};
	struct Case { int i; const char *path; } cases[] = {
		{0, "C:\\data\\a.txt"},
		{1, "D:\\other\\b.txt"},
		{2, "C:\\nowhere\\x.LNK"},   // a link that cannot be resolved stays as it is
		{3, "C:\\data\\.lnk"},
		{4, ""},
		{-1, ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(fs.GetFile(c.i), String(c.path)) << c.i;
}

TEST(FileSelModel, PreSelectSplitsFolderAndName)
{
	Selector fs;
	fs.PreSelect("C:\\data\\report.txt");
	EXPECT_EQ(fs.dir.FetchValue(), Value(String("C:\\data")));
}

TEST(FileSelModel, PanesAndTheirPositions)
{
	Selector fs;
	// The counts below rely on the constructor having filled the places: two children are the
	// places and the list. With no rows the places pane is left out.
	ASSERT_GT(fs.places.RowCount(), 0) << "the standard places";
	fs.SyncSplitterPos();
	EXPECT_EQ(fs.splitter.ChildCount(), 2);
	// Split positions run up to 10000 for the full width, so 2000 is one fifth of it.
	EXPECT_EQ(fs.splitter.GetSplitPos(0), 2000);
	EXPECT_EQ(fs.splitter.GetSplitPos(1), 8000);

	fs.ClearPlaces();
	fs.SyncSplitterPos();
	EXPECT_EQ(fs.splitter.ChildCount(), 1);
	EXPECT_EQ(fs.splitter.GetSplitPos(0), 10000) << "the list alone takes the whole width";

	Selector withPreview;
	Ctrl pane;
	// Preview adds its pane and sets the positions itself; unlike above, no SyncSplitterPos call
	// is needed.
	withPreview.Preview(pane);
	EXPECT_EQ(withPreview.splitter.ChildCount(), 3);
	EXPECT_EQ(withPreview.splitter.GetSplitPos(0), 2000);
	EXPECT_EQ(withPreview.splitter.GetSplitPos(1), 6000);

	Selector based;
	based.BaseDir("C:\\base");
	EXPECT_EQ(based.splitter.ChildCount(), 1) << "no places below a base folder";
}

TEST(FileSelModel, OnlyTheFirstPreviewWidensTheWindow)
{
	Selector fs;
	Rect r = fs.PlacedRect();
	int cx = r.right - r.left, cy = r.bottom - r.top;
	Ctrl a, b;
	fs.Preview(a);
	// The height stays and the width grows by two thirds in integer arithmetic: a width of 652
	// becomes 652 * 5 / 3 = 1086. Were the second preview to widen the window again, it would
	// reach 1810.
	EXPECT_EQ(fs.PlacedRect(), Rect(0, 0, cx * 5 / 3, cy));
	fs.Preview(b);
	EXPECT_EQ(fs.PlacedRect(), Rect(0, 0, cx * 5 / 3, cy));
	EXPECT_EQ(fs.splitter.ChildCount(), 3) << "the second preview replaces the first";
	EXPECT_TRUE(b.GetParent() == &fs.splitter);
	EXPECT_FALSE(a.GetParent() == &fs.splitter);
}

TEST(FileSelModel, SizeAndFixedParts)
{
	Selector fs;
	Size sz = LayoutZoomSize(652, 408);
	EXPECT_EQ(fs.PlacedRect(), Rect(0, 0, sz.cx, sz.cy));
	EXPECT_EQ(fs.GetLayoutId(), String("FileSelectorLayout"));
	EXPECT_EQ(fs.FirstChild(), (Ctrl *)&fs.sizegrip);
	// The tool buttons and the controls whose actions reload come last, in this order.
	Ctrl *last[] = {&fs.dirup, &fs.sortby, &fs.hidden, &fs.hiddenfiles, &fs.mkdir, &fs.plus, &fs.minus, &fs.toggle};
	int n = fs.ChildCount();
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(fs.ChildAt(n - 8 + i), last[i]) << i;
	EXPECT_EQ(fs.dirup.GetTip(), String("Dir up (Ctrl+Up)"));
	EXPECT_FALSE(fs.mkdir.WantsFocus());
	EXPECT_FALSE(fs.readonly.IsVisible());
	ASSERT_EQ(fs.sortby.EntryCount(), 8);
	// The key is not the entry's index: it combines a small number with bit 15, so entry 5 has 1 +
	// 32768 = 32769. The same packed value is what gets stored in the state.
	EXPECT_EQ(fs.sortby.GetKey(5), Value(1 | (1 << 15)));
	EXPECT_EQ(fs.sortby.FetchValue(), Value(0));
	EXPECT_EQ(fs.dir.GetList().GetDropLines(), 24);
}

TEST(FileSelState, StoredAndLoadedBack)
{
	Selector a;
	a.ActiveDir("C:\\data");
	a.lru = {"C:\\one", "C:\\two"};
	a.activetype = "Text files";
	a.lastsbpos = 77;
	a.list.SetColumns(4);
	a.sortby.PutValue(2 | (1 << 15));
	// The default positions must be in place before the bar is moved; calling this afterwards
	// could put the 3000 back to its default.
	a.SyncSplitterPos();
	a.splitter.SetSplitPos(3000, 0);
	a.hidden.Set(1);
	a.hiddenfiles.Set(1);
	a.fn = {"chosen.txt"};
	String data = Store(a);
	ASSERT_FALSE(data.IsEmpty());
	// The shift by one leaves byte 0 for the count -1, which is why a lone zero byte counts as "no
	// version" in the damaged cases below.
	EXPECT_EQ(byte(data[0]), 11) << "version 10, stored plus one";

	Selector b;
	// The target starts with values that differ from the stored ones, so each check below shows
	// whether a field was loaded, cleared or left alone. The empty names list in the data must not
	// wipe the names already here.
	b.fn = {"kept.txt"};
	b.netnode.Add().name = "SERVER";
	b.PlaceRect(Rect(0, 0, 300, 200));
	ASSERT_TRUE(Load(b, data));
	EXPECT_EQ(b.netnode.GetCount(), 0) << "loading leaves the network levels";
	EXPECT_EQ(b.PlacedRect().GetSize(), a.PlacedRect().GetSize()) << "a window never opened stores its size";
	EXPECT_EQ(b.dir.FetchValue(), Value(String("C:\\data")));
	EXPECT_EQ(Names(b.lru), Names(a.lru));
	EXPECT_EQ(b.activetype, String("Text files"));
	EXPECT_EQ(b.lastsbpos, 77);
	EXPECT_EQ(b.list.GetColumns(), 4);
	EXPECT_EQ(b.sortby.FetchValue(), Value(2 | (1 << 15)));
	EXPECT_EQ(b.splitter.GetSplitPos(0), 3000);
	EXPECT_EQ(b.splitter.GetSplitPos(1), 8000);
	EXPECT_EQ(b.hidden.Get(), 1);
	EXPECT_EQ(b.hiddenfiles.Get(), 1);
	ASSERT_EQ(b.fn.GetCount(), 1);
	EXPECT_EQ(b.fn[0], String("kept.txt")) << "the names field is written empty";
}

TEST(FileSelState, OldVersionsLoad)
{
	String placement = PlacementForm(Rect(10, 20, 700, 500));

	// Version 0: a retired count, the folder and one name, nothing more.
	Selector v0;
	// Version 0 has a single text where later versions have a counted list of names. The 5 is the
	// retired count, which is read and ignored.
	ASSERT_TRUE(Load(v0, Writer().Count(0).Count(5).Text("C:\\old").Text("one.txt").Result()));
	EXPECT_EQ(v0.dir.FetchValue(), Value(String("C:\\old")));
	ASSERT_EQ(v0.fn.GetCount(), 1);
	EXPECT_EQ(v0.fn[0], String("one.txt"));

	// Version 3: the names, placement, columns and scroll position; the rest stays.
	Selector v3;
	// Recent folders, sort order and the option are not part of version 3. They are set beforehand
	// so that a load that reset them would be noticed.
	v3.lru = {"C:\\mine"};
	v3.sortby.PutValue(3);
	v3.SyncSplitterPos();
	v3.hidden.Set(1);
	ASSERT_TRUE(Load(v3, Writer().Count(3).Count(0).Text("C:\\three").Texts({"a.txt", "b c.txt"})
	                             .Raw(placement).Count(0).Count(2).Int32(41).Result()));
	EXPECT_EQ(v3.dir.FetchValue(), Value(String("C:\\three")));
	ASSERT_EQ(v3.fn.GetCount(), 2);
	EXPECT_EQ(v3.fn[1], String("b c.txt"));
	// The stored rectangle (10, 20, 700, 500) gives 700 - 10 = 690 by 500 - 20 = 480.
	EXPECT_EQ(v3.PlacedRect().GetSize(), Size(690, 480)) << "fitted into the work area";
	EXPECT_EQ(v3.list.GetColumns(), 2);
	EXPECT_EQ(v3.lastsbpos, 41);
	EXPECT_EQ(Names(v3.lru), Strings{"C:\\mine"});
	EXPECT_EQ(v3.sortby.FetchValue(), Value(3));
	EXPECT_EQ(v3.splitter.GetSplitPos(0), 2000);
	EXPECT_EQ(v3.hidden.Get(), 1);

	// Version 7: its splitter field is read and dropped; "Show hidden files" came later.
	Selector v7;
	v7.fn = {"kept"};
	v7.SyncSplitterPos();
	v7.hiddenfiles.Set(1);
	// The value for the hidden option comes after the splitter field, so it arrives as 1 only if
	// exactly the splitter's bytes were consumed. The positions 1234 and 5678 must not show up
	// afterwards.
	ASSERT_TRUE(Load(v7, Writer().Count(7).Count(0).Text("C:\\seven").Texts({}).Raw(placement)
	                             .Count(0).Count(3).Int32(5).Texts({"C:\\x", "C:\\y"})
	                             .Raw(ValueForm(1 | (1 << 15))).Raw(SplitterForm({1234, 5678}))
	                             .Raw(ValueForm(1)).Result()));
	EXPECT_EQ(Names(v7.fn), Strings{"kept"});
	EXPECT_EQ(Names(v7.lru), (Strings{"C:\\x", "C:\\y"}));
	EXPECT_EQ(v7.sortby.FetchValue(), Value(1 | (1 << 15)));
	EXPECT_EQ(v7.splitter.GetSplitPos(0), 2000);
	EXPECT_EQ(v7.splitter.GetSplitPos(1), 8000);
	EXPECT_EQ(v7.hidden.Get(), 1);
	EXPECT_EQ(v7.hiddenfiles.Get(), 1);

	// An empty placement, as a window never opened used to store it, keeps the size.
	Selector empty;
	empty.PlaceRect(Rect(0, 0, 300, 200));
	ASSERT_TRUE(Load(empty, Writer().Count(3).Count(0).Text("C:\\e").Texts({}).Raw(PlacementForm(Rect()))
	                                .Count(0).Count(2).Int32(0).Result()));
	EXPECT_EQ(empty.PlacedRect().GetSize(), Size(300, 200));

	// A later version is read as the latest one.
	Selector a;
	a.activetype = "Future";
	String data = Store(a);
	// Only the version byte is replaced: 0x0c is 12, which means version 11, while the rest keeps
	// the layout of version 10.
	data = String("\x0c") + data.Mid(1);
	Selector b;
	ASSERT_TRUE(Load(b, data));
	EXPECT_EQ(b.activetype, String("Future"));
}

TEST(FileSelState, DamagedStateIsALoadError)
{
	Selector a;
	a.ActiveDir("C:\\data");
	a.lru = {"C:\\one"};
	a.activetype = "Text";
	a.SyncSplitterPos();
	String data = Store(a);
	// Tries every proper prefix, from nothing up to one byte short of the whole; the full length
	// is left out because it loads. This holds only while the last field is required, so a field
	// that may be missing at the end of the state would break it. A fresh selector each time keeps
	// one failed load from affecting the next.
	for (int n = 0; n < data.GetLength(); n++) {
		Selector b;
		EXPECT_FALSE(Load(b, data.Mid(0, n))) << "cut after " << n << " bytes";
	}
	struct Case { const char *what; String data; } cases[] = {
		{"no version", Bytes({0})},
		{"a text longer than the stream", Bytes({11, 255, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})},
		{"a negative count of recent folders", Writer().Count(4).Count(0).Text("").Texts({})
		                                              .Raw(PlacementForm(Rect(0, 0, 400, 300)))
		                                              .Count(0).Count(1).Int32(0).Count(-1).Result()},
	};
	for (const Case& c : cases) {
		Selector b;
		// The recent folders must survive a failed load, even when the damage is in their own
		// count, as in the last case.
		b.lru = {"C:\\kept"};
		EXPECT_FALSE(Load(b, c.data)) << c.what;
		EXPECT_EQ(Names(b.lru), Strings{"C:\\kept"}) << c.what;
	}
}

TEST(FileSelPlaces, RowsAndSections)
{
	Selector fs;
	int network = RowOf(fs.places, "\\");
	ASSERT_EQ(network, fs.places.RowCount() - 1) << "the network comes last";
	EXPECT_EQ(fs.places.GetStoredCell(network, 2), Value(String("Network")));
	EXPECT_EQ(fs.places.GetStoredCell(network, 3), Value(String("PLACES:NETWORK")));
	int home = RowOf(fs.places, NormalizePathFromCurrent(GetHomeDirectory()));
	ASSERT_EQ(home, 0);
	EXPECT_EQ(fs.places.GetStoredCell(home, 2), Value(String("Home")));
	EXPECT_EQ(fs.places.GetStoredCell(home, 3), Value(String("PLACES:FOLDER")));
	// Folders, then the drives, then the network, each section after a separator.
	String order;
	for (int i = 0; i < fs.places.RowCount(); i++) {
		String section = fs.places.GetStoredCell(i, 3).ToString();
		// Rows outside the three known sections, such as separators, become a dash, and runs of
		// the same letter are collapsed. Three folders, a separator, two drives, a separator and
		// the network would read "fff-ss-n" and give "f-s-n", so the result does not depend on how
		// many folders and drives there are.
		char c = section == "PLACES:FOLDER" ? 'f' : section == "PLACES:SYSTEM" ? 's' : section == "PLACES:NETWORK" ? 'n' : '-';
		if (order.IsEmpty() || order[order.GetLength() - 1] != c)
			order.Cat(c);
	}
	EXPECT_EQ(order, String("f-s-n"));

	fs.ClearPlaces();
	EXPECT_EQ(fs.places.RowCount(), 0);
	// A place without a path is ignored: no row appears, and the splitter keeps the list alone.
	fs.AddPlaceNamed("", "Nothing", "PLACES:FOLDER");
	EXPECT_EQ(fs.places.RowCount(), 0);
	EXPECT_EQ(fs.splitter.ChildCount(), 1);

	fs.AddPlaceNamed("C:\\first", "First", "PLACES:FOLDER");
	EXPECT_EQ(fs.splitter.ChildCount(), 2) << "the pane shows from the first row on";
	fs.AddPlaceNamed("relative", "Relative", "PLACES:FOLDER");
	EXPECT_EQ(fs.places.GetStoredCell(1, 0), Value(NormalizePathFromCurrent("relative")));
	// The last argument is the row to insert at. The shown name is taken from the path without its
	// folder and extension, here "report".
	fs.AddPlaceTitled("C:\\some\\report.txt", "PLACES:FOLDER", 0);
	EXPECT_EQ(fs.places.GetStoredCell(0, 2), Value(String("report")));
	EXPECT_EQ(RowOf(fs.places, "C:\\first"), 1) << "moved down by the insertion";

	// A row past the end appends, just as -1 does below.
	fs.AddPlaceRaw("C:\\past", Image(), "Past the end", "PLACES:FOLDER", 99);
	EXPECT_EQ(RowOf(fs.places, "C:\\past"), fs.places.RowCount() - 1);
	EXPECT_EQ(fs.places.GetStoredCell(fs.places.RowCount() - 1, 2), Value(String("Past the end")));

	Image big = PictureOf(30, 30, [](int, int) { return Color(255, 0, 0); });
	fs.AddPlaceRaw("C:\\big", big, "Big", "PLACES:FOLDER", -1);
	// The row is as tall as the taller of icon and text plus 4, here 30 + 4 = 34. Without an icon
	// the font's height alone decides.
	EXPECT_EQ(fs.places.GetRowHeight(fs.places.RowCount() - 1), 34);
	Font f = StdFont();
	fs.AddPlaceRaw("C:\\bare", Image(), "Bare", "PLACES:FOLDER", -1);
	EXPECT_EQ(fs.places.GetRowHeight(fs.places.RowCount() - 1), std::max(4, f.GetAscent() + f.GetDescent() + 4));
}

TEST(FileSelPlaces, DisplaysPaintIconAndName)
{
	Image icon = PictureOf(10, 6, [](int, int) { return Color(255, 0, 0); });
	ValueArray pair;
	pair.Add(icon);
	pair.Add(String("Place"));
	DisplayPlace d;
	Font f = StdFont();
	Size sz = d.GetStdSize(pair);
	EXPECT_EQ(sz.cx, 10 + 2 + MeasureString("Place", f).cx);
	EXPECT_EQ(sz.cy, std::max(6, f.GetAscent() + f.GetDescent()));
	// The icon is 6 high in a rectangle of 30, so it starts at (30 - 6) / 2 = 12: row 12 is red
	// and row 11 is still paper. The name may start at x = 10 + 2 = 12, where the count of inked
	// pixels begins.
	Image shot = Painted(100, 30, [&](Draw& w) { d.Paint(w, Rect(0, 0, 100, 30), pair, Color(0, 0, 0), Color(255, 255, 255), 0); });
	EXPECT_EQ(At(shot, 0, 12), Color(255, 0, 0)) << "the icon at the left edge, centred";
	EXPECT_EQ(At(shot, 0, 11), Color(255, 255, 255));
	int inked = 0;
	for (int x = 12; x < 100; x++)
		for (int y = 0; y < 30; y++)
			inked += At(shot, x, y) != Color(255, 255, 255);
	EXPECT_GT(inked, 10) << "the name right of the icon";
}

namespace {

// Gives an image larger than the list's icons, one smaller, and for other names none at all, which
// it signals by leaving img untouched.
void HalfSizeProvider(const String& path, Image& img)
{
	int n = path.EndsWith("big.txt") ? 48 : path.EndsWith("small.txt") ? 8 : 0;
	if (n)
		img = PictureOf(n, n, [](int, int) { return Color(0, 128, 0); });
}

} // namespace

TEST(FileSelImages, ProviderImagesAreFittedAndInstalled)
{
	InitWindowSystem(GetModuleHandleA(nullptr));   // the timed calls run from its timer
	Selector fs;
	fs.ActiveDir("C:\\images");
	fs.list.Add("big.txt");
	fs.list.Add("small.txt");
	fs.list.Add("none.txt");
	Vector<String> hooked;
	fs.SetIconHook([&](bool, const String& name, Image&) { hooked.Add(name); });
	fs.iconprovider = HalfSizeProvider;
	fs.StartLazyImages();
	// The 48-pixel image has to shrink to this side, while the 8-pixel one is not enlarged.
	int s = IsUHDMode() ? 32 : 16;
	// Two calls of the hook are the full number to wait for, since "none.txt" gets no image and so
	// no call.
	bool done = WaitFor([&] { return fs.list.Get(1).icon.GetWidth() == 8 && hooked.GetCount() == 2; });
	ASSERT_TRUE(done) << fs.list.Get(0).icon.GetWidth() << " " << fs.list.Get(1).icon.GetWidth() << " " << hooked.GetCount();
	EXPECT_EQ(fs.list.Get(0).icon.GetSize(), Size(s, s));
	EXPECT_EQ(At(fs.list.Get(0).icon, 1, 1), Color(0, 128, 0));
	EXPECT_EQ(fs.list.Get(1).icon.GetSize(), Size(8, 8));
	EXPECT_TRUE(fs.list.Get(2).icon.IsEmpty()) << "no image keeps the icon";
	EXPECT_EQ(Names(hooked), (Strings{"big.txt", "small.txt"}));
}

// The screenshot stays in the folder of the skins' screenshots to be looked at.
TEST(FileSelScreen, ConstructedDialog)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	PeerFolder folder("file-selector");
	folder.Shell("xdotool mousemove 0 0");
	Selector fs;
	fs.ActiveDir("C:\\data");
	for (const char *name : {"letters", "notes.txt", "photo.png", "report.doc", "setup.exe"})
		fs.list.Add(name, CtrlImg::File(), StdFont(), StyleText(), name[0] == 'l');
	fs.filename.SetText("  notes.txt");
	fs.SetCaption("Open");
	fs.OpenUnowned();
	// The picture is cut from the root window, so the dialog has to be painted on the screen
	// before the import runs.
	PumpFor(300);
	Rect r = fs.ScreenRect();
	ASSERT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage dialog.png && mkdir -p %s && cp dialog.png %s/file-selector.png",
	                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, QEL_SKIN_SCREENS, QEL_SKIN_SCREENS)), 0);
	Image shot = LoadImageFile(folder("dialog.png"));
	ASSERT_EQ(shot.GetSize(), r.GetSize());
	// The list's paper shows below its last entry, the face colour right of the buttons.
	Rect list = fs.list.ScreenRect();
	// The picture starts at the dialog's corner, so screen coordinates are reduced by r.left and
	// r.top. The point lies 10 pixels inside the list's lower left corner, below the five entries.
	Point inList(list.left - r.left + 10, list.bottom - r.top - 10);
	EXPECT_EQ(At(shot, inList.x, inList.y), Color(255, 255, 255));
	EXPECT_NE(At(shot, inList.x, inList.y), At(shot, 2, r.GetSize().cy - 30));
	fs.CloseWindow();
}

namespace {

std::atomic<bool> redAsked;

void SlowRedProvider(const String&, Image& img)
{
	// The flag is set before the pause, so a test that sees it knows that the request is running
	// and that its answer is still about 100 ms away.
	redAsked = true;
	Sleep(100);
	img = PictureOf(4, 4, [](int, int) { return Color(255, 0, 0); });
}

void BlueProvider(const String&, Image& img)
{
	img = PictureOf(4, 4, [](int, int) { return Color(0, 0, 255); });
}

} // namespace

TEST(FileSelImages, AnswerOfAnotherProviderIsDropped)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	Selector fs;
	fs.ActiveDir("C:\\images");
	for (const char *name : {"a.txt", "b.txt", "c.txt"})
		fs.list.Add(name);
	// The flag is global and may still be set from an earlier run in the same process.
	redAsked = false;
	fs.iconprovider = SlowRedProvider;
	fs.StartLazyImages();
	fs.LazyImagePoll();   // asks, then gives way while the answer is still being made
	// Waits up to 200 * 5 ms = 1 s for the slow provider to start. A plain Sleep dispatches no
	// messages, so no timed call can take in the answer on this thread before the provider is
	// changed.
	for (int i = 0; i < 200 && !redAsked; i++)
		Sleep(5);
	ASSERT_TRUE(redAsked);
	fs.iconprovider = BlueProvider;
	// The change happens while the red image is still being made. If that late answer were
	// installed and kept, its entry would never turn blue and the wait below would run out.
	fs.StartLazyImages();
	auto blue = [&](int i) { const Image& m = fs.list.Get(i).icon; return !m.IsEmpty() && At(m, 0, 0) == Color(0, 0, 255); };
	ASSERT_TRUE(WaitFor([&] { return blue(0) && blue(1) && blue(2); }));
}

TEST(FileSelPlaces, HomeDisplayShowsPictureAndBoldText)
{
	HomeDisplay d;
	Image home = CtrlImg::Home();
	Image shot = Painted(200, 24, [&](Draw& w) {
		d.Paint(w, Rect(0, 0, 200, 24), String("sub\\folder"), Color(0, 0, 0), Color(255, 255, 0), 0);
	});
	// Right of the picture: the text in bold, centred by the font's height, 20 units in.
	auto text = [&](Font f) {
		// The expected picture is drawn independently, with the same paper and text position, so
		// that it can be compared pixel by pixel with what the display painted.
		return Painted(200, 24, [&](Draw& w) {
			w.FillRect(0, 0, 200, 24, Color(255, 255, 0));
			w.DrawString(LayoutZoomX(20), (24 - f.GetAscent() - f.GetDescent()) / 2, "sub\\folder", f, Color(0, 0, 0));
		});
	};
	auto same = [&](const Image& a, const Image& b) {
		// The comparison starts right of the home picture, which the expected picture does not
		// contain.
		for (int x = home.GetWidth(); x < 200; x++)
			for (int y = 0; y < 24; y++)
				if (At(a, x, y) != At(b, x, y))
					return false;
		return true;
	};
	EXPECT_TRUE(same(shot, text(StdFont().Bold())));
	// The regular font must not match; this shows that the comparison really tells the two weights
	// apart.
	EXPECT_FALSE(same(shot, text(StdFont())));
	EXPECT_EQ(At(shot, 199, 0), Color(255, 255, 0)) << "the paper fills the rectangle";
}
