// Data drawers: the registry and the base DoData, which renders through the drawer of the
// format, in bands of 32 rows on large system targets, in native pixels on dots targets.
#include "SpyDraw.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Fills each band with its row numbers in the red channel and records the band heights.
struct RowDrawer : DataDrawer {
	static std::vector<int> bands;
	static String           opened;
	int row = 0;
	void Open(const String& data, int cx, int cy) override {
		opened = data + " " + IntToString(cx) + "x" + IntToString(cy);
		bands.clear();
	}
	void Render(ImageBuffer& ib) override {
		bands.push_back(ib.GetHeight());
		for(int y = 0; y < ib.GetHeight(); y++, row++)
			for(int x = 0; x < ib.GetWidth(); x++)
				ib[y][x] = RGBA{0, 0, (byte)row, 255};
	}
};
std::vector<int> RowDrawer::bands;
String           RowDrawer::opened;

DataDrawer *MakeRowDrawer() { return new RowDrawer; }

struct sRegister {
	sRegister() { RegisterDataDrawer("rows", MakeRowDrawer); }
} sRegister__;

} // namespace

TEST(DataDrawer, UnknownFormatsDrawNothing) {
	EXPECT_EQ(CreateDataDrawer("no such format"), nullptr);
	SpyDraw spy(Draw::GDI | Draw::NATIVE);
	spy.DrawData(0, 0, 10, 10, "x", "no such format");
	EXPECT_TRUE(spy.images.empty());
}

TEST(DataDrawer, LargeSystemTargetsGetBandsOf32Rows) {
	SpyDraw spy(Draw::GDI | Draw::NATIVE);
	spy.baseImages = false;
	spy.DrawData(5, 7, 3000, 100, "abc", "rows");
	EXPECT_EQ(RowDrawer::opened, "abc 3000x100");
	EXPECT_EQ(RowDrawer::bands, (std::vector<int>{32, 32, 32, 4}));
	// Each band as strips of at most 2000 columns, 32 rows below the previous band.
	std::vector<int> ys;
	for(const ImageCall& c : spy.images)
		if(c.src.left == 0)
			ys.push_back(c.y);
	EXPECT_EQ(ys, (std::vector<int>{7, 39, 71, 103}));
	EXPECT_EQ(spy.images.back().img[3][0].r, 99);
}

TEST(DataDrawer, SmallOrNonSystemTargetsGetOneImage) {
	for(dword caps : {(dword)(Draw::GDI | Draw::NATIVE), (dword)Draw::NATIVE}) {
		SpyDraw spy(caps);
		spy.baseImages = false;
		spy.DrawData(0, 0, caps & Draw::GDI ? 2048 : 3000, 40, "", "rows");
		EXPECT_EQ(RowDrawer::bands, (std::vector<int>{40})) << caps;
		ASSERT_EQ(spy.images.size(), 1u);
	}
}

TEST(DataDrawer, DotsTargetsDrawInNativePixels) {
	SpyDraw spy(Draw::DOTS | Draw::PRINTER, Size(300, 300));
	spy.baseImages = false;
	spy.DrawData(600, 1200, 600, 300, "", "rows");
	EXPECT_EQ(RowDrawer::opened, " 300x150");
	ASSERT_EQ(spy.images.size(), 1u);
	EXPECT_EQ(spy.images[0].x, 300);
	EXPECT_EQ(spy.images[0].y, 600);
	EXPECT_EQ(spy.calls.front(), "BeginNative");
	EXPECT_EQ(spy.calls.back(), "EndNative");
}
