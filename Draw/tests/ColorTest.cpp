// Colours: conversions, text forms, blending, lightness and the dark-theme transform against
// the published values; HSV against Python's colorsys.
#include "DrawFixtures.h"

#include "Fixtures.h"

#include <random>
#include <thread>

using namespace Qel;
using namespace QelTest;

TEST(Color, WordAndPixelConversions) {
	Color c(1, 2, 3);
	// Red sits in the low byte, green in the next and blue in the third, so 1, 2, 3 packs to
	// 0x030201.
	EXPECT_EQ(c.GetRaw(), 0x030201u);
	EXPECT_EQ(c.GetRGB(), 0x030201u);
	EXPECT_TRUE(IsNull(Color()));
	// Null gives 0 here, the same word as black; code that must tell the two apart has to ask
	// IsNull first.
	EXPECT_EQ(Color().GetRGB(), 0u);
	EXPECT_TRUE(DefaultInk.IsSpecial());
	EXPECT_FALSE(Color().IsSpecial());

	// RGBA initializers list blue first, then green, red and alpha, so the colour 10, 20, 30
	// becomes {30, 20, 10, 255}.
	EXPECT_EQ(ColorToRGBA(Color(10, 20, 30)), (RGBA{30, 20, 10, 255}));
	EXPECT_EQ(ColorToRGBA(Color()), (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(ColorAlphaToRGBA(255, Color(255, 255, 255)), (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(ColorAlphaToRGBA(0, Color(255, 255, 255)), (RGBA{0, 0, 0, 0}));
	// A Null colour keeps the alpha it is given and has zero channels, unlike the conversion
	// without alpha, which makes it fully transparent.
	EXPECT_EQ(ColorAlphaToRGBA(100, Color()), (RGBA{0, 0, 0, 100}));
	// Channels are premultiplied by alpha: at 128 of 255, red 200 becomes 100 and green 100
	// becomes 50.
	EXPECT_EQ(ColorAlphaToRGBA(128, Color(200, 100, 0)), (RGBA{0, 50, 100, 128}));

	// With alpha 0 no colour can be recovered, so the result is Null whatever the channels hold.
	EXPECT_TRUE(IsNull(RGBAToColor(RGBA{9, 9, 9, 0})));
	EXPECT_EQ(RGBAToColor(RGBA{128, 128, 128, 128}), Color(255, 255, 255));
	EXPECT_EQ(RGBAToColor(RGBA{1, 2, 3, 255}), Color(3, 2, 1));
	// The scale for alpha 100 is the integer 655 and the result is cut, not rounded: 50 * 655 =
	// 32750, >> 8 is 127; 40 * 655 = 26200, >> 8 is 102.
	EXPECT_EQ(RGBAToColor(RGBA{0, 40, 50, 100}), Color(127, 102, 0)); // 655 * c >> 8
}

TEST(Color, TextForms) {
	EXPECT_EQ(Color().ToString(), "Color(Null)");
	EXPECT_EQ(Color(1, 2, 3).ToString(), "Color(1, 2, 3)");
	EXPECT_EQ(DefaultInk.ToString(), "Color(254, 0)");
	EXPECT_EQ(InvertColor.ToString(), "Color(255, 0)");
	EXPECT_EQ(ColorToHtml(Color(255, 0, 16)), "#FF0010");
	EXPECT_EQ(ColorToHtml(Color()), "");
	EXPECT_EQ((RGBA{3, 2, 1, 4}).ToString(), "RGBA(1, 2, 3, 4)");

	struct Case { const char *text; Color c; };
	// Three decimal channels up to 255 are tried first, then the hex digits with other characters
	// skipped. Six digits are red, green and blue; of eight, the leading two are dropped, so
	// 80FF8000 equals ff8000. Another digit count, as the two of "1, 2", gives Null.
	for(Case k : std::initializer_list<Case>{
	        {"10, 20, 30", Color(10, 20, 30)},
	        {"10;20;30", Color(10, 20, 30)},
	        {"10 20 300", Color()},  // falls to the hex rule: seven digits
	        {"#ff8000", Color(255, 128, 0)},
	        {"80FF8000", Color(255, 128, 0)},
	        {"102030", Color(16, 32, 48)},
	        {"10-20-30", Color(16, 32, 48)}, // '-' is no separator: the hex digits 102030
	        {"", Color()},
	        {"1, 2", Color()},
	        {"99999999999, 1, 2", Color()},
	        {"255.255.255", Color(255, 255, 255)},
	    }) {
		SCOPED_TRACE(k.text);
		EXPECT_EQ(ColorFromText(k.text), k.c);
	}
}

TEST(Color, BlendingAndLightness) {
	Color black(0, 0, 0), white(255, 255, 255);
	EXPECT_EQ(BlendColors(black, white, 128), Color(128, 128, 128));
	// Both directions cut: black to white gives 128, white to black 126, which add up to 254.
	// Swapping the two colours is therefore no exact mirror, even at the middle weight.
	EXPECT_EQ(BlendColors(white, black, 128), Color(126, 126, 126));
	EXPECT_EQ(BlendColors(Color(1, 2, 3), white, 0), Color(1, 2, 3));
	// The weight 255 has to reach the second colour exactly, without a rounding remainder.
	EXPECT_EQ(BlendColors(Color(1, 2, 3), Color(7, 8, 9), 255), Color(7, 8, 9));
	EXPECT_EQ(BlendColors(Color(), white, 0), black);

	EXPECT_TRUE(IsDarkColor(Color()));
	EXPECT_FALSE(IsLightColor(Color()));
	EXPECT_FALSE(IsDarkColor(Color(128, 128, 128)));
	EXPECT_FALSE(IsLightColor(Color(128, 128, 128)));
	// Both limits are strict: greys up to 79 are dark, greys from 176 are light, and 80 to 175 are
	// neither.
	EXPECT_TRUE(IsDarkColor(Color(79, 79, 79)));
	EXPECT_FALSE(IsDarkColor(Color(80, 80, 80)));
	EXPECT_TRUE(IsLightColor(Color(176, 176, 176)));
	EXPECT_FALSE(IsLightColor(Color(175, 175, 175)));
	EXPECT_EQ(ColorLuma(Color(255, 255, 255)), 255);
	EXPECT_EQ(ColorLuma(Color()), 0);
	EXPECT_EQ(ColorGrayLevel(Color(1, 2, 4)), 2);
}

TEST(Color, DarkThemeValues) {
	struct Case { Color in, out; };
	// Greys swap order around the fixed point 155, but the transform is not its own inverse: black
	// becomes 255 while white becomes 1, not 0. Coloured inputs keep their hue, so red turns to a
	// light red and pale yellow to a very dark yellow.
	for(Case k : std::initializer_list<Case>{
	        {Color(0, 0, 0), Color(255, 255, 255)},
	        {Color(255, 255, 255), Color(1, 1, 1)},
	        {Color(155, 155, 155), Color(155, 155, 155)},
	        {Color(128, 128, 128), Color(172, 172, 172)},
	        {Color(192, 192, 192), Color(98, 98, 98)},
	        {Color(255, 0, 0), Color(255, 185, 185)},
	        {Color(0, 255, 255), Color(0, 169, 169)},
	        {Color(255, 255, 192), Color(26, 26, 0)},
	    }) {
		SCOPED_TRACE(k.in.ToString().Begin());
		EXPECT_EQ(DarkThemeColor(k.in), k.out);
	}
	EXPECT_TRUE(IsNull(DarkThemeColor(Color())));
	// A special colour is transformed as the colour of its low 24 bits.
	EXPECT_EQ(DarkThemeColor(Color::FromRaw(0x80000000)), Color(255, 255, 255));
}

TEST(Color, DarkThemeCacheIsPerThread) {
	// A fresh thread starts with its own cache, so lookups made earlier on the main thread cannot
	// influence the pre-filled entry checked first.
	std::thread([] {
		EXPECT_EQ(DarkThemeColorCached(Color(0, 0, 0)), Color(255, 255, 255)); // pre-filled
		std::mt19937 rnd(3);
		for(int i = 0; i < 40; i++) {
			Color c((int)(rnd() & 255), (int)(rnd() & 255), (int)(rnd() & 255));
			EXPECT_EQ(DarkThemeColorCached(c), DarkThemeColor(c));
			EXPECT_EQ(DarkThemeColorCached(c), DarkThemeColor(c)); // now a hit
		}
		EXPECT_EQ(DarkThemeColorCached(Color()), Color());
	}).join();
}

TEST(Color, CmykEdges) {
	double c, m, y, k;
	// Black is the edge of the formula: k is 1, so the divisor 1 - k of the other inks is 0. They
	// must come out as 0, not NaN.
	RGBtoCMYK(0, 0, 0, c, m, y, k);
	EXPECT_EQ(k, 1);
	EXPECT_EQ(c + m + y, 0);
	RGBtoCMYK(1, 0.5, 0, c, m, y, k);
	EXPECT_DOUBLE_EQ(k, 0);
	EXPECT_DOUBLE_EQ(m, 0.5);
	EXPECT_DOUBLE_EQ(y, 1);
	// Green is (1 - 0.5) * 255 = 127.5, cut to 127.
	EXPECT_EQ(CmykColorf(0, 0.5, 1, 0), Color(255, 127, 0));
	EXPECT_EQ(CmykColorf(0, 0, 0, 2), Color(0, 0, 0)); // k clamped
	double r, g, b;
	// Each channel is (1 - ink) * (1 - k): red 0.8 * 0.5 = 0.4, green 0.6 * 0.5 = 0.3.
	CMYKtoRGB(0.2, 0.4, 0.6, 0.5, r, g, b);
	EXPECT_DOUBLE_EQ(r, 0.4);
	EXPECT_DOUBLE_EQ(g, 0.3);
}

TEST(Color, HsvMatchesColorsys) {
	PeerFolder tmp("color-hsv");
	std::mt19937 rnd(7);
	String in;
	std::vector<std::array<double, 3>> rgb, hsv;
	for(int i = 0; i < 500; i++) {
		// Exact eighths now and then, so that equal channels and ties occur.
		auto pick = [&] { return i % 3 == 0 ? (rnd() % 9) / 8.0 : (rnd() % 100001) / 100000.0; };
		// The hue is drawn below 1; hue 1 itself is checked by hand after the loop.
		std::array<double, 3> a{pick(), pick(), pick()}, b{(rnd() % 100000) / 100000.0, pick(), pick()};
		rgb.push_back(a);
		hsv.push_back(b);
		char h[200];
		// 17 significant digits bring a double back exactly, so the script computes from the same
		// inputs as the code under test.
		snprintf(h, sizeof(h), "%.17g %.17g %.17g %.17g %.17g %.17g\n", a[0], a[1], a[2], b[0], b[1], b[2]);
		in.Cat(h);
	}
	ASSERT_TRUE(SaveFile(tmp("in.txt"), in));
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/hsv.py"), 0);
	std::vector<String> lines = Lines(LoadFile(tmp("out.txt")));
	// The loop indexes rgb and hsv by line number, so a short or long output must stop the test
	// here.
	ASSERT_EQ(lines.size(), rgb.size());
	for(size_t i = 0; i < lines.size(); i++) {
		double want[6];
		const char *s = lines[i].Begin();
		// strtod moves s past each number. The first three are the expected HSV of the rgb triple,
		// the last three the expected RGB of the hsv triple.
		for(double& w : want)
			w = strtod(s, (char **)&s);
		double h, sat, v, r, g, b;
		RGBtoHSV(rgb[i][0], rgb[i][1], rgb[i][2], h, sat, v);
		HSVtoRGB(hsv[i][0], hsv[i][1], hsv[i][2], r, g, b);
		SCOPED_TRACE(lines[i].Begin());
		EXPECT_NEAR(h, want[0], 1e-12);
		EXPECT_NEAR(sat, want[1], 1e-12);
		EXPECT_NEAR(v, want[2], 1e-12);
		EXPECT_NEAR(r, want[3], 1e-12);
		EXPECT_NEAR(g, want[4], 1e-12);
		EXPECT_NEAR(b, want[5], 1e-12);
	}
	double h, sat, v, r, g, b;
	// Equal channels leave hue and saturation undefined; both are expected as 0.
	RGBtoHSV(1, 1, 1, h, sat, v);
	EXPECT_EQ(h, 0);
	EXPECT_EQ(sat, 0);
	EXPECT_EQ(v, 1);
	HSVtoRGB(1.0, 0.5, 1, r, g, b); // hue 1 takes the default case (v, t, p)
	EXPECT_EQ(r, 1);
	EXPECT_EQ(g, 0.5);
	EXPECT_EQ(b, 0.5);
	EXPECT_EQ(HsvColorf(0, 1, 1), Color(255, 0, 0));
	EXPECT_EQ(HsvColorf(1.0 / 3, 1, 0.5), Color(0, 127, 0));
	// Saturation 2 would make the lowest channel 1 * (1 - 2) = -1, which has to end as 0.
	EXPECT_EQ(HsvColorf(0, 2, 1), Color(255, 0, 0)); // out of range: channels stay in 0..255
	EXPECT_EQ(CmykColorf(-1, 0, 0, 0), Color(255, 255, 255));
}
