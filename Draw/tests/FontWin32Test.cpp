// The Win32 font back end against GDI in the same program, fc-list and fontTools: the face
// list, font handles, metrics, glyph widths through every cache level, outlines and font files.
#include "FontFixtures.h"

#include "Fixtures.h"
#include "Peers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

using namespace Qel;
using namespace QelTest;

// Checked apart from the rest, so that an incomplete prefix is reported by face name. The other
// tests use these faces by number and would fail in less obvious ways.
TEST(FontFaces, PrefixReportsEveryCoreFace) {
	for(const char *face : CORE_FACES)
		EXPECT_FALSE(GdiFamilies(face).empty())
			<< "EnumFontFamiliesA finds no \"" << face << "\": the Wine prefix lacks its font replacements or Wine's fonts";
}

TEST(FontFaces, CoreFacesKeepTheirPlaces) {
	// Place 0 and the six core faces take seven places, so this also asks for at least one further
	// family.
	ASSERT_GT(Font::GetFaceCount(), 7);
	EXPECT_EQ(Font::GetFaceNameByIndex(0), "STDFONT");
	for(int i = 0; i < 6; i++)
		EXPECT_EQ(ToLower(Font::GetFaceNameByIndex(i + 1), 0), ToLower(CORE_FACES[i], 0));
	EXPECT_FALSE(FaceInfo(Font::SERIF) & FONT_FIXED);
	EXPECT_FALSE(FaceInfo(Font::SANSSERIF) & FONT_FIXED);
	EXPECT_TRUE(FaceInfo(Font::MONOSPACE) & FONT_FIXED);
	EXPECT_TRUE(FaceInfo(Font::SYMBOL) & FONT_SPECIAL);
	EXPECT_TRUE(FaceInfo(Font::SANSSERIF) & FONT_SCALEABLE);
	// An index outside the list, at either end, gives an empty name, and one past the end gives
	// info 0, so callers need no range check of their own.
	EXPECT_EQ(Font::GetFaceNameByIndex(Font::GetFaceCount()), "");
	EXPECT_EQ(Font::GetFaceNameByIndex(-5), "");
	EXPECT_EQ(FaceInfo(Font::GetFaceCount() + 3), 0);
}

// Without the mend a missing core face enumerated "Arial" in its place (or nothing, when
// Arial was listed already) and every later core face moved up: monospace became face 2.
TEST(FontFaces, MissingCoreFaceKeepsTheNumbers) {
	const char *const core[6] = {"Qel No Such Serif", "Arial", "Courier New", "Symbol", "Qel No Such Dings", "Tahoma"};
	Vector<FaceRecord> list;
	{
		// The lock is held just while the back end enumerates. The checks after the block read
		// only the local list.
		FontLock __;
		list = LoadFaceListSys(core);
	}
	ASSERT_GT(list.GetCount(), 7);
	// Places 1 and 5 have no such family and take Arial's record, so Arial stands in places 1, 2
	// and 5 while Courier New keeps 3 and Tahoma 6.
	EXPECT_EQ(list[1].name, "Arial");    // the fallback's record
	EXPECT_EQ(list[2].name, "Arial");
	EXPECT_EQ(list[3].name, "Courier New");
	EXPECT_TRUE(list[3].info & FONT_FIXED);
	EXPECT_FALSE(list[2].info & FONT_FIXED);
	EXPECT_EQ(list[4].name, "Symbol");
	EXPECT_EQ(list[5].name, "Arial");
	EXPECT_EQ(list[6].name, "Tahoma");
	for(int i = 7; i < list.GetCount(); i++)
		EXPECT_NE(list[i].name, "Arial") << i; // the family itself is not added again
}

