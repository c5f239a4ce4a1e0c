// The shell's file icons as images: a program's icon against icoutils' extraction of the same
// program, the extension icons through the cache, and which files get their own icon.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// The largest difference of alpha over all pixels, and of colour over the opaque ones.
void Compare(const Image& got, const Image& want, int& alphaDiff, int& colourDiff)
{
	alphaDiff = colourDiff = 0;
	for(int y = 0; y < want.GetHeight(); y++)
		for(int x = 0; x < want.GetWidth(); x++) {
			RGBA g = got[y][x], w = want[y][x];
			alphaDiff = std::max(alphaDiff, abs(g.a - w.a));
			if(w.a == 255)
				colourDiff = std::max({ colourDiff, abs(g.r - w.r), abs(g.g - w.g), abs(g.b - w.b) });
		}
}

} // namespace

// The program's icon as the system loads it from the resources, in both sizes, against the
// images icoutils extracts from the same program.
TEST(FileIcons, IconsWithAlphaMatchIcoutilsExtraction)
{
	String exe = QelTest::WinePath(QEL_ICON_PROGRAM);
	// Wine's ExtractIconEx garbles the small one: both sizes are loaded from the resources.
	HMODULE program = LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE);
	ASSERT_TRUE(program);
	for(bool isLarge : { false, true }) {
		int n = isLarge ? 32 : 16;
		HICON icon = (HICON)LoadImageA(program, MAKEINTRESOURCEA(1), IMAGE_ICON, n, n, 0);
		ASSERT_TRUE(icon) << n;
		Image want = LoadImageFile(QelTest::WinePath(QEL_ICON_DIR) + (isLarge ? "\\reference-32.png" : "\\reference-16.png")).Unmultiplied();
		ASSERT_FALSE(want.IsEmpty()) << isLarge;
		Image got = IconToImage(icon);
		ASSERT_EQ(got.GetSize(), want.GetSize()) << isLarge;
		int alphaDiff, colourDiff;
		Compare(got.Unmultiplied(), want, alphaDiff, colourDiff);
		EXPECT_LE(alphaDiff, 2) << isLarge;
		EXPECT_LE(colourDiff, 2) << isLarge;
	}
	FreeLibrary(program);
}

// Programs and links get an icon of their own (Wine's shell answers every program with one
// picture, so the cache entries tell them apart): only where the extension is ".exe" to the
// letter, and not in the lazy pass's first showing, which takes the extension's icon.
TEST(FileIcons, ProgramsGetIconsOfTheirOwn)
{
	String exe = QelTest::WinePath(QEL_ICON_PROGRAM);
	String upper = QelTest::WinePath(QEL_ICON_DIR) + "\\ICONPROG.EXE";
	Image own = FileIconFor(exe, false, false, false);
	ASSERT_FALSE(own.IsEmpty());
	EXPECT_EQ(FileIconFor(exe, false, false, false).GetSerialId(), own.GetSerialId());
	EXPECT_NE(FileIconFor(upper, false, true, false).GetSerialId(), own.GetSerialId());
	EXPECT_NE(FileIconFor(exe, false, false, false, true).GetSerialId(), own.GetSerialId());
	EXPECT_EQ(FileIconFor(exe, false, false, false, true).GetSerialId(),
	          FileIconFor("C:\\other.exe", false, false, false, true).GetSerialId());
	EXPECT_EQ(FileIconFor(upper, false, false, false).GetSerialId(),
	          FileIconFor("C:\\OTHER.EXE", false, false, false).GetSerialId());
	EXPECT_EQ(NativePathSmallIconAuto(exe).GetSerialId(), own.GetSerialId());
}

TEST(FileIcons, ExtensionIconsComeOnceAndInTwoSizes)
{
	Image small = NativePathSmallIcon("C:\\nowhere\\a.txt");
	Image again = NativePathSmallIcon("D:\\elsewhere\\b.txt");   // no such files: by name
	Image large = NativePathLargeIcon("C:\\nowhere\\a.txt");
	EXPECT_EQ(small.GetSerialId(), again.GetSerialId());
	if(!small.IsEmpty()) {
		EXPECT_EQ(small.GetSize(), Size(16, 16));
		EXPECT_EQ(large.GetSize(), Size(32, 32));
	}
	EXPECT_TRUE(IconToImage(nullptr).IsEmpty());
	// A folder that exists is found as one.
	Image folder = NativePathSmallIconAuto(QelTest::WinePath(QEL_ICON_DIR));
	EXPECT_EQ(folder.GetSerialId(), NativePathSmallIcon(QelTest::WinePath(QEL_ICON_DIR), true).GetSerialId());
}

// The lazy pass: programs and links only, smallest first, each answer installed as the
// entry's icon; an answer without pixels and a path too long for the request keep the
// extension's icon.
TEST(FileIcons, LazyPassServesProgramsSmallestFirst)
{
	InitWindowSystem(GetModuleHandleA(nullptr));   // the timed calls run from its timer
	FileList list;
	Image ext = FileIconFor("x.exe", false, false, false, true);
	String longName = String(std::string(1100, 'a').c_str()) + ".exe";
	struct { const char *name; int64 length; bool dir; } entries[] = {
		{ "ICONPROG.EXE", 100, false }, { "readme.txt", 1, false }, { "missing.exe", 50, false },
		{ "tools.exe", 1, true }, { nullptr, 10, false }, { "shortcut.lnk", 70, false },
	};
	for(auto& e : entries)
		list.Add(e.name ? String(e.name) : longName, ext, StdFont(), StyleText(), e.dir, e.length);
	std::vector<std::string> served;
	FileIconHook hook = [&](bool folder, const String& name, Image&) {
		EXPECT_FALSE(folder);
		served.push_back(name.Begin());
	};
	LazyExeFileIcons lazy;
	lazy.Start(QelTest::WinePath(QEL_ICON_DIR), list, &hook);
	for(int i = 0; i < 500 && !lazy.IsDone(); i++) {
		ProcessEvents();
		WaitForEvents(10);
	}
	ASSERT_TRUE(lazy.IsDone());
	EXPECT_EQ(served, (std::vector<std::string>{ "missing.exe", "shortcut.lnk", "ICONPROG.EXE" }));
	// Its own icon arrived (under Wine the same picture as the extension's, so the images
	// are told apart by their identity).
	EXPECT_NE(list.Get(0).icon.GetSerialId(), ext.GetSerialId());
	EXPECT_FALSE(list.Get(0).icon.IsEmpty());
	EXPECT_EQ(list.Get(2).icon.GetSerialId(), ext.GetSerialId());   // no such file
	EXPECT_EQ(list.Get(4).icon.GetSerialId(), ext.GetSerialId());   // too long to ask for
	EXPECT_EQ(list.Get(1).icon.GetSerialId(), ext.GetSerialId());
}
