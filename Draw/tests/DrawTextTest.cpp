// Drawing and measuring text, seen through a spy target: runs, replaced, composed and missing
// characters, underline and strikeout lines, rotation, the 8-bit forms, the ellipsis and
// multi-line text with tabs and access keys; sizes against GetTextExtentPoint32W.
#include "SpyDraw.h"

using namespace Qel;
using namespace QelTest;

namespace {

// An explicit ink, different from black and from the marker, so that it must arrive unchanged.
const Color INK(10, 20, 30);

int W(Font f, int c) { return f.GetCharWidth(c); }

// Adds up the single character widths of a zero-terminated text. The expected positions rest on
// this sum, so the tests hold for any font metrics but assume no kerning between characters.
int W(Font f, const wchar *s) {
	int w = 0;
	for(; *s; s++)
		w += f.GetCharWidth(*s);
	return w;
}

// Writes a text call as position, angle if not 0, text and font, for example "50,60@900 a" and the
// font. Characters from 128 up appear as their decimal code, so 0x4E2D reads U+20013.
std::string Run(const TextCall& t) {
	std::string s = std::to_string(t.x) + "," + std::to_string(t.y);
	if(t.angle)
		s += "@" + std::to_string(t.angle);
	s += " ";
	for(wchar c : t.text)
		s += c < 128 ? std::string(1, (char)c) : "U+" + std::to_string(c);
	return s + " " + t.font.ToString().Begin();
}

std::vector<std::string> Runs(const SpyDraw& w) {
	std::vector<std::string> r;
	for(const TextCall& t : w.texts)
		r.push_back(Run(t));
	return r;
}

// Builds the expected string for an unrotated run. It must keep the same format as Run; text
// beyond ASCII has to be passed already in the U+ form.
std::string At(int x, int y, const char *text, Font f) {
	return std::to_string(x) + "," + std::to_string(y) + " " + text + " " + f.ToString().Begin();
}

} // namespace

TEST(DrawText, RunsOfAtMostAThousand) {
	Font f = Font(Font::SANSSERIF, 13);
	std::wstring text;
	for(int i = 0; i < 2500; i++)
		text += (wchar)('a' + i % 26);
	SpyDraw w(Draw::NATIVE);
	// A length of -1 takes the text up to its terminating zero: 2500 characters, drawn as 1000,
	// 1000 and 500.
	w.DrawText(10, 20, 0, text.c_str(), -1, f, INK);
	ASSERT_EQ(w.texts.size(), 3u);
	int x = 10;
	for(int i = 0; i < 3; i++) {
		const TextCall& t = w.texts[i];
		EXPECT_EQ(t.text, text.substr(1000 * i, 1000));
		EXPECT_EQ(t.x, x);
		EXPECT_EQ(t.y, 20);
		EXPECT_EQ(t.font, f);
		EXPECT_EQ(t.ink, INK);
		EXPECT_TRUE(t.dx.empty());
		// The next run begins where the widths of this one end, so splitting must not move any
		// character.
		x += W(f, t.text.c_str());
	}
	// With advances: the runs carry their part, positions follow the advances.
	std::vector<int> dx(2500);
	for(int i = 0; i < 2500; i++)
		dx[i] = i % 3 + 1;
	w.texts.clear();
	// 2001 characters leave a last run of a single one. The advances repeat 1, 2, 3, so the first
	// 1000 add up to 333 * 6 + 1 = 1999 and the first 2000 to 666 * 6 + 3 = 3999.
	w.DrawText(0, 0, 0, text.c_str(), 2001, f, INK, dx.data());
	ASSERT_EQ(w.texts.size(), 3u);
	EXPECT_EQ(w.texts[1].x, 1999); // advances 1, 2, 3, 1, ...
	EXPECT_EQ(w.texts[2].x, 3999);
	EXPECT_EQ(w.texts[2].text.size(), 1u);
	EXPECT_EQ(w.texts[1].dx, std::vector<int>(dx.begin() + 1000, dx.begin() + 2000));
}