TEST(FontFaces, ListHoldsEveryFamilyWineShows) {
	std::set<std::string> wine;
	for(const std::string& f : GdiFamilies(nullptr))
		wine.insert(f);
	std::set<std::string> listed;
	// Starts at 1 because place 0 is STDFONT, which is no family of GDI's.
	for(int i = 1; i < Font::GetFaceCount(); i++)
		listed.insert(Font::GetFaceNameByIndex(i).Begin());
	std::string fc;
	ASSERT_EQ(Peers::Get().Run({"fc-list", ":", "family"}, &fc), 0);
	int seen = 0;
	std::istringstream lines(fc);
	for(std::string line; std::getline(lines, line);) {
		// One line per family, its names separated by commas.
		std::istringstream names(line);
		// fc-list also gives names that GDI does not report. Those are passed over, and only names
		// known to both sides are held against the face list.
		for(std::string name; std::getline(names, name, ',');)
			if(wine.count(name)) {
				seen++;
				EXPECT_TRUE(listed.count(name)) << name;
			}
	}
	// Guards against a loop that compared nothing, for instance when the two sides spell their
	// names differently.
	EXPECT_GT(seen, 5);
	for(const std::string& f : wine) {
		// Names with a leading @ (the vertical variants) and names with a script suffix, such as
		// "Arial CYR", repeat a family that is listed under its plain name.
		bool skipped = f[0] == '@' || f.find(" CE") != std::string::npos || f.find(" CYR") != std::string::npos ||
		               f.find(" Greek") != std::string::npos || f.find(" TUR") != std::string::npos ||
		               f.find(" Baltic") != std::string::npos;
		// Checks both directions: a skipped name must be absent from the list, and any other name
		// must be in it.
		EXPECT_EQ(listed.count(f), skipped ? 0u : 1u) << f;
	}
}

TEST(FontFaces, FindFaceName) {
	// Lookup ignores case, spaces and punctuation, so "couriernew" and "MONO SPACE" both give 3.
	// The generic words map to faces 1 to 3, and a name that is not found gives 0.
	struct {
		const char *name;
		int         face;
	} cases[] = {
		{"STDFONT", 0}, {"Times New Roman", 1}, {"Arial", 2}, {"ARIAL", 2}, {"Courier New", 3},
		{"couriernew", 3}, {"Tahoma", 6}, {"serif", 1}, {"Sans-Serif", 2}, {"MONO SPACE", 3},
		{"Qel no such face", 0}, {"", 0}, {"新宋体", 0},
	};
	for(const auto& c : cases)
		EXPECT_EQ(Font::FindFaceName(c.name), c.face) << c.name;
	int wqy = Font::FindFaceName("WenQuanYi Micro Hei");
	EXPECT_GT(wqy, 6);
	EXPECT_EQ(Font::GetFaceNameByIndex(wqy), "WenQuanYi Micro Hei");
	// A name without ASCII letters or digits normalises to nothing: it must not find another
	// such name.
	int n = Font::GetFaceCount();
	// Setting the place just past the last one appends a face, so n is its number from here on.
	Font::SetFace(n, "Шрифт", 0);
	EXPECT_EQ(Font::FindFaceName("Шрифт"), n);
	EXPECT_EQ(Font::FindFaceName("Тест"), 0);
	EXPECT_EQ(Font::GetFaceNameByIndex(n), "Шрифт");
}

TEST(FontHandles, MostRecentlyUsedCacheOf96) {
	FontLock __;
	Font a = Font(Font::SANSSERIF, 11).Bold();
	// The handle belongs to the cache, which deletes it on eviction. Callers use it under the font
	// lock and must not delete it.
	HFONT ha = GetCachedHFont(a, 0);
	ASSERT_TRUE(ha);
	for(int i = 0; i < 95; i++)
		GetCachedHFont(Font(Font::SERIF, 200 + i), 0);
	EXPECT_EQ(GetCachedHFont(a, 0), ha); // the 96th place: still cached, now in front
	// Asking for a moved it to the front, so these 95 new fonts push out the 95 older ones and
	// leave a in the last place, one step from eviction.
	for(int i = 0; i < 95; i++)
		GetCachedHFont(Font(Font::SERIF, 300 + i), 0);
	EXPECT_EQ(GetObjectType(ha), (DWORD)OBJ_FONT);
	// Serif at height 300 is already cached with angle 0, so only the different angle makes this a
	// new entry.
	GetCachedHFont(Font(Font::SERIF, 300), 900); // the angle is part of the key: a 97th pair
	EXPECT_EQ(GetObjectType(ha), 0u) << "the least recently used handle is deleted";
	// GDI may hand out the old handle value again, so the new handle is judged by its object type
	// and fields and not compared with ha.
	HFONT again = GetCachedHFont(a, 0);
	EXPECT_EQ(GetObjectType(again), (DWORD)OBJ_FONT);
	LOGFONTW lf;
	ASSERT_TRUE(GetObjectW(again, sizeof(lf), &lf));
	EXPECT_EQ(lf.lfHeight, -11);
	EXPECT_EQ(lf.lfWeight, FW_BOLD);
	EXPECT_STREQ(lf.lfFaceName, L"Arial");
}

