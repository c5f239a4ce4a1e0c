// The glyph and metrics caches and their fallback chain: the standard font's symbolic forms,
// replaced, composed and missing characters against GDI, and per-thread answers.
#include "FontFixtures.h"

#include <thread>

using namespace Qel;
using namespace QelTest;

namespace {

struct StdFontScope {
	Font saved = GetStdFont();
	~StdFontScope() { SetStdFont(saved); }
};

int GdiWidth(Font f, int c) {
	ABC abc = GdiFont(f).Abc(c);
	return abc.abcA + (int)abc.abcB + abc.abcC;
}

const int NO_FONT_HAS = 0x0FFF; // unassigned

} // namespace

TEST(FontCache, StdFontAndTheFontItStandsFor) {
	StdFontScope scope;
	SetStdFont(Font(Font::SERIF, 17));
	Font explicitStd = Font(Font::SERIF, 17);
	for(int c : {(int)'a', (int)'W', 0x161, 0x4E2D}) {
		GlyphInfo a = GetGlyphMetricsCached(StdFont(), c), b = GetGlyphMetricsCached(explicitStd, c);
		EXPECT_EQ(memcmp(&a, &b, sizeof(a)), 0) << c;
		EXPECT_EQ(StdFont().GetCharWidth(c), explicitStd.GetCharWidth(c)) << c;
	}
	EXPECT_EQ(StdFont().GetAscent(), GdiFont(explicitStd).Metrics().tmAscent);
	EXPECT_EQ(Font::Null().GetDescent(), GdiFont(explicitStd).Metrics().tmDescent);
	// The one-entry cache keys the font as asked: a change of the standard font reaches it.
	SetStdFont(Font(Font::MONOSPACE, 31));
	EXPECT_EQ(StdFont().GetAscent(), GdiFont(Font(Font::MONOSPACE, 31)).Metrics().tmAscent);
	EXPECT_TRUE(StdFont().IsFixedPitch());
	EXPECT_EQ(StdFont().GetCharWidth('i'), GdiWidth(Font(Font::MONOSPACE, 31), 'i'));
}

TEST(FontCache, ReplacedCharactersShrinkToTheAscent) {
	int mono = Font::FindFaceName("WenQuanYi Micro Hei Mono"); // the first listed face that has CJK
	ASSERT_GT(mono, 0);
	for(int height : {11, 13, 20, 33}) {
		Font f = Font(Font::SANSSERIF, height).Bold();
		EXPECT_TRUE(f.IsReplaced(0x4E2D)) << f;
		EXPECT_TRUE(f.HasChar(0x4E2D)) << f;
		EXPECT_FALSE(f.IsNormal(0x4E2D)) << f;
		GlyphInfo g = GetGlyphMetricsCached(f, 0x4E2D);
		EXPECT_EQ(g.leftBearing, mono) << f;
		Font r = Font(mono, g.rightBearing).Bold();
		int ascent = GdiFont(f).Metrics().tmAscent;
		EXPECT_LE(GdiFont(r).Metrics().tmAscent, ascent) << f;
		// The last step before: still too tall.
		int before = g.rightBearing + 1;
		while(before - std::max(1, before / 20) > g.rightBearing)
			before--;
		EXPECT_GT(GdiFont(Font(mono, before).Bold()).Metrics().tmAscent, ascent) << f;
		EXPECT_EQ(f.GetCharWidth(0x4E2D), GdiWidth(r, 0x4E2D)) << f;
	}
}

TEST(FontCache, ModifierKeySymbolsKeepTheirSize) {
	// A height at which their face (DejaVu Sans Mono) stands taller than Liberation Sans.
	int mono = Font::FindFaceName("DejaVu Sans Mono");
	int height = 10;
	while(height < 80 && GdiFont(Font(mono, height)).Metrics().tmAscent <= GdiFont(Font(Font::SANSSERIF, height)).Metrics().tmAscent)
		height++;
	ASSERT_LT(height, 80);
	Font f = Font(Font::SANSSERIF, height);
	for(int c : {0x2318, 0x2303, 0x21E7, 0x2325}) {
		ASSERT_TRUE(f.IsReplaced(c)) << std::hex << c;
		GlyphInfo g = GetGlyphMetricsCached(f, c);
		EXPECT_EQ(g.leftBearing, mono) << std::hex << c;
		EXPECT_EQ(g.rightBearing, height) << std::hex << c;
	}
	GlyphInfo other = GetGlyphMetricsCached(f, 0x2319); // the same face, shrunk
	EXPECT_EQ(other.leftBearing, mono);
	EXPECT_LT(other.rightBearing, height);
}

