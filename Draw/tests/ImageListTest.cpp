// Image lists: blocks made by Python's zlib, the block cache, dark and UHD variants with their
// fallbacks, replacement and reset, the registry, "list:image" lookups and DrawImg.
#include "DrawFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// The pixel i of an entry made with seed, as imlblock.py writes it (r, g, b, a).
RGBA BlockPixel(int seed, int i)
{
	return RGBA{(byte)(seed + 7 * i), (byte)(seed + 5 * i), (byte)(seed + 3 * i), (byte)(11 * seed + i)};
}

// A block from the peer; kept alive for the lists, which do not copy their data.
String MakeBlock(int cut, const char *entries)
{
	static int n;
	PeerFolder tmp("imlblock");
	String file = FormatOne("b%d.bin", n++);
	String cmd =
	    String("/usr/bin/python3 " QEL_DRAW_PEERS "/imlblock.py ") + file + " " + FormatOne("%d", cut) + " " + entries;
	EXPECT_EQ(tmp.Shell(cmd), 0);
	return LoadFile(tmp(file.Begin()));
}

const byte *Data(const String& s) { return (const byte *)s.Begin(); }

// Dark theme and UHD mode switched for one test, and back.
struct ModeScope {
	ModeScope(bool dark, bool uhd)
	{
		// One skin cycle, as the window core brackets it.
		ResetRegisteredSkinValues();
		ClearDarkTheme();
		if(dark)
			SetStylePaper(Color(20, 20, 20));
		SetSkinChanged();
		RecomputeRegisteredSkinValues();
		SetUHDMode(uhd);
	}
	~ModeScope()
	{
		ResetRegisteredSkinValues();
		ClearDarkTheme();
		SetSkinChanged();
		RecomputeRegisteredSkinValues();
		SetUHDMode(false);
	}
};

} // namespace

TEST(ImageList, BlockFormat)
{
	// Resolution codes 0..3, flags, spots, an empty image, then one cut short.
	String block = MakeBlock(
	    9,
	    "1,0,2,2,1,0,1,1,3 4,1,3,1,2,0,0,0,9 24,2,1,1,0,0,0,0,5 0,3,0,0,7,7,7,7,1 0,0,2,3,0,0,0,0,2 0,0,2,2,0,0,0,0,4");
	Vector<ImageList::Raw> r = ImageList::UnpackBlock(Data(block), block.GetLength());
	ASSERT_EQ(r.GetCount(), 5);
	EXPECT_EQ(r[0].flags, 1);
	EXPECT_EQ(r[0].image.GetResolution(), 0);
	EXPECT_EQ(r[0].image.GetHotSpot(), Point(1, 0));
	EXPECT_EQ(r[0].image.Get2ndSpot(), Point(1, 1));
	EXPECT_EQ(r[0].image[1][1], BlockPixel(3, 3)); // not premultiplied here
	EXPECT_EQ(r[1].flags, 4);
	EXPECT_EQ(r[1].image.GetResolution(), 1);
	EXPECT_EQ(r[1].image[0][2], BlockPixel(9, 2));
	EXPECT_EQ(r[2].flags, 24);
	EXPECT_EQ(r[2].image.GetResolution(), -1);
	EXPECT_TRUE(r[3].image.IsEmpty());
	EXPECT_EQ(r[4].image[2][1], BlockPixel(2, 5));
	EXPECT_EQ(r[4].image.GetDots(), Size(0, 0));
	EXPECT_TRUE(ImageList::UnpackString(String()).IsEmpty());
	EXPECT_TRUE(ImageList::UnpackBlock(Data(block), 10).IsEmpty()); // not a whole stream
}