TEST(FontHandles, HandleFields) {
	FontLock __;
	LOGFONTW lf;
	// Heights reach GDI negated, which asks for character height instead of cell height: 15
	// becomes -15. A height already negative stays as it is, and 0 becomes -12. Angles are in
	// tenths of a degree, so 450 is 45 degrees.
	struct {
		Font font;
		int  angle, height, weight, italic, underline, strikeout, charset, precision, quality;
	} cases[] = {
		{Font(Font::SANSSERIF, 0), 0, -12, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY},
		{Font(Font::SERIF, -20).Italic().Underline(), 450, -20, FW_NORMAL, 1, 1, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY},
		{Font(Font::SYMBOL, 15).Strikeout().NonAntiAliased().TrueTypeOnly(), 0, -15, FW_NORMAL, 0, 0, 1, SYMBOL_CHARSET,
		 OUT_TT_ONLY_PRECIS, NONANTIALIASED_QUALITY},
		{Font(Font::MONOSPACE, 9).Bold().Width(7), 0, -9, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY},
	};
	for(const auto& c : cases) {
		ASSERT_TRUE(GetObjectW(GetCachedHFont(c.font, c.angle), sizeof(lf), &lf)) << c.font;
		EXPECT_EQ(lf.lfHeight, c.height) << c.font;
		EXPECT_EQ(lf.lfWidth, c.font.GetWidth()) << c.font;
		EXPECT_EQ(lf.lfEscapement, c.angle) << c.font;
		// Escapement and orientation carry the same angle, as GDI expects in its compatible
		// graphics mode.
		EXPECT_EQ(lf.lfOrientation, c.angle) << c.font;
		EXPECT_EQ(lf.lfWeight, c.weight) << c.font;
		EXPECT_EQ(lf.lfItalic, c.italic) << c.font;
		EXPECT_EQ(lf.lfUnderline, c.underline) << c.font;
		EXPECT_EQ(lf.lfStrikeOut, c.strikeout) << c.font;
		EXPECT_EQ(lf.lfCharSet, c.charset) << c.font;
		EXPECT_EQ(lf.lfOutPrecision, c.precision) << c.font;
		EXPECT_EQ(lf.lfQuality, c.quality) << c.font;
	}
}

// The face list holds names in UTF-8: a name with a letter above ASCII still reaches GDI.
TEST(FontHandles, FaceNamesBeyondAscii) {
	int face = StrippedTestFace();
	ASSERT_GT(face, 0) << "the test face could not be made";
	FontLock __;
	HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
	HGDIOBJ old = SelectObject(dc, GetCachedHFont(Font(face, 20), 0));
	WCHAR name[64] = {};
	// GetTextFaceW reports the face GDI really selected. Had the name been garbled on the way, a
	// substitute's name would appear here.
	GetTextFaceW(dc, 64, name);
	// The cached font has to leave the context before the context is deleted, since the cache
	// still owns the handle and may delete it later.
	SelectObject(dc, old);
	DeleteDC(dc);
	EXPECT_EQ(WString(name), Utf8ToWString(STRIPPED_FACE)) << WString(name).ToString().Begin();
}