TEST(FontCache, ComposedCharacters) {
	int face = StrippedTestFace();
	ASSERT_GT(face, 0) << "the test face could not be made";
	Font f = Font(face, 20);
	GdiFont gdi(f);
	ASSERT_FALSE(gdi.Has(0x161));
	ASSERT_FALSE(gdi.Has(1)) << "code 1 stands for a caron drawn as a comma";
	EXPECT_TRUE(f.IsComposed(0x161));
	EXPECT_TRUE(f.HasChar(0x161));
	EXPECT_EQ(f.GetCharWidth(0x161), GdiWidth(f, 's')) << "measures like its base letter";
	auto w = [&](Font font, int c) { return GdiWidth(font, c); };
	struct {
		int  ch;
		Font font;
		int  basic, mark, markHeight, x, y;
	} cases[] = {
		// small letters: the accent centred over the letter as it stands in the font
		{0x161, f, 's', 0x2C7, 20, (w(f, 's') - w(f, 0x2C7)) / 2, 0},
		{0x105, f, 'a', 0x2DB, 20, (w(f, 'a') - w(f, 0x2DB)) / 2, 0},
		{0x165, f, 't', ',', 20, 4 * w(f, 't') / 10, -(3 * 20 / 4)},
		{0x111, f, 'd', '-', 20, 0, 0},
		// capitals: the accent at nine tenths of the height, raised by a tenth (a ring by 1/19)
		{0x160, f, 'S', 0x2C7, 18, (w(f, 'S') - w(Font(face, 18), 0x2C7)) / 2, -2},
		{0x16E, f, 'U', 0x2DA, 18, (w(f, 'U') - w(Font(face, 18), 0x2DA)) / 2, -1},
		{0x122, f, 'G', 0xB8, 20, (w(f, 'G') - w(f, 0xB8)) / 2, 0},
		// italic adds a fifth of the accent's width
		{0x161, Font(face, 20).Italic(), 's', 0x2C7, 20, (w(f, 's') - w(f, 0x2C7)) / 2 + w(f, 0x2C7) / 5, 0},
		{0x165, Font(face, 20).Italic(), 't', ',', 20, 4 * w(f, 't') / 10 + w(f, ',') / 2, -15},
	};
	for(const auto& c : cases) {
		ComposedGlyph g;
		ASSERT_TRUE(GetComposedGlyph(c.font, c.ch, g)) << std::hex << c.ch;
		EXPECT_EQ(g.basic, c.basic) << std::hex << c.ch;
		EXPECT_EQ(g.mark, c.mark) << std::hex << c.ch;
		EXPECT_EQ(g.markFont, Font(c.font).Height(c.markHeight)) << std::hex << c.ch;
		EXPECT_EQ(g.mark_x, c.x) << std::hex << c.ch;
		EXPECT_EQ(g.mark_y, c.y) << std::hex << c.ch;
	}
	ComposedGlyph g;
	EXPECT_FALSE(GetComposedGlyph(f, 0x180, g)) << "past the table";
	EXPECT_FALSE(GetComposedGlyph(f, 0xFF, g)) << "before the table";
	EXPECT_FALSE(GetComposedGlyph(f, 0x131, g)) << "never composed";
	EXPECT_FALSE(GetComposedGlyph(f, 0x10F, g)) << "its control character is not in the font";
	// What is not composed comes from a replacement face (sans-serif has them all).
	for(int c : {0x131, 0x10F, 0x13D, 0x152}) {
		EXPECT_TRUE(f.IsReplaced(c)) << std::hex << c;
		EXPECT_EQ(f.GetCharWidth(c), GdiWidth(Font(Font::SANSSERIF, 20), c)) << std::hex << c;
	}
}

TEST(FontCache, MissingCharactersMeasureAsTheWhiteSquare) {
	for(Font f : {Font(Font::SERIF, 13), Font(Font::MONOSPACE, 25).Italic(), Font(StrippedTestFace(), 16)}) {
		EXPECT_TRUE(f.IsMissing(NO_FONT_HAS)) << f;
		EXPECT_FALSE(f.HasChar(NO_FONT_HAS)) << f;
		EXPECT_EQ(f.GetCharWidth(NO_FONT_HAS), GdiWidth(Font(Font::SANSSERIF, f.GetHeight()), 0x25A1)) << f;
	}
	// The test face lacks the square itself, and still measures missing ones in face 2.
	Font t = Font(StrippedTestFace(), 16);
	EXPECT_TRUE(t.IsReplaced(0x25A1));
}

TEST(FontCache, AnswersPerThread) {
	std::vector<Font> fonts = {Font(1, 10), Font(2, 14).Bold(), Font(3, 19), Font(StrippedTestFace(), 12)};
	const int chars[] = {'a', 'Q', 0x161, 0x4E2D, NO_FONT_HAS, 0x2318, 0x44F};
	std::vector<int> here, there;
	for(Font f : fonts) {
		here.push_back(f.GetAscent());
		for(int c : chars)
			here.push_back(f.GetCharWidth(c));
	}
	std::thread t([&] {
		for(Font f : fonts) {
			there.push_back(f.GetAscent());
			for(int c : chars)
				there.push_back(f.GetCharWidth(c));
		}
	});
	t.join();
	EXPECT_EQ(here, there);
}