TEST(ImageList, RawAccessOverBlocks)
{
	static const char *names[] = {"a", "b", "c", "d"};
	String b1 = MakeBlock(0, "0,0,1,1,0,0,0,0,1 0,0,1,1,0,0,0,0,2");
	String b2 = MakeBlock(0, "0,0,1,1,0,0,0,0,3");
	ImageList list;
	list.Init(names, 4);
	EXPECT_TRUE(list.GetRawEntry(0, 0).image.IsEmpty()); // no blocks yet
	list.AddData(Data(b1), b1.GetLength(), 2);
	// The second block declares two images and holds one.
	list.AddData(Data(b2), b2.GetLength(), 2);
	EXPECT_EQ(list.GetRawEntry(0, 2).image[0][0].a, 255 & (11 * 3));
	EXPECT_EQ(list.GetRawEntry(0, 0).image[0][0].a, 11);
	EXPECT_TRUE(list.GetRawEntry(0, 3).image.IsEmpty());
	EXPECT_TRUE(list.GetRawEntry(0, 4).image.IsEmpty());
	EXPECT_TRUE(list.GetRawEntry(0, -1).image.IsEmpty());
	EXPECT_TRUE(list.GetRawEntry(7, 0).image.IsEmpty());
	// The premultiply switch is on after Init: colours at most their alpha.
	RGBA p = list.GetRawByName(0, "b").image[0][0];
	EXPECT_TRUE(p.r <= p.a && p.g <= p.a && p.b <= p.a);
	EXPECT_EQ(p.a, 22);
	EXPECT_TRUE(list.GetRawByName(0, "zz").image.IsEmpty());

	EXPECT_TRUE(list.GetImage(-1).IsEmpty());
	EXPECT_TRUE(list.GetImage(4).IsEmpty());
	list.SetImage(99, SolidImage(Size(1, 1), Color(1, 2, 3)));
	EXPECT_TRUE(list.GetImage(3).IsEmpty()); // found nowhere: empty, and not looked up again
}

TEST(ImageList, BuiltOnceReplacedUntilReset)
{
	static const char *names[] = {"one"};
	String b = MakeBlock(0, "0,0,2,1,0,0,0,0,8");
	ImageList list;
	list.Init(names, 1);
	list.AddData(Data(b), b.GetLength(), 1);
	list.SetPremultiply(false);
	Image a = list.GetImage(0);
	EXPECT_EQ(list.GetImage(0).GetSerialId(), a.GetSerialId());
	Image red = SolidImage(Size(3, 3), Color(255, 0, 0));
	list.SetImage(0, red);
	EXPECT_EQ(list.GetImage(0).GetSerialId(), red.GetSerialId());
	list.Reset();
	EXPECT_EQ(Pixels(list.GetImage(0)), Pixels(a));
	EXPECT_EQ(list.GetCount(), 1);
}

TEST(ImageList, DarkAndUhdVariants)
{
	static const char *names[] = {"x", "x__DARK", "y", "y__UHD", "z", "fixed", "w", "w__UHD__DARK", "v"};
	String b = MakeBlock(0, "0,0,2,2,0,0,0,0,10 16,0,2,2,0,0,0,0,20 0,0,2,2,0,0,0,0,30 8,1,4,4,0,0,0,0,40 "
	                        "0,0,2,2,0,0,0,0,50 2,0,2,2,0,0,0,0,60 0,0,2,2,0,0,0,0,70 24,1,4,4,0,0,0,0,80 "
	                        "0,0,2,2,0,0,0,0,90");
	// Set 1 (dark) holds its own "v" under its own name index.
	String dark = MakeBlock(0, "0,0,2,2,0,0,0,0,99");
	static ImageList list; // registered lists stay registered
	list.Init(names, 9);
	list.AddData(Data(b), b.GetLength(), 9);
	list.AddData(Data(dark), dark.GetLength(), 1, 1);
	list.AddVariantName(0, "v");
	list.SetPremultiply(false);
	RegisterImageList("TestVariantsImg", list);
	auto raw = [&](const char *n) { return list.GetRawByName(0, n).image; };
	{
		ModeScope dark(true, false);
		ASSERT_TRUE(IsDarkTheme());
		EXPECT_EQ(Pixels(list.GetImage(0)), Pixels(raw("x__DARK")));
		EXPECT_EQ(Pixels(list.GetImage(4)), Pixels(DarkThemeImage(raw("z"))));
		EXPECT_EQ(Pixels(list.GetImage(5)), Pixels(raw("fixed"))); // flag 2: fixed colours
		EXPECT_EQ(Pixels(list.GetImage(8)), Pixels(list.GetRawEntry(1, 0).image));
	}
	// Leaving the dark theme reset the lists: the plain image again.
	EXPECT_EQ(Pixels(list.GetImage(0)), Pixels(raw("x")));
	{
		ModeScope uhd(false, true);
		Image y = list.GetImage(2);
		EXPECT_EQ(Pixels(y), Pixels(raw("y__UHD")));
		EXPECT_EQ(y.GetResolution(), 1);
		Image z = list.GetImage(4);
		EXPECT_EQ(z.GetSize(), Size(4, 4));
		EXPECT_EQ(Pixels(z), Pixels(Upscale2x(raw("z"))));
		EXPECT_EQ(z.GetResolution(), 1);
		list.SetFlags(IML_IMAGE_FLAG_FIXED_SIZE);
		list.Reset();
		EXPECT_EQ(list.GetImage(4).GetSize(), Size(2, 2)); // the list's flags: no upscale
		EXPECT_EQ(list.GetImage(4).GetResolution(), 1);
		list.SetFlags(0);
	}
	{
		ModeScope both(true, true);
		EXPECT_EQ(Pixels(list.GetImage(6)), Pixels(raw("w__UHD__DARK")));
		// No UHD dark variant: the dark one, doubled.
		EXPECT_EQ(Pixels(list.GetImage(0)), Pixels(Upscale2x(raw("x__DARK"))));
		EXPECT_EQ(FindImageListImage("TestVariantsImg:x").GetResolution(), 1);
	}
}