// Faces 1 to 3 and 6 at several sizes and styles: every field as GetTextMetricsA gives it.
TEST(FontMetrics, EqualGdiOverFacesSizesAndStyles) {
	int n = 0;
	for(int face : {1, 2, 3, 6, Font::FindFaceName("DejaVu Sans")})
		for(int height : {7, 12, 13, 16, 25, 48})
			for(int flags : {0, (int)Font::BOLD, (int)Font::ITALIC, Font::BOLD | Font::ITALIC | Font::UNDERLINE}) {
				Font f = Font(face, height).Flags(flags);
				GdiFont gdi(f);
				TEXTMETRICA tm = gdi.Metrics();
				const FontMetrics& m = f.GetMetrics();
				EXPECT_EQ(m.ascent, tm.tmAscent) << f;
				EXPECT_EQ(m.descent, tm.tmDescent) << f;
				EXPECT_EQ(m.externalLeading, tm.tmExternalLeading) << f;
				EXPECT_EQ(m.internalLeading, tm.tmInternalLeading) << f;
				EXPECT_EQ(m.overhang, tm.tmOverhang) << f;
				EXPECT_EQ(m.averageWidth, tm.tmAveCharWidth) << f;
				EXPECT_EQ(m.maxWidth, tm.tmMaxCharWidth) << f;
				EXPECT_EQ(m.firstChar, tm.tmFirstChar) << f;
				// GDI gives the last character and the drawing layer a count, hence the plus one.
				EXPECT_EQ(m.charCount, tm.tmLastChar - tm.tmFirstChar + 1) << f;
				EXPECT_EQ(m.defaultChar, tm.tmDefaultChar) << f;
				EXPECT_EQ(!!m.fixedPitch, face == 3) << f;
				EXPECT_TRUE(m.trueType && m.scaleable) << f;
				// The font-wide left and right spaces are the A and C widths of the letter o.
				ABC o = gdi.Abc('o');
				EXPECT_EQ(m.leftSpace, o.abcA) << f;
				EXPECT_EQ(m.rightSpace, o.abcC) << f;
				EXPECT_EQ(f.GetAscent(), tm.tmAscent) << f;
				n++;
			}
	// 5 faces, 6 heights and 4 flag sets make 120 rounds.
	EXPECT_EQ(n, 120);
	FontMetrics none;
	{
		FontLock __;
		// Despite the variable's name this is an ordinary font, with its metrics taken from the
		// back end's own function.
		none = GetFontMetricsSys(Font(Font::SANSSERIF, 12)); // a real font for contrast
	}
	EXPECT_GT(none.ascent, 0);
}

namespace {

// Characters from several pages: Latin, Latin Extended-A, Greek, Cyrillic, arrows, CJK.
const int SAMPLE[] = {'A', 'W', 'f', 'i', ' ', '0', 0xE9, 0xFF, 0x104, 0x161, 0x17E, 0x3A9, 0x3B1, 0x416, 0x44F,
                      0x2190, 0x2318, 0x25A1, 0x4E2D, 0x6587, 0x20AC};

void ExpectGlyphsEqualGdi(Font f) {
	GdiFont gdi(f);
	for(int c : SAMPLE) {
		GlyphInfo g = GetGlyphMetricsCached(f, c);
		if(!gdi.Has(c)) {
			// For a character GDI lacks, only the absence of a normal glyph is required. Its
			// numbers are not compared, since a replacement may supply them.
			EXPECT_FALSE(g.IsNormal()) << f << " " << std::hex << c;
			continue;
		}
		ABC abc = gdi.Abc(c);
		// A failed ASSERT leaves only this helper, so the caller goes on with its next font.
		ASSERT_TRUE(g.IsNormal()) << f << " " << std::hex << c;
		// The advance is A + B + C, where A and C can be negative. abcB is unsigned, so the cast
		// keeps the sum signed: -1 + 10 - 1 gives 8.
		EXPECT_EQ(g.width, abc.abcA + (int)abc.abcB + abc.abcC) << f << " " << std::hex << c;
		EXPECT_EQ(g.leftBearing, abc.abcA) << f << " " << std::hex << c;
		EXPECT_EQ(g.rightBearing, abc.abcC) << f << " " << std::hex << c;
		EXPECT_EQ(f.GetCharWidth(c), abc.abcA + (int)abc.abcB + abc.abcC) << f << " " << std::hex << c;
	}
}

} // namespace

// Enough fonts and characters to cycle the 512 per-thread entries, the 4093 process-wide
// entries and the 31 pages several times; the answers stay GDI's.
TEST(GlyphWidths, EqualGdiAlsoAfterEviction) {
	int wqy = Font::FindFaceName("WenQuanYi Micro Hei");
	std::vector<Font> fonts;
	for(int face : {1, 2, 3, wqy})
		for(int height : {9, 13, 21, 30})
			for(int flags : {0, (int)Font::BOLD, (int)Font::ITALIC})
				fonts.push_back(Font(face, height).Flags(flags));
	for(Font f : fonts)
		ExpectGlyphsEqualGdi(f);
	// 48 fonts by 512 characters are 24576 lookups, about six times the process-wide entries, so
	// the answers of the first pass are pushed out before the second pass asks again.
	for(Font f : fonts) // through a different page for every font
		for(int c = 0x400; c < 0x600; c++)
			GetGlyphMetricsCached(f, c);
	for(Font f : fonts)
		ExpectGlyphsEqualGdi(f);
}