TEST(DrawText, InkAndTargets) {
	Font f = Font(Font::SANSSERIF, 13).Underline();
	// DRAWTEXTLINES marks a target that needs underline and strikeout drawn as separate lines, so
	// a Null ink has to suppress those as well as the text.
	SpyDraw lines(Draw::NATIVE | Draw::DRAWTEXTLINES);
	lines.DrawText(0, 0, 0, L"abc", 3, f, Color());
	EXPECT_TRUE(lines.calls.empty()) << "a Null ink draws nothing, no lines either";
	SpyDraw screen(Draw::NATIVE);
	screen.DrawText(0, 0, 0, L"abc", 3, f);
	ASSERT_EQ(screen.texts.size(), 1u);
	EXPECT_EQ(screen.texts[0].ink, StyleText());
	EXPECT_EQ(screen.texts[0].font, f) << "a target that underlines itself gets the flag";
	EXPECT_TRUE(screen.lines.empty());
	SpyDraw recording(Draw::DRAWING);
	// A recording target keeps the ink marker, but the font is stored with the face and height the
	// standard font has now.
	recording.DrawText(0, 0, 0, L"abc", 3, StdFont());
	EXPECT_EQ(recording.texts[0].ink, DefaultInk);
	EXPECT_EQ(recording.texts[0].font, Font(GetStdFont().GetFace(), GetStdFont().GetHeight())) << "resolved";
}

TEST(DrawText, CharactersTheFontLacks) {
	Font f = Font(Font::SANSSERIF, 13);
	// For a replaced character the two bearing fields do not hold bearings: they carry the face
	// and height of the replacement font, from which r is built. The assertion makes sure of that
	// reading.
	GlyphInfo g = GetGlyphMetricsCached(f, 0x4E2D);
	ASSERT_TRUE(g.IsReplaced());
	Font r = Font(g.leftBearing, g.rightBearing);
	Font square(Font::SANSSERIF, 13);
	SpyDraw w(Draw::NATIVE);
	// The literals are split because a hex escape takes all hex digits that follow, and c and d
	// are such digits. The font and its replacements lack 0x0FFF, which is drawn as the square
	// 0x25A1 (9633).
	w.DrawText(5, 7, 0, L"ab\x4E2D" L"c\x0FFF" L"d", -1, f, INK);
	int x = 5 + W(f, L"ab");
	// Text is placed by its top, so the replacement is moved down by the difference of the ascents
	// to stand on the same baseline. It can be negative when the replacement is the taller one.
	int rdown = f.GetAscent() - r.GetAscent();
	std::vector<std::string> want = {
		At(5, 7, "ab", f),
		std::to_string(x) + "," + std::to_string(7 + rdown) + " U+20013 " + r.ToString().Begin(),
		At(x + W(r, 0x4E2D), 7, "c", f),
		std::to_string(x + W(r, 0x4E2D) + W(f, 'c')) + ",7 U+9633 " + square.ToString().Begin(),
		At(x + W(r, 0x4E2D) + W(f, 'c') + W(square, 0x25A1), 7, "d", f),
	};
	EXPECT_EQ(Runs(w), want);

	// A Latin Extended-A letter the font lacks: its base letter, then the accent over it.
	int face = StrippedTestFace();
	// The face is the premise of the rest: it has to lack the two letters yet have their base
	// letters and the accent.
	ASSERT_GT(face, 0);
	Font t = Font(face, 20);
	ComposedGlyph cg;
	ASSERT_TRUE(GetComposedGlyph(t, 0x161, cg));
	ComposedGlyph capital;
	// The capital has its own accent position, and its accent is drawn with height 18 instead of
	// 20, so the small letter's values cannot be reused.
	ASSERT_TRUE(GetComposedGlyph(t, 0x160, capital));
	w.texts.clear();
	w.DrawText(0, 30, 0, L"a\x161\x160z", -1, t, INK);
	// The pen moves on by the base letter's width; the accent is laid over it and adds nothing.
	int a = W(t, 'a'), s = W(t, 's'), S = W(t, 'S');
	want = {
		At(0, 30, "a", t),
		At(a, 30, "s", t),
		std::to_string(a + cg.mark_x) + "," + std::to_string(30 + cg.mark_y) + " U+711 " + t.ToString().Begin(),
		At(a + s, 30, "S", t),
		std::to_string(a + s + capital.mark_x) + "," + std::to_string(30 + capital.mark_y) + " U+711 " +
		    Font(face, 18).ToString().Begin(),
		At(a + s + S, 30, "z", t),
	};
	EXPECT_EQ(Runs(w), want);
	// With advances the pen follows them also past the characters drawn one by one.
	int dx[] = {10, 20, 30, 40};
	w.texts.clear();
	w.DrawText(0, 0, 0, L"a\x161" L"b\x4E2D", 4, t, INK, dx);
	EXPECT_EQ(w.texts[2].x, 10 + cg.mark_x);
	EXPECT_EQ(w.texts[3].x, 30);
	EXPECT_EQ(w.texts[4].x, 60);
}