TEST(ImageList, RegistryAndLookups)
{
	static const char *names[] = {"p"};
	static ImageList first, second; // registered lists stay registered
	first.Init(names, 1);
	second.Init(names, 1);
	RegisterImageList("TestRegistryImg", first);
	RegisterImageList("TestRegistryImg", second);
	int q = FindImageList("TestRegistryImg");
	ASSERT_GE(q, 0);
	EXPECT_EQ(&GetImageListAt(q), &second);
	EXPECT_STREQ(GetImageListName(q), "TestRegistryImg");
	EXPECT_EQ(FindImageList("NoSuchImg"), -1);

	Image blue = SolidImage(Size(2, 2), Color(0, 0, 255));
	SetImageListImage("TestRegistryImg:p", blue);
	EXPECT_EQ(FindImageListImage("TestRegistryImg::p").GetSerialId(), blue.GetSerialId());
	ResetAllImageLists();
	EXPECT_TRUE(FindImageListImage("TestRegistryImg:p").IsEmpty()); // no data behind it
	EXPECT_TRUE(FindImageListImage("TestRegistryImg").IsEmpty());
	EXPECT_TRUE(FindImageListImage("NoSuchImg:p").IsEmpty());
	EXPECT_TRUE(FindImageListImage("TestRegistryImg:q").IsEmpty());
	SetImageListImage("TestRegistryImg:q", blue); // nothing to replace
}

TEST(ImageList, ThreeDots)
{
	static const int alpha[7][6] = {
	    {0, 0, 0, 179, 21, 0},  {0, 0, 0, 255, 170, 24}, {0, 0, 0, 255, 255, 170}, {0, 0, 0, 255, 255, 103},
	    {0, 0, 0, 255, 103, 0}, {0, 0, 0, 85, 0, 0},     {0, 0, 0, 0, 0, 0},
	};
	for(Image img : {DrawImg::threedots(), FindImageListImage("DrawImg:threedots"),
	                 FindImageListImage("DrawImg::threedots"), DrawImg::Get("threedots")}) {
		ASSERT_EQ(img.GetSize(), Size(6, 7));
		EXPECT_EQ(img.GetHotSpot(), Point(0, 0));
		EXPECT_EQ(img.GetResolution(), 0);
		for(int y = 0; y < 7; y++)
			for(int x = 0; x < 6; x++)
				EXPECT_EQ(img[y][x], (RGBA{0, 0, 0, (byte)alpha[y][x]})) << x << "," << y;
	}
	EXPECT_TRUE(FindImageListImage("DrawImg").IsEmpty());
	EXPECT_EQ(DrawImg::Find("threedots"), DrawImg::I_threedots);
	EXPECT_EQ(DrawImg::Find(String("nothing")), -1);
}