TEST(GlyphWidths, MissingGlyphsFromTheBackEnd) {
	FontLock __;
	Font f = Font(Font::SANSSERIF, 13);
	// The back end itself does not substitute: the width field carries the missing mark and both
	// bearings are 0. A caller has to test IsNormal before using the width.
	GlyphInfo g = GetGlyphInfoSys(f, 0x4E2D); // Liberation Sans has no CJK
	EXPECT_EQ(g.width, GlyphInfo::GLYPH_MISSING);
	EXPECT_EQ(g.leftBearing, 0);
	EXPECT_EQ(g.rightBearing, 0);
	EXPECT_TRUE(GetGlyphInfoSys(f, 'x').IsNormal());
}

namespace {

// One outline record: its kind (M, L, Q, C, Z) and its points in pixels, y upward from the
// baseline.
struct OutlineRecord {
	char                op;
	// Flat x, y pairs with control points before the end point: M and L hold two numbers, Q four,
	// C six and Z none.
	std::vector<double> v;
};

class OutlineRecorder : public FontGlyphConsumer {
public:
	explicit OutlineRecorder(double ascent) : ascent(ascent) {}

	std::vector<OutlineRecord> records;

	void Move(Pointf p) override { Add('M', {p}); }
	void Line(Pointf p) override { Add('L', {p}); }
	void Quadratic(Pointf p1, Pointf p) override { Add('Q', {p1, p}); }
	void Cubic(Pointf p1, Pointf p2, Pointf p) override { Add('C', {p1, p2, p}); }
	void Close() override { records.push_back({'Z', {}}); }

private:
	double ascent;

	void Add(char op, std::initializer_list<Pointf> pts) {
		OutlineRecord r{op, {}};
		for(Pointf p : pts) {
			r.v.push_back(p.x);
			// Glyphs are rendered with y growing downward from the top of the cell, and the
			// baseline lies at the ascent. With ascent 90 a point at y 20 becomes 70, and a point
			// on the baseline becomes 0.
			r.v.push_back(ascent - p.y);
		}
		records.push_back(r);
	}
};

// The contours without a closing line back to the start: one side may draw it where the
// other closes implicitly.
std::vector<std::vector<OutlineRecord>> Contours(const std::vector<OutlineRecord>& records) {
	std::vector<std::vector<OutlineRecord>> r;
	for(const OutlineRecord& x : records) {
		if(x.op == 'M')
			r.emplace_back();
		// Records that come before the first M belong to no contour and are dropped.
		if(!r.empty())
			r.back().push_back(x);
	}
	// The record before Z is looked at: M 0 0, L 9 0, L 9 9, L 0 0, Z loses its last L. The size
	// test makes sure that record is not the M itself.
	for(auto& c : r)
		if(c.size() > 2 && c[c.size() - 2].op == 'L' && c[c.size() - 2].v == c[0].v)
			c.erase(c.end() - 2);
	return r;
}

// The same records, points equal within 1/32 pixel: GDI's outline is scaled in 26.6 fixed
// point.
::testing::AssertionResult SameOutline(const std::vector<OutlineRecord>& ours, const std::vector<OutlineRecord>& peer) {
	auto a = Contours(ours), b = Contours(peer);
	if(a.size() != b.size())
		return ::testing::AssertionFailure() << a.size() << " contours, fontTools has " << b.size();
	for(size_t i = 0; i < a.size(); i++) {
		if(a[i].size() != b[i].size())
			return ::testing::AssertionFailure() << "contour " << i << ": " << a[i].size() << " records, fontTools has " << b[i].size();
		for(size_t j = 0; j < a[i].size(); j++) {
			// Kind and number of values are compared first, so the loop over k never reads past
			// the shorter record.
			bool same = a[i][j].op == b[i][j].op && a[i][j].v.size() == b[i][j].v.size();
			for(size_t k = 0; same && k < a[i][j].v.size(); k++)
				same = fabs(a[i][j].v[k] - b[i][j].v[k]) <= 1 / 32.0;
			if(!same) {
				auto text = [](const OutlineRecord& r) {
					std::string s(1, r.op);
					for(double v : r.v)
						s += " " + std::to_string(v);
					return s;
				};
				return ::testing::AssertionFailure() << "contour " << i << " record " << j << ": " << text(a[i][j])
				                                     << ", fontTools has " << text(b[i][j]);
			}
		}
	}
	return ::testing::AssertionSuccess();
}

} // namespace