TEST(DrawText, UnderlineAndStrikeoutLines) {
	for(int height : {9, 13, 20, 41}) {
		// The flags are on the font passed in, but the run must arrive without them, or a target
		// that can underline would draw the lines twice.
		Font f = Font(Font::SERIF, height).Underline().Strikeout();
		SpyDraw w(Draw::NATIVE | Draw::DRAWTEXTLINES);
		w.DrawText(3, 4, 0, L"Tiles", 5, f, INK);
		ASSERT_EQ(w.texts.size(), 1u);
		EXPECT_EQ(w.texts[0].font, Font(Font::SERIF, height)) << "the lines are not the font's";
		int ascent = f.GetAscent(), descent = f.GetDescent(), h = ascent + descent;
		int width = W(f, L"Tiles"), thick = std::max(1, h / 20);
		// Both lines are measured from the baseline, 4 + ascent. With ascent 16 and descent 4, h
		// is 20: the underline is at 4 + 16 + 1 = 21, and the strikeout at 20 + (5 - 16) / 2 = 15,
		// as the division drops the fraction. The max keeps small fonts from getting a thickness
		// or distance of 0.
		int under = 4 + ascent + std::max(h / 15, 1), strike = 4 + ascent + (ascent / 3 - ascent) / 2;
		// The underline comes first and the strikeout second; the indexes below rely on it.
		ASSERT_EQ(w.lines.size(), 2u);
		EXPECT_EQ(SpyDraw::R(Rect(w.lines[0].x1, w.lines[0].y1, w.lines[0].x2, w.lines[0].y2)),
		          SpyDraw::R(Rect(3, under, 3 + width, under))) << height;
		EXPECT_EQ(SpyDraw::R(Rect(w.lines[1].x1, w.lines[1].y1, w.lines[1].x2, w.lines[1].y2)),
		          SpyDraw::R(Rect(3, strike, 3 + width, strike))) << height;
		EXPECT_EQ(w.lines[0].width, thick);
		EXPECT_EQ(w.lines[1].color, INK);
	}
	// Rotated a quarter turn: the line runs up, moved right from the baseline start.
	Font f = Font(Font::SANSSERIF, 20).Underline();
	SpyDraw w(Draw::NATIVE | Draw::DRAWTEXTLINES);
	w.DrawText(100, 200, 900, L"ab", 2, f, INK);
	int ascent = f.GetAscent(), h = ascent + f.GetDescent();
	// After a quarter turn, what was down now points right: ascent + d moves x instead of y, and
	// the text's width is taken off y.
	int d = std::max(h / 15, 1);
	ASSERT_EQ(w.lines.size(), 1u);
	EXPECT_EQ(SpyDraw::R(Rect(w.lines[0].x1, w.lines[0].y1, w.lines[0].x2, w.lines[0].y2)),
	          SpyDraw::R(Rect(100 + ascent + d, 200, 100 + ascent + d, 200 - W(f, L"ab"))));
}

