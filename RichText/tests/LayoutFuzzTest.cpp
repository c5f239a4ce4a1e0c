// Random and mutated markup laid out and painted at random widths (0 and 1 among them) and
// queried at every position: no crash, no endless loop, every answer inside the text.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

#include <random>

using namespace Qel;

TEST(LayoutFuzz, RandomMarkupLaysOutPaintsAndAnswers) {
	const char *corpus[] = {
		"[* abc]def", "{{1:2 a||b||c}}", "++a||b--c++", "[# a b c d e f g h i j&]", "[~300~>600 a-|b-|c&]",
		"{{1:1:1-1 a||b||c::+1 d||e||f||g||h||i}}", "[oO2 bullet&][N1m.; one&]", "{{1:1@3l20/30vH50k a::R9 b}}",
		"^Hhead {:VALUE:PAGENUMBER:}^^a^^b", "{{1 x{{1:1 in||::!* y}}}}", "@@Thing:300*200`ab`", "[+300 big&][-10 tiny]",
		"{{1:1~ a||b}}", "[l500i-200r300 margins and a negative indent&]", "[b100a200 spaced&]",
	};
	// Mostly characters that mean something in markup, plus a raw control byte; the draw below
	// uses sizeof minus one, so the closing zero is never inserted.
	const char alphabet[] = "[]{}|:-+&_`@$^#~*/!.,;0123456789 abcAHFNPsgtlnmio()\x01";
	// The fixed seed makes each run of a build draw the same markup, so a failing round comes
	// back.
	std::mt19937 rnd(9876);
	for(int round = 0; round < 3000; round++) {
		std::string s = corpus[rnd() % (sizeof(corpus) / sizeof(*corpus))];
		int edits = rnd() % 5;
		for(int e = 0; e < edits; e++) {
			// May equal s.size(), so text can also be added at the very end.
			size_t at = s.empty() ? 0 : rnd() % (s.size() + 1);
			switch(rnd() % 3) {
			case 0: s.insert(at, 1, alphabet[rnd() % (sizeof(alphabet) - 1)]); break;
			case 1: if(at < s.size()) s.erase(at, 1); break;
			case 2: s = s.substr(0, at) + corpus[rnd() % (sizeof(corpus) / sizeof(*corpus))] + s.substr(at); break;
			}
		}
		SCOPED_TRACE(s);
		RichText doc = ParseQtf(s.c_str());
		int widths[] = {0, 1, 37, 400, 3000};
		int cx = widths[rnd() % 5];
		int cy = rnd() % 2 ? 0x0FFFFFFF : 200 + rnd() % 2000;
		Rect page(0, 0, cx, cy);
		PagePos end = doc.GetHeightOnPage(page);
		EXPECT_GE(end.page, 0);
		QelTest::SpyDraw w;
		SimplePageDraw pw(w);
		RichPaintInfo pi;
		pi.zoom = Zoom(rnd() % 3 ? 96 : 1, 600);
		// The start is -2 to 2 and the end 0 to 29, so the selection may be empty, reversed or
		// partly outside the text.
		pi.selection_start = (int)(rnd() % 5) - 2;
		pi.selection_end = (int)(rnd() % 30);
		pi.codes_ink = rnd() % 2 ? Color(0, 0, 255) : Color();
		doc.Paint(pw, page, pi);
		int n = doc.TextLength();
		// The step limits a round to 20 queries: n = 100 gives a step of 6 and visits 0, 6, up to
		// 96, while a text shorter than 20 is queried at every position, its end included.
		for(int pos = 0; pos <= n; pos += 1 + n / 20) {
			RichCaret c = doc.CaretAt(pos, page);
			// The caret's own corner is hit-tested. Only the range is checked, as the position
			// found need not be pos.
			int at = doc.PositionAt(c.left, PagePos(c.page, c.top), page);
			EXPECT_GE(at, 0);
			EXPECT_LE(at, n);
			int v = doc.VerticalMove(pos, c.left, page, rnd() % 2 ? 1 : -1);
			EXPECT_LE(v, n);
		}
		EXPECT_GE(doc.GetWidth(), 0);
	}
}