TEST(GlyphOutline, EqualsFontToolsContours) {
	const int ppem = 100;
	// The script reads this file directly, so it has to be the font that GDI uses for the sans
	// serif face; otherwise the contours cannot match.
	const char *ttf = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
	std::vector<int> codes = {'a', 'O', 'g', '8', '@', 'i', 0x161};
	PeerFolder tmp("outline");
	String cmd = Sprintf("/usr/bin/python3 " QEL_DRAW_PEERS "/fontpeer.py outline %s %d", ttf, ppem);
	for(int c : codes)
		cmd.Cat(" " + FormatIntDecimal(c));
	ASSERT_EQ(tmp.Shell(cmd), 0);
	std::map<int, std::vector<OutlineRecord>> want;
	int code = 0;
	for(const String& line : Lines(LoadFile(tmp("outline.txt")))) {
		std::istringstream in(line.Begin());
		OutlineRecord r;
		in >> r.op;
		// In the script's output C does not mean a cubic: it announces the character code that the
		// following records belong to. TrueType outlines have no cubics, so the letter is free.
		if(r.op == 'C') {
			in >> code;
			continue;
		}
		for(double v; in >> v;)
			r.v.push_back(v);
		want[code].push_back(r);
	}
	// A height of 100 is passed to GDI as -100, the em size in pixels, and therefore equals the
	// ppem given to the script.
	Font f = Font(Font::SANSSERIF, ppem);
	for(int c : codes) {
		OutlineRecorder r(f.GetAscent());
		f.RenderGlyph(r, 0, 0, c);
		// If the script wrote nothing for a code, want[c] is an empty list and the contour counts
		// differ, which fails as it should.
		EXPECT_TRUE(SameOutline(r.records, want[c])) << std::hex << c;
	}
}

TEST(GlyphOutline, ShiftedByThePosition) {
	// Only end points are collected, which is exact for T because its outline is made of straight
	// lines.
	struct Bounds : FontGlyphConsumer {
		double minx = 1e9, miny = 1e9, maxy = -1e9;
		void   Move(Pointf p) override { Add(p); }
		void   Line(Pointf p) override { Add(p); }
		void   Quadratic(Pointf, Pointf p) override { Add(p); }
		void   Cubic(Pointf, Pointf, Pointf p) override { Add(p); }
		void   Close() override {}
		void   Add(Pointf p) { minx = std::min(minx, p.x), miny = std::min(miny, p.y), maxy = std::max(maxy, p.y); }
	} b;
	Font f = Font(Font::SANSSERIF, 40);
	// The position is the top left of the character cell, not the baseline, so the foot of the T
	// lies at 50 plus the ascent.
	f.RenderGlyph(b, 100, 50, 'T');
	EXPECT_NEAR(b.maxy, 50 + f.GetAscent(), 0.05); // T stands on the baseline
	EXPECT_LT(b.miny, 50 + f.GetAscent() - 25);
	EXPECT_GE(b.minx, 100);
	EXPECT_LT(b.minx, 103);
}

TEST(FontData, IsTheFontFile) {
	String file = LoadFile("Z:\\usr\\share\\fonts\\truetype\\liberation\\LiberationMono-Regular.ttf");
	// Without this, an unreadable file could compare equal to an empty GetData result and the test
	// would pass.
	ASSERT_GT(file.GetLength(), 10000);
	String data = Font(Font::MONOSPACE, 13).GetData();
	EXPECT_EQ(data.GetLength(), file.GetLength());
	EXPECT_TRUE(data == file);
}