// With an angle, characters go out one by one, even a and b that would share a run when upright,
// and each start is moved along the turned baseline.
TEST(DrawText, RotatedTextCharacterByCharacter) {
	Font f = Font(Font::SANSSERIF, 16);
	SpyDraw w(Draw::NATIVE);
	w.DrawText(50, 60, 900, L"ab\x4E2D", 3, f, INK);
	GlyphInfo g = GetGlyphMetricsCached(f, 0x4E2D);
	Font r = Font(g.leftBearing, g.rightBearing);
	// The same lowering to a shared baseline as for upright text, but at 900 it is added to x.
	int down = f.GetAscent() - r.GetAscent();
	int a = W(f, 'a'), b = W(f, 'b');
	// Along the baseline upward; the replacement's lowering turned with it, to the right.
	EXPECT_EQ(Runs(w), (std::vector<std::string>{
	                       "50,60@900 a " + std::string(f.ToString().Begin()),
	                       "50," + std::to_string(60 - a) + "@900 b " + f.ToString().Begin(),
	                       std::to_string(50 + down) + "," + std::to_string(60 - a - b) + "@900 U+20013 " + r.ToString().Begin(),
	                   }));
	w.texts.clear();
	// At half a turn the text runs left: the second character is at minus the width of the first,
	// with y unchanged.
	w.DrawText(0, 0, 1800, L"ab", 2, f, INK);
	EXPECT_EQ(w.texts[1].x, -a);
	EXPECT_EQ(w.texts[1].y, 0);
}

TEST(DrawText, EightBitForms) {
	Font f = Font(Font::SANSSERIF, 12);
	SpyDraw w(Draw::NATIVE);
	w.DrawString(0, 0, "\xC5\xBElu\xC5\xA5", f, INK); // UTF-8 in the default set
	// The count 2 is in bytes and ends the text after "ab", before the two-byte character.
	w.DrawTextUtf8(0, 0, "abc\xC3\xA9", f, INK, 2);  // a count of bytes
	w.DrawTextCharset(0, 0, "a\xF0\xE9", 0, Font(Font::SYMBOL, 12), INK); // the symbol face: byte codes
	// The symbol text may come in one run or several, so only the least number can be demanded
	// before the entries are indexed.
	ASSERT_GE(w.texts.size(), 3u);
	EXPECT_EQ(w.texts[0].text, L"\x17Elu\x165");
	EXPECT_EQ(w.texts[1].text, L"ab");
	// The remaining runs are joined, so the check is about the character codes, which must stay
	// the byte values 0xF0 and 0xE9, and not about how they are split.
	std::wstring symbol; // in runs or one by one, as the face has them
	for(size_t i = 2; i < w.texts.size(); i++)
		symbol += w.texts[i].text;
	EXPECT_EQ(symbol, L"a\xF0\xE9");
	EXPECT_EQ(MeasureString("\xC5\xBElu\xC5\xA5", f), GetTextSize(L"\x17Elu\x165", f));
	EXPECT_EQ(MeasureTextUtf8("abc", f, 2), GetTextSize(L"ab", f));
	EXPECT_EQ(GetWStringSize(WString(L"xyz"), f), GetTextSize(L"xyz", f, 3));
	EXPECT_EQ(StripTypeKeyword("class Qel::Font"), "Qel::Font");
	EXPECT_EQ(StripTypeKeyword("struct Qel::RGBA"), "Qel::RGBA");
}

// Sets the measured sizes against what GDI itself reports for the same font, over several faces,
// heights and styles.
TEST(TextSize, EqualsGetTextExtentPoint32W) {
	const wchar *texts[] = {L"Hello, World!", L"iiiiWWWW", L"Příliš žluťoučký kůň", L"Съешь же ещё этих мягких",
	                        L"0123456789 ()[]{} ~!@#$%^&*", L"\xE9\xE8\xEA\xEB\xC0\xC7"};
	for(int face : {1, 2, 3, 6})
		for(int height : {8, 13, 17, 30})
			for(int flags : {0, (int)Font::BOLD, (int)Font::ITALIC}) {
				Font f = Font(face, height).Flags(flags);
				GdiFont gdi(f);
				for(const wchar *t : texts) {
					// A text is compared only if the face has all its characters. For others the
					// width comes from a replacement font or a composed letter, which GDI need not
					// choose the same way.
					bool all = true;
					for(const wchar *s = t; *s; s++)
						all = all && gdi.Has(*s);
					if(!all)
						continue;
					SIZE sz = gdi.Extent(t);
					EXPECT_EQ(GetTextSize(t, f), Size(sz.cx, sz.cy)) << f << " " << WString(t).ToString().Begin();
				}
			}
	Font f = Font(Font::SANSSERIF, 13);
	// Control characters, the tab among them, have no width in this measure, yet the height is
	// still a full line.
	EXPECT_EQ(GetTextSize(L"\t\x01\x1F", f), Size(0, f.GetAscent() + f.GetDescent()));
	EXPECT_EQ(GetTextSize(L"", f).cx, 0);
	// The count ends the text before the tab, so the result is that of "abc" alone.
	EXPECT_EQ(GetTextSize(L"abc\tdef", f, 3), GetTextSize(L"abc", f));
}

// A text that fits, even exactly, stays whole. Otherwise the longest start that leaves room for
// the dots is kept, but at least one character, so widths 0 and W(a) - 1 both give "a..." although
// that is too wide.
TEST(TextLayout, Ellipsis) {
	Font f = Font(Font::SANSSERIF, 13);
	// The dots are drawn as a run of their own right after the kept text, so their width is
	// reserved as a whole: exactly "ab" plus e still keeps both letters.
	int e = 3 * W(f, '.');
	int abcdef = W(f, L"abcdef");
	struct {
		int                      width;
		std::vector<std::string> runs;
	} cases[] = {
		{abcdef, {At(0, 0, "abcdef", f)}},
		{abcdef + 50, {At(0, 0, "abcdef", f)}},
		{W(f, 'a') - 1, {At(0, 0, "a", f), At(W(f, 'a'), 0, "...", f)}},
		{0, {At(0, 0, "a", f), At(W(f, 'a'), 0, "...", f)}},
		{W(f, L"ab") + e, {At(0, 0, "ab", f), At(W(f, L"ab"), 0, "...", f)}},
		{abcdef - 1, {At(0, 0, "abc", f), At(W(f, L"abc"), 0, "...", f)}},
	};
	for(const auto& c : cases) {
		SpyDraw w(Draw::NATIVE);
		DrawTextWithEllipsis(w, 0, 0, c.width, L"abcdef", "...", f, INK);
		EXPECT_EQ(Runs(w), c.runs) << c.width;
	}
	SpyDraw w(Draw::NATIVE);
	// Width 0 again keeps one character, which here is two bytes long: the cut must fall between
	// characters, not bytes. The ellipsis is the single character 8230.
	DrawTextWithEllipsisUtf8(w, 0, 0, 0, "\xC5\xA1x", "\xE2\x80\xA6", f, INK);
	EXPECT_EQ(Runs(w), (std::vector<std::string>{"0,0 U+353 " + std::string(f.ToString().Begin()),
	                                              std::to_string(W(f, 0x161)) + ",0 U+8230 " + f.ToString().Begin()}));
}

// The width is that of the widest line. The lines are the newlines plus one, so an empty text has
// the height of one and "a\n" of two.
TEST(TextLayout, MultiLineSize) {
	Font f = Font(Font::SANSSERIF, 13);
	// Tab stops lie two line heights apart. A tab goes to the next stop instead of adding a fixed
	// width: "x\ty" is one stop plus y, the x being lost in it.
	int lh = f.GetAscent() + f.GetDescent(), tab = 2 * lh;
	struct {
		const wchar *text;
		Size         size;
	} cases[] = {
		{L"", Size(0, lh)},
		{L"a", Size(W(f, 'a'), lh)},
		{L"a\n", Size(W(f, 'a'), 2 * lh)},
		{L"\n\n", Size(0, 3 * lh)},
		{L"ab\ncdef\nx", Size(W(f, L"cdef"), 3 * lh)},
		{L"\t", Size(tab, lh)},
		{L"\t\t", Size(2 * tab, lh)},
		{L"x\ty", Size(tab + W(f, 'y'), lh)},
		{L"\x01\x02z", Size(W(f, 'z'), lh)},
	};
	for(const auto& c : cases) {
		EXPECT_EQ(GetMultiLineTextSize(c.text, f), c.size) << WString(c.text).ToString().Begin();
		// The height function has to agree with the size for every text, empty ones included.
		EXPECT_EQ(GetMultiLineTextHeight(c.text, f), c.size.cy);
	}
}

TEST(TextLayout, MultiLineDrawingAndAccessKeys) {
	Font f = Font(Font::SANSSERIF, 13);
	int lh = f.GetAscent() + f.GetDescent(), tab = 2 * lh;
	// The expected positions below rest on these widths: Kill ends before the first stop, while
	// Open passes it and has its tab lead to the second.
	ASSERT_LT(W(f, L"Kill"), tab);
	ASSERT_GT(W(f, L"Open"), tab); // its tab goes to the second stop
	ASSERT_LT(W(f, L"Open"), 2 * tab);
	// The runs are drawn as without a key; the key gets a bar of its own below the baseline.
	int t = std::max(f.GetAscent() / 16, 1), under = f.GetAscent() + t;
	auto bar = [&](int x, int y, int cx) {
		return "FillRect " + SpyDraw::R(Rect(x, y + under, x + cx, y + under + t)) + " " + SpyDraw::C(INK);
	};
	struct {
		const wchar             *text;
		dword                    key;
		std::vector<std::string> runs;
		std::vector<std::string> bars;
	} cases[] = {
		{L"Open\tFile\nSave", 'F', {At(100, 50, "Open", f), At(100 + 2 * tab, 50, "File", f), At(100, 50 + lh, "Save", f)},
		 {bar(100 + 2 * tab, 50, W(f, 'F'))}},
		{L"FooF", 'F', {At(100, 50, "FooF", f)}, {bar(100, 50, W(f, 'F'))}},
		{L"Kill\tIdle", 'I' | 2 << 16, {At(100, 50, "Kill", f), At(100 + tab, 50, "Idle", f)},
		 {bar(100 + W(f, 'K'), 50, W(f, 'i'))}},
		{L"ab\tcI", 'I' | 2 << 16, {At(100, 50, "ab", f), At(100 + tab, 50, "cI", f)},
		 {bar(100 + tab + W(f, 'c'), 50, W(f, 'I'))}},
		// The position counts in the whole text; a position that does not match falls back
		// to the first matching character.
		{L"ab\tIx\nyI", 'I' | 8 << 16, {At(100, 50, "ab", f), At(100 + tab, 50, "Ix", f), At(100, 50 + lh, "yI", f)},
		 {bar(100 + W(f, 'y'), 50 + lh, W(f, 'I'))}},
		{L"ab\tIx", 'I' | 9 << 16, {At(100, 50, "ab", f), At(100 + tab, 50, "Ix", f)}, {bar(100 + tab, 50, W(f, 'I'))}},
		{L"\xE9x", 'E', {"100,50 U+233x " + std::string(f.ToString().Begin())}, {bar(100, 50, W(f, 0xE9))}},
		{L"plain", 0, {At(100, 50, "plain", f)}, {}},
		{L"plain", 'Q', {At(100, 50, "plain", f)}, {}},
	};
	for(const auto& c : cases) {
		SpyDraw w(Draw::NATIVE);
		DrawMultiLineText(w, 100, 50, c.text, f, INK, c.key);
		EXPECT_EQ(Runs(w), c.runs) << WString(c.text).ToString().Begin();
		// At most one bar is expected, even if the key's letter occurs twice as in "FooF", and
		// none when the key is 0 or not found. The accented first letter of one case answers to
		// plain E.
		EXPECT_EQ(w.Fills(), c.bars) << WString(c.text).ToString().Begin();
	}
	// Tab stops count from x: a tab at a stop moves a whole step on.
	SpyDraw w(Draw::NATIVE);
	// The first tab leads to 7 + tab, where x is drawn. The next goes on to the second stop, and
	// the third, starting right on that stop, moves to the third.
	DrawMultiLineText(w, 7, 0, L"\tx\t\ty", f, INK);
	EXPECT_EQ(w.texts[0].x, 7 + tab);
	EXPECT_EQ(w.texts[1].x, 7 + 3 * tab);
}
