// Recorded drawings: the recorder's byte format and rules, replay at 1:1 and at other sizes
// through a spy target, inline operands, nesting and forwarding, and damaged streams.
#include "DrawingFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

const Color INK(10, 20, 30);

// Records the calls made by ops into a fresh recorder. The size matters as much as the ops,
// because playback scales by the ratio of the target rectangle to it.
Drawing Record(Size size, const std::function<void(DrawingDraw&)>& ops)
{
	DrawingDraw w(size);
	ops(w);
	return w.FinishDrawing();
}

// Plays into a spy the caller has set up, for tests that change its flags first or look at its
// texts and images afterwards. The log is returned as a copy and is not cleared here, so a reused
// spy would keep its earlier calls.
std::vector<std::string> Play(const Drawing& d, const Rect& target, SpyDraw& spy)
{
	spy.DoDrawing(target, d);
	return spy.calls;
}

// Uses a new spy for each call, so the log holds this playback alone.
std::vector<std::string> Play(const Drawing& d, const Rect& target)
{
	SpyDraw spy;
	return Play(d, target, spy);
}

// The expected log line of a fill. It takes edges, not a width and height: a recorded FillRect(1,
// 1, 2, 2) is expected as Fill(1, 1, 3, 3). Going through the spy's own formatters keeps the text
// in step with what it logs.
std::string Fill(int l, int t, int r, int b, Color c = INK)
{
	return "FillRect " + SpyDraw::R(Rect(l, t, r, b)) + " " + SpyDraw::C(c);
}

} // namespace

// Pins the stored format in two parts: a table compares the stream of single operations with bytes
// put together by hand, then one recording of five value-taking operations checks what lands
// beside the stream.
TEST(DrawingRecorder, OperandEncodings) {
	Font font = Font(Font::SANSSERIF, 13).Italic();
	Point v[] = {Point(1, 2), Point(3, 4), Point(5, 6)};
	// c2 covers two of the three points. The recorder stores the vertex count 3 and the line count
	// 2 as given; it does not make them agree.
	int c2[] = {2}, c3[] = {3}, d1[] = {1};
	// One advance for each length of the count form: 6 is stored as the byte 7, 260 as the byte
	// 255 followed by the int32 261.
	int adv[] = {6, 260};
	// Clip calls take a width and height but store edges, so 1, 2, 3, 4 becomes 1, 2, 4, 6, while
	// a fill keeps 1, 2, 3, 4. An ellipse's pen width uses the count form, where 300 is 255
	// followed by 301; line and arc widths are plain int32. In the text rows the byte 0xFF
	// precedes characters stored as two bytes each, and a last byte of 0 or 1 tells whether
	// advances follow.
	struct {
		const char *name;
		std::function<void(DrawingDraw&)> ops;
		String bytes;
	} cases[] = {
		{"push state", [](DrawingDraw& w) { w.PushState(); }, OpBytes().Op(1).Get()},
		{"pop state", [](DrawingDraw& w) { w.PopState(); }, OpBytes().Op(7).Get()},
		{"push offset", [](DrawingDraw& w) { w.PushOffset(-3, 4); }, OpBytes().Op(2).Pt(-3, 4).Get()},
		{"push clip", [](DrawingDraw& w) { w.PushClip(1, 2, 3, 4); }, OpBytes().Op(3).Rc(1, 2, 4, 6).Get()},
		{"clip offset", [](DrawingDraw& w) { w.PushClipOffset(1, 2, 3, 4); }, OpBytes().Op(4).Rc(1, 2, 4, 6).Get()},
		{"exclude", [](DrawingDraw& w) { w.ExcludeClip(1, 2, 3, 4); }, OpBytes().Op(5).Rc(1, 2, 4, 6).Get()},
		{"intersect", [](DrawingDraw& w) { w.IntersectClip(1, 2, 3, 4); }, OpBytes().Op(6).Rc(1, 2, 4, 6).Get()},
		{"fill", [](DrawingDraw& w) { w.FillRect(1, 2, 3, 4, INK); }, OpBytes().Op(8).Rc(1, 2, 3, 4).Ink(INK).Get()},
		{"default ink passes", [](DrawingDraw& w) { w.FillRect(1, 2, 3, 4, DefaultInk); },
		 OpBytes().Op(8).Rc(1, 2, 3, 4).Ink(DefaultInk).Get()},
		{"line", [](DrawingDraw& w) { w.DrawLine(1, 2, 3, 4, 5, INK); }, OpBytes().Op(12).Rc(1, 2, 3, 4).Int(5).Ink(INK).Get()},
		{"ellipse", [](DrawingDraw& w) { w.DrawEllipse(Rect(1, 2, 3, 4), INK, 300, Color()); },
		 OpBytes().Op(13).Rc(1, 2, 3, 4).Ink(INK).Byte(255).Int(301).Ink(Color()).Get()},
		{"ellipse, Null pen", [](DrawingDraw& w) { w.DrawEllipse(Rect(1, 2, 3, 4), INK, INT_NULL, INK); },
		 OpBytes().Op(13).Rc(1, 2, 3, 4).Ink(INK).Byte(255).Int(INT_NULL + 1).Ink(INK).Get()},
		{"arc: colour before width", [](DrawingDraw& w) { w.DrawArc(Rect(1, 2, 3, 4), Point(5, 6), Point(7, 8), 9, INK); },
		 OpBytes().Op(15).Rc(1, 2, 3, 4).Pt(5, 6).Pt(7, 8).Ink(INK).Int(9).Get()},
		{"text", [&](DrawingDraw& w) { w.DoText(1, 2, 900, L"h\x0161", font, INK, 2, nullptr); },
		 OpBytes().Op(14).Int(1).Int(2).Int(900).Serial(font).Ink(INK).Count(2).Byte(0xFF).Raw(L"h\x0161", 4).Byte(0).Get()},
		{"text with advances", [&](DrawingDraw& w) { w.DoText(1, 2, 0, L"ab", font, INK, 2, adv); },
		 OpBytes().Op(14).Int(1).Int(2).Int(0).Serial(font).Ink(INK).Count(2).Byte(0xFF).Raw(L"ab", 4).Byte(1)
		     .Count(6).Count(260).Get()},
		{"text, n from the terminator", [&](DrawingDraw& w) { w.DoText(0, 0, 0, L"xyz", font, INK, -1, nullptr); },
		 OpBytes().Op(14).Int(0).Int(0).Int(0).Serial(font).Ink(INK).Count(3).Byte(0xFF).Raw(L"xyz", 6).Byte(0).Get()},
		{"polylines", [&](DrawingDraw& w) { w.DoPolylines(v, 3, c2, 1, 4, INK, Color(1, 1, 1)); },
		 OpBytes().Op(16).Count(2).Int(4).Ink(INK).Ink(Color(1, 1, 1)).Int(3).Int(1).Raw(v, 24).Int(2).Get()},
		{"polygons", [&](DrawingDraw& w) { w.DoPolygons(v, 3, c3, 1, d1, 1, INK, 2, Color(), 0x1122334455667788ULL, Color()); },
		 OpBytes().Op(17).Count(2).Ink(INK).Int(2).Ink(Color()).Int64(0x1122334455667788LL).Ink(Color()).Int(3).Int(1)
		     .Int(1).Raw(v, 24).Int(3).Int(1).Get()},
		{"data", [](DrawingDraw& w) { w.DrawData(1, 2, 3, 4, "payload", "QTF"); },
		 OpBytes().Op(18).Rc(1, 2, 3, 4).Str("QTF").Get()},
		{"image", [](DrawingDraw& w) { w.DrawImage(1, 2, 3, 4, Image(), Rect(5, 6, 7, 8)); },
		 OpBytes().Op(9).Rc(1, 2, 3, 4).Rc(5, 6, 7, 8).Ink(Color()).Get()},
		{"drawing", [](DrawingDraw& w) { w.DoDrawing(Rect(1, 2, 3, 4), Drawing()); }, OpBytes().Op(11).Rc(1, 2, 3, 4).Get()},
		{"painting", [](DrawingDraw& w) { w.DoPainting(Rect(1, 2, 3, 4), Painting()); }, OpBytes().Op(19).Rc(1, 2, 3, 4).Get()},
		{"escape", [](DrawingDraw& w) { w.SendEscape("esc"); }, OpBytes().Op(20).Get()},
	};
	for(const auto& c : cases) {
		Drawing d = Record(Size(10, 10), c.ops);
		// Compared as hexadecimal so that a failure shows the differing bytes, with the row's name
		// to find it.
		EXPECT_EQ(OpHex(d.GetData()), OpHex(c.bytes)) << c.name;
	}

	// The value-taking operations put their operand beside the stream, in op order.
	Image img = SolidImage(2, 3, RGBA{1, 2, 3, 255});
	Drawing inner = Record(Size(5, 5), [](DrawingDraw& w) { w.PushState(); });
	Painting p(Sizef(1.5, 2.5), "cmd", ValueArray());
	// Five operations with one value each, so the index of a value below equals the position of
	// its call here.
	Drawing d = Record(Size(10, 10), [&](DrawingDraw& w) {
		w.DrawImage(0, 0, img);
		w.DrawData(0, 0, 1, 1, "payload", "QTF");
		w.DoDrawing(Rect(0, 0, 5, 5), inner);
		w.DoPainting(Rect(0, 0, 5, 5), p);
		w.SendEscape("esc");
	});
	const ValueArray& val = d.GetValues();
	// Stops the test here if the count is wrong, since the checks below index up to val[4].
	ASSERT_EQ(val.GetCount(), 5);
	EXPECT_EQ(val[0].GetType(), (int)IMAGE_V);
	EXPECT_TRUE(Image(val[0]) == img);
	EXPECT_EQ(val[1], Value("payload"));
	EXPECT_EQ(val[2].GetType(), (int)DRAWING_V);
	EXPECT_TRUE(Drawing(val[2]) == inner);
	EXPECT_EQ(val[3].GetType(), (int)PAINTING_V);
	EXPECT_TRUE(Painting(val[3]) == p);
	EXPECT_EQ(val[4], Value("esc"));
}

// Each dropped call has a single reason to be dropped: a Null colour, no characters, a lone
// vertex, two Null polyline colours or no vertices. The other arguments are valid, so a rule that
// stops working shows up as bytes in the stream.
TEST(DrawingRecorder, WhatRecordsNothing) {
	Point one[] = {Point(1, 1)};
	Point two[] = {Point(1, 1), Point(2, 2)};
	// Counts that match the arrays one and two, so that a mismatch cannot be what suppresses a
	// call.
	int n1 = 1, n2 = 2;
	Drawing d = Record(Size(10, 10), [&](DrawingDraw& w) {
		w.FillRect(0, 0, 5, 5, Color());
		w.DrawText(0, 0, 0, L"abc", 3, StdFont(), Color());
		w.DoText(0, 0, 0, L"abc", StdFont(), INK, 0, nullptr);
		w.DoText(0, 0, 0, L"", StdFont(), INK, -1, nullptr);
		w.DoPolylines(one, 1, &n1, 1, 1, INK, Color());
		w.DoPolylines(two, 2, &n2, 1, 1, Color(), Color());
		w.DoPolygons(two, 0, &n2, 1, &n1, 1, INK, 1, INK, 0, Color());
	});
	EXPECT_EQ(OpHex(d.GetData()), "");
	EXPECT_TRUE(d.GetValues().IsEmpty());

	// Polygons test no colour: a Null fill is still an outline.
	d = Record(Size(10, 10), [&](DrawingDraw& w) { w.DoPolygons(two, 2, &n2, 1, &n1, 1, Color(), 1, Color(), 0, Color()); });
	EXPECT_FALSE(d.IsEmpty());
}

// Takes one recorder through three recordings. Finishing hands over the ops and values and leaves
// the recorder empty but usable; Create then gives it a new size and dots setting.
TEST(DrawingRecorder, TargetFactsAndReuse) {
	DrawingDraw w(120, 80);
	EXPECT_EQ(w.GetCaps(), (dword)Draw::DRAWING);
	EXPECT_EQ(DrawingDraw(1, 1, true).GetCaps(), (dword)(Draw::DRAWING | Draw::DOTS));
	EXPECT_EQ(w.GetPageSize(), Size(120, 80));
	EXPECT_EQ(w.GetPaintArea(), Rect(0, 0, 120, 80));
	// The recorder answers that everything is visible, even far outside its page. A caller that
	// skips hidden parts therefore still records them.
	EXPECT_TRUE(w.IsVisible(-1000, -1000, 1, 1));
	// This push is also the only op of the first recording below, with the edges 500 + 1 = 501. It
	// succeeds although it lies outside the 120 x 80 page.
	EXPECT_TRUE(w.PushClip(500, 500, 1, 1));
	EXPECT_EQ(w.GetDefaultInk(), DefaultInk);

	Drawing first = w.FinishDrawing();
	EXPECT_EQ(first.GetSize(), Size(120, 80));
	EXPECT_EQ(OpHex(first.GetData()), OpHex(OpBytes().Op(3).Rc(500, 500, 501, 501).Get()));
	EXPECT_TRUE(w.FinishDrawing().IsEmpty()) << "finishing leaves the recorder empty";

	// Values recorded after finishing belong to the new ops, not after the old ones.
	w.SendEscape("one");
	Drawing second = w.FinishDrawing();
	EXPECT_EQ(second.GetValues().GetCount(), 1);

	w.Create(Size(7, 9), true);
	w.PushState();
	Drawing third = w.FinishDrawing();
	EXPECT_EQ(third.GetSize(), Size(7, 9));
	EXPECT_EQ(w.GetCaps(), (dword)(Draw::DRAWING | Draw::DOTS));
	EXPECT_EQ(OpHex(third.GetData()), OpHex(OpBytes().Op(1).Get()));
}

// Replaying into a recorder gives back the original bytes between one clip-offset push and its
// pop. This holds only without scaling, so both targets measure 100 x 50; the second, from -7 to
// 93 and from 9 to 59, shows that a shifted origin changes nothing but the opening push.
TEST(DrawingPlayer, SameSizeReplayIsByteIdentical) {
	Drawing d = EveryOperation();
	for(Rect target : {Rect(0, 0, 100, 50), Rect(-7, 9, 93, 59)}) {
		DrawingDraw again(100, 50);
		// The qualified call runs the base player, which replays op by op. The recorder's own
		// DoDrawing would store the whole drawing as a single operation with a value.
		again.Draw::DoDrawing(target, d);
		Drawing r = again.FinishDrawing();
		String expected = OpBytes().Op(4).Rc(target.left, target.top, target.right, target.bottom).Get() +
		                  d.GetData() + OpBytes().Op(7).Get();
		EXPECT_EQ(OpHex(r.GetData()), OpHex(expected));
		// The added push and pop carry no values, so the array must come through unchanged.
		EXPECT_TRUE(r.GetValues() == d.GetValues());
	}
}

// Doubles a 100 x 50 drawing. The target's origin of 10, 10 appears only in the opening push, as
// later coordinates are relative to it. Positive pen widths double with the shapes, line widths of
// 0 and -1 pass unchanged, and the image's source rectangle stays in the pixels of the image.
TEST(DrawingPlayer, MappingToALargerRectangle) {
	Drawing d = Record(Size(100, 50), [](DrawingDraw& w) {
		w.FillRect(0, 0, 10, 10, INK);
		w.DrawLine(0, 0, 50, 25, 1, INK);
		w.DrawLine(0, 0, 50, 25, 0, INK);
		w.DrawLine(0, 0, 50, 25, -1, INK);
		w.DrawEllipse(Rect(1, 1, 3, 3), INK, 3, INK);
		w.DrawArc(Rect(0, 0, 10, 10), Point(10, 5), Point(5, 0), 2, INK);
		w.DrawImage(1, 2, 3, 4, Image(), Rect(0, 0, 1, 1));
	});
	SpyDraw spy;
	// With this off the spy logs the image operation itself, so its mapped rectangle can be
	// checked: x 1 and width 3 become the edges 2 and 8.
	spy.baseImages = false;
	std::string c = SpyDraw::C(INK);
	EXPECT_EQ(Play(d, Rect(10, 10, 210, 110), spy), (std::vector<std::string>{
		"PushClipOffset (10, 10, 210, 110)", Fill(0, 0, 20, 20), "Line (0, 0, 100, 50) 2 " + c,
		"Line (0, 0, 100, 50) 0 " + c, "Line (0, 0, 100, 50) -1 " + c, "Ellipse (2, 2, 6, 6) " + c + " 6 " + c,
		"Arc (0, 0, 20, 20) [20, 10] [10, 0] 4 " + c, "Image (2, 4, 8, 12) (0, 0, 1, 1) Color(Null)", "PopState"}));
}

// At half size, positions are mapped from the drawing's origin and then made relative to the
// mapped offset. The offset 3 becomes 1; the fill's right edge, 3 + 3 = 6, becomes 3, which is 2
// from the offset. Scaling the width 3 by itself would give 1, and the shape would be a pixel
// narrower than the same fill drawn without an offset.
TEST(DrawingPlayer, OffsetsMapLikeAbsolutePositions) {
	Drawing d = Record(Size(200, 200), [](DrawingDraw& w) {
		w.PushOffset(3, 3);
		w.FillRect(0, 0, 3, 3, INK);
		w.PopState();
		w.FillRect(3, 3, 3, 3, INK);
		w.PushClipOffset(3, 3, 10, 10);
		w.FillRect(0, 0, 3, 3, INK);
		w.PopState();
	});
	EXPECT_EQ(Play(d, Rect(0, 0, 100, 100)), (std::vector<std::string>{
		"PushClipOffset (0, 0, 100, 100)", "PushOffset [1, 1]", Fill(0, 0, 2, 2), "PopState", Fill(1, 1, 3, 3),
		"PushClipOffset (1, 1, 6, 6)", Fill(0, 0, 2, 2), "PopState", "PopState"}));
}

TEST(DrawingPlayer, PolylineAndPolygonWidths) {
	Point v[] = {Point(0, 0), Point(10, 5)};
	int n = 2, one = 1;
	// Records both shapes with the same width. In the log, index 0 is the opening push, 1 the
	// polylines and 2 the polygons.
	auto record = [&](int width) {
		return Record(Size(100, 50), [&](DrawingDraw& w) {
			w.DoPolylines(v, 2, &n, 1, width, INK, Color());
			w.DoPolygons(v, 2, &n, 1, &one, 1, INK, width, Color(), 0, Color());
		});
	};
	std::string c = SpyDraw::C(INK);
	// Polylines map only a positive width, polygons any width.
	EXPECT_EQ(Play(record(-1), Rect(0, 0, 200, 100)), (std::vector<std::string>{
		"PushClipOffset (0, 0, 200, 100)", "Polylines [0, 0][20, 10] {2} -1 " + c + " Color(Null)",
		"Polygons [0, 0][20, 10] {2} {1} " + c + " -2 Color(Null) 0 Color(Null)", "PopState"}));
	EXPECT_EQ(Play(record(2), Rect(0, 0, 200, 100))[1], "Polylines [0, 0][20, 10] {2} 4 " + c + " Color(Null)");
	// At the drawing's own size everything passes as stored.
	EXPECT_EQ(Play(record(-1), Rect(5, 5, 105, 55)), (std::vector<std::string>{
		"PushClipOffset (5, 5, 105, 55)", "Polylines [0, 0][10, 5] {2} -1 " + c + " Color(Null)",
		"Polygons [0, 0][10, 5] {2} {1} " + c + " -1 Color(Null) 0 Color(Null)", "PopState"}));
}

// Covers how playback derives a text's position, advances, font size and angle, with stored
// advances and without.
TEST(DrawingPlayer, TextAdvancesFontAndAngle) {
	Font f(Font::SANSSERIF, 20);
	// Played at half size. It is the running sum that is scaled and cut to an integer, and each
	// advance is the difference of two such sums, so rounding errors do not pile up. For 3, 3, 3
	// the sums 3, 6, 9 become 1, 3, 4, which gives 1, 2, 1. For -1, 0, 7 the sums -1, -1, 6 become
	// 0, 0, 3.
	struct {
		std::vector<int> stored;
		std::vector<int> played;
	} cases[] = {{{10, 10, 10}, {5, 5, 5}}, {{3, 3, 3}, {1, 2, 1}}, {{-1, 0, 7}, {0, 0, 3}}};
	for(const auto& c : cases) {
		Drawing d = Record(Size(200, 100), [&](DrawingDraw& w) { w.DoText(20, 40, 0, L"abc", f, INK, 3, c.stored.data()); });
		SpyDraw spy;
		Play(d, Rect(0, 0, 100, 50), spy);
		// Guards the indexing below: without a text the test ends here.
		ASSERT_EQ(spy.texts.size(), 1u);
		EXPECT_EQ(spy.texts[0].dx, c.played) << c.stored[0];
		EXPECT_EQ(spy.texts[0].x, 10);
		EXPECT_EQ(spy.texts[0].y, 20);
		EXPECT_EQ(spy.texts[0].font.GetHeight(), 10);
		// A font width of 0 stays 0 under scaling, while the height goes from 20 to 10.
		EXPECT_EQ(spy.texts[0].font.GetWidth(), 0);
	}

	// Without stored advances the unscaled widths are scaled; the width field takes the
	// integer part of the factor.
	Drawing d = Record(Size(100, 50), [&](DrawingDraw& w) { w.DoText(0, 0, 0, L"mi", Font(f).Width(7), INK, 2, nullptr); });
	SpyDraw spy;
	Play(d, Rect(0, 0, 300, 150), spy);
	ASSERT_EQ(spy.texts.size(), 1u);
	// The unscaled font, as recorded. Its character widths times 3 are the expected advances;
	// measuring the enlarged font of height 60 could give other numbers.
	Font wide = Font(f).Width(7);
	EXPECT_EQ(spy.texts[0].dx, (std::vector<int>{3 * wide.GetCharWidth('m'), 3 * wide.GetCharWidth('i')}));
	EXPECT_EQ(spy.texts[0].font.GetWidth(), 21);
	EXPECT_EQ(spy.texts[0].font.GetHeight(), 60);

	// Angles are reduced to the remainder by 3600, which keeps its sign: 3700 plays as 100, 7200
	// as 0, and -100 stays -100. The sizes are equal, so this happens without scaling too.
	for(auto a : {std::pair(3700, 100), std::pair(-100, -100), std::pair(7200, 0)}) {
		Drawing t = Record(Size(10, 10), [&](DrawingDraw& w) { w.DoText(0, 0, a.first, L"a", f, INK, 1, nullptr); });
		SpyDraw s;
		Play(t, Rect(0, 0, 10, 10), s);
		ASSERT_EQ(s.texts.size(), 1u);
		EXPECT_EQ(s.texts[0].angle, a.second) << a.first;
	}

	// A height of 0 plays as the font's cell height less its internal leading.
	Font zero(Font::SANSSERIF, 0);
	// Played at its own size, so that no scaling enters the expected height.
	Drawing z = Record(Size(10, 10), [&](DrawingDraw& w) { w.DoText(0, 0, 0, L"a", zero, INK, 1, nullptr); });
	SpyDraw s;
	Play(z, Rect(0, 0, 10, 10), s);
	ASSERT_EQ(s.texts.size(), 1u);
	EXPECT_EQ(s.texts[0].font.GetHeight(), zero.GetAscent() + zero.GetDescent() - zero.GetInternalLeading());
}

// A zero width or height, in the target or in the drawing, ends playback before the opening push,
// so the log is empty, without even the usual push and pop.
TEST(DrawingPlayer, EmptySizesPlayNothing) {
	Drawing d = Record(Size(10, 10), [](DrawingDraw& w) { w.FillRect(0, 0, 5, 5, INK); });
	EXPECT_TRUE(Play(d, Rect(0, 0, 0, 10)).empty());
	EXPECT_TRUE(Play(d, Rect(0, 0, 10, 0)).empty());
	// The same op bytes under a width of 0, so only the size can be what stops them.
	EXPECT_TRUE(Play(Drawing(Size(0, 10), d.GetData(), ValueArray()), Rect(0, 0, 10, 10)).empty());
	// The two calls are the opening push and the closing pop, with no operation between them.
	EXPECT_TRUE(Play(Drawing(), Rect(0, 0, 10, 10)).size() == 2u) << "the Null size is no zero size";
}

// An unknown op code is passed over by itself and playback goes on with the next byte. A truncated
// operand, in contrast, ends playback.
TEST(DrawingPlayer, SkippedCodesAndTheOpStreamEnd) {
	// A valid fill of 21 bytes: a one-byte code, four int32 and a colour. It shows whether
	// playback resumes after a skipped code. Cut to 10 bytes, it keeps x, y and the first byte of
	// the width.
	String fill = OpBytes().Op(8).Rc(1, 1, 2, 2).Ink(INK).Get();
	struct {
		const char *name;
		String bytes;
		std::vector<std::string> calls;
	} cases[] = {
		{"op 10 alone", OpBytes().Op(10).Get(), {}},
		{"op 10 reads no operand", OpBytes().Op(10).Get() + fill, {Fill(1, 1, 3, 3)}},
		{"op 0", OpBytes().Op(0).Get() + fill, {Fill(1, 1, 3, 3)}},
		{"op 21", OpBytes().Op(21).Get() + fill, {Fill(1, 1, 3, 3)}},
		{"op 300 in the long form", OpBytes().Op(300).Get() + fill, {Fill(1, 1, 3, 3)}},
		{"cut inside an operand", fill.Mid(0, 10), {}},
	};
	for(const auto& c : cases) {
		// The rows list only what comes between these two calls, which are expected even when the
		// stream breaks off.
		std::vector<std::string> expected = {"PushClipOffset (0, 0, 10, 10)"};
		expected.insert(expected.end(), c.calls.begin(), c.calls.end());
		expected.push_back("PopState");
		EXPECT_EQ(Play(Drawing(Size(10, 10), c.bytes, ValueArray()), Rect(0, 0, 10, 10)), expected) << c.name;
	}
}

// With an empty value array the player takes images, drawings, data and paintings from the stream
// itself. The recorder does not write this form, so the stream is built by hand.
TEST(DrawingPlayer, InlineOperandsWithoutValues) {
	Image img = SolidImage(2, 2, RGBA{9, 8, 7, 255});
	Drawing inner = Record(Size(4, 4), [](DrawingDraw& w) { w.FillRect(0, 0, 1, 1, INK); });
	Painting p(Sizef(3, 3), "commands", ValueArray());
	int cs = CharsetByName("windows-1250");
	// The number is written into the stream as the character-set byte, so the test needs a
	// character set that is known.
	ASSERT_GT(cs, 0);
	Font f(Font::SANSSERIF, 12);
	// The place of an inline operand depends on the operation: an image follows its target
	// rectangle, while a nested drawing and a painting come before theirs, and data follows its
	// format name. The text uses one byte per character in the given character set, where other
	// tests use 0xFF and two-byte characters.
	String bytes = OpBytes().Op(9).Rc(0, 0, 2, 2).Serial(img).Rc(0, 0, 2, 2).Ink(Color()).Get() +
	               OpBytes().Op(11).Serial(inner).Rc(4, 4, 8, 8).Get() +
	               OpBytes().Op(18).Rc(0, 0, 5, 5).Str("QTF").Str("inline data").Get() +
	               OpBytes().Op(19).Serial(p).Rc(1, 1, 4, 4).Get() +
	               OpBytes().Op(14).Int(1).Int(2).Int(0).Serial(f).Ink(INK).Count(2).Byte(cs).Raw("\x8A\x9A", 2).Byte(0).Get();
	// Collects data operations in a list of its own. The override replaces the spy's handling,
	// which is why the expected calls below have no entry for the data.
	struct DataSpy : SpyDraw {
		std::vector<std::string> data;
		void DoData(int, int, int, int, const String& d, const char *format) override {
			data.push_back(std::string(format) + ":" + d.Begin());
		}
	} spy;
	spy.baseImages = false;
	Play(Drawing(Size(10, 10), bytes, ValueArray()), Rect(0, 0, 10, 10), spy);
	ASSERT_EQ(spy.images.size(), 1u);
	EXPECT_TRUE(spy.images[0].img == img);
	EXPECT_EQ(spy.data, (std::vector<std::string>{"QTF:inline data"}));
	ASSERT_EQ(spy.texts.size(), 1u);
	// The bytes 8A and 9A are these two letters in windows-1250, so the character-set byte was
	// applied.
	EXPECT_EQ(spy.texts[0].text, L"\x0160\x0161");
	EXPECT_EQ(spy.calls, (std::vector<std::string>{
		"PushClipOffset (0, 0, 10, 10)", "Image (0, 0, 2, 2) (0, 0, 2, 2) Color(Null)", "PushClipOffset (4, 4, 8, 8)",
		Fill(0, 0, 1, 1), "PopState", "Painting (1, 1, 4, 4)", "Text", "PopState"}));
}

// The recording holds DefaultInk unresolved, and the same drawing plays in the style's text colour
// on one target and in black on a target with dots. Index 1 skips the opening push.
TEST(DrawingPlayer, DefaultInkResolvesOnTheTarget) {
	Drawing d = Record(Size(10, 10), [](DrawingDraw& w) { w.FillRect(0, 0, 1, 1, DefaultInk); });
	EXPECT_EQ(Play(d, Rect(0, 0, 10, 10))[1], Fill(0, 0, 1, 1, StyleText()));
	SpyDraw dots(Draw::DOTS);
	EXPECT_EQ(Play(d, Rect(0, 0, 10, 10), dots)[1], Fill(0, 0, 1, 1, Color(0, 0, 0)));
}

TEST(DrawingPlayer, NestedDrawingsAndForwardingTargets) {
	Drawing inner = Record(Size(10, 10), [](DrawingDraw& w) { w.FillRect(0, 0, 5, 5, INK); });
	// Both scales multiply. The target doubles the outer drawing, so the offset 10 becomes 20 and
	// the rectangle from 30 to 50 becomes 60 to 100. The inner drawing is then 10 units wide on
	// 40, a factor of 4, and its fill of 5 reaches 20.
	Drawing d = Record(Size(100, 50), [&](DrawingDraw& w) {
		w.PushOffset(10, 0);
		w.DoDrawing(Rect(30, 0, 50, 20), inner);
		w.PopState();
	});
	std::vector<std::string> expected = {"PushClipOffset (0, 0, 200, 100)", "PushOffset [20, 0]",
	                                     "PushClipOffset (60, 0, 100, 40)", Fill(0, 0, 20, 20), "PopState",
	                                     "PopState", "PopState"};
	EXPECT_EQ(Play(d, Rect(0, 0, 200, 100)), expected);

	SpyDraw spy;
	DrawProxy proxy(spy);
	proxy.PlayDrawingIn(0, 0, 200, 100, d);
	EXPECT_EQ(spy.calls, expected) << "the proxy passes the drawing to its target's player";

	NilDraw nil;
	nil.PlayDrawingAt(0, 0, d); // ignores it

	// PlayDrawingAt takes the extent from the drawing: 10 x 10 placed at 5, 6 ends at 15, 16, with
	// no scaling.
	SpyDraw at;
	at.PlayDrawingAt(5, 6, inner);
	EXPECT_EQ(at.calls, (std::vector<std::string>{"PushClipOffset (5, 6, 15, 16)", Fill(0, 0, 5, 5), "PopState"}));
}

// The result is a drawing with one painting operation that covers it, and the painting as its only
// value. The fractional size is cut, not rounded: 30.7 x 20.2 gives 30 x 20.
TEST(DrawingPlayer, PaintingToDrawing) {
	Painting p(Sizef(30.7, 20.2), "commands", ValueArray{Value(1)});
	Drawing d = PaintingToDrawing(p);
	EXPECT_EQ(d.GetSize(), Size(30, 20));
	EXPECT_EQ(OpHex(d.GetData()), OpHex(OpBytes().Op(19).Rc(0, 0, 30, 20).Get()));
	ASSERT_EQ(d.GetValues().GetCount(), 1);
	EXPECT_TRUE(Painting(d.GetValues()[0]) == p);
	// Played at twice the size the painting reaches the target's painting slot scaled.
	EXPECT_EQ(Play(d, Rect(0, 0, 60, 40)), (std::vector<std::string>{
		"PushClipOffset (0, 0, 60, 40)", "Painting (0, 0, 60, 40)", "PopState"}));
	// A Null painting must give a Null size, not numbers derived from its missing dimensions.
	EXPECT_EQ(PaintingToDrawing(Painting()).GetSize(), Size(INT_NULL, INT_NULL));
}

// Streams as they arrive from damaged rich text or clipboard data: playback stops at the
// operation that does not fit, reads and writes nothing outside its buffers, and leaves the
// target's state balanced.
TEST(DrawingPlayer, DamagedStreamsStopSafely) {
	// A valid operation placed after the damage in most rows. Its absence from the log proves that
	// playback stopped and did not resume at a later byte.
	String fill = OpBytes().Op(8).Rc(1, 1, 2, 2).Ink(INK).Get();
	Font f(Font::SANSSERIF, 12);
	// A text operation up to and including its character-set byte; the rows append characters and
	// advances. In the row with advances past the end, two are announced and one is there.
	auto text = [&](int n) { return OpBytes().Op(14).Int(0).Int(0).Int(0).Serial(f).Ink(INK).Count(n).Byte(0xFF).Get(); };
	// Writes just the fixed part with the two counts, so a row can claim more vertices or lines
	// than it then appends.
	auto polylines = [](int vc, int cc) {
		return OpBytes().Op(16).Count(2).Int(1).Ink(INK).Ink(Color()).Int(vc).Int(cc).Get();
	};
	// As for polylines, but with three counts: vertices, sub-polygons and disjuncts.
	auto polygons = [](int vc, int sc, int dc) {
		return OpBytes().Op(17).Count(2).Ink(INK).Int(1).Ink(Color()).Int64(0).Ink(Color()).Int(vc).Int(sc).Int(dc).Get();
	};
	String points = OpBytes().Pt(0, 0).Pt(1, 1).Pt(2, 2).Get();
	// An image operation without inline pixels, meant to be played with a value. In the row with
	// two of these and one value, the first draws and the second ends playback.
	String image = OpBytes().Op(9).Rc(0, 0, 1, 1).Rc(0, 0, 1, 1).Ink(Color()).Get();
	std::string fillCall = Fill(1, 1, 3, 3);
	// The calls exclude the opening push and the final pop, which the loop adds. Levels that a
	// stream leaves open must be closed before that last pop, as the row with open pushes lists.
	struct {
		const char *name;
		String bytes;
		ValueArray values;
		std::vector<std::string> calls;
	} cases[] = {
		{"pop without push", OpBytes().Op(7).Get() + fill, {}, {}},
		{"pushes left open are closed", OpBytes().Op(1).Op(2).Pt(1, 1).Get() + fill, {},
		 {"PushState", "PushOffset [1, 1]", Fill(1, 1, 3, 3), "PopState", "PopState"}},
		{"negative text count", text(-2) + fill, {}, {}},
		{"text count past the end", text(1000000) + "ab" + fill, {}, {}},
		{"text count in the long form", text(INT_MAX - 1) + fill, {}, {}},
		{"advances past the end", text(2) + String("a\0b\0", 4) + "\x01" + "\x05", {}, {}},
		{"negative vertex count", polylines(-1, 0) + fill, {}, {}},
		{"vertex count past the end", polylines(0x10000000, 0) + points + fill, {}, {}},
		{"counts beyond the vertices", polylines(3, 1) + points + OpBytes().Int(4).Get() + fill, {}, {}},
		{"negative polyline count", polylines(3, 2) + points + OpBytes().Int(4).Int(-1).Get() + fill, {}, {}},
		{"polyline counts within", polylines(3, 2) + points + OpBytes().Int(1).Int(2).Get(), {},
		 {"Polylines [0, 0][1, 1][2, 2] {1,2} 1 " + SpyDraw::C(INK) + " Color(Null)"}},
		{"sub-polygon counts beyond", polygons(3, 1, 1) + points + OpBytes().Int(5).Int(1).Get() + fill, {}, {}},
		{"negative disjunct count", polygons(3, 1, 1) + points + OpBytes().Int(3).Int(-1).Get() + fill, {}, {}},
		{"polygon arrays past the end", polygons(3, 0x3FFFFFFF, 0x3FFFFFFF) + points + fill, {}, {}},
		{"value index past the end", image + image + fill, ValueArray{Value(Image())}, {"Image (0, 0, 1, 1) (0, 0, 1, 1) Color(Null)"}},
		{"value of another kind", image + fill, ValueArray{Value("text")}, {}},
		{"escape without values", OpBytes().Op(20).Get() + fill, {}, {}},
		{"escape of another kind", OpBytes().Op(20).Get() + fill, ValueArray{Value(3)}, {}},
		{"painting of another kind", OpBytes().Op(19).Rc(0, 0, 1, 1).Get() + fill, ValueArray{Value(1.5)}, {}},
		{"nested drawing of another kind", OpBytes().Op(11).Rc(0, 0, 1, 1).Get() + fill, ValueArray{Value(2)}, {}},
		{"text in no known character set", text(2).Mid(0, text(2).GetLength() - 1) + "\xC8" + "ab\x00" + fill, {}, {}},
		{"text in the default set (UTF-8)", text(2).Mid(0, text(2).GetLength() - 1) + String("\0ab\0", 4) + fill, {}, {}},
		{"damaged inline image", OpBytes().Op(9).Rc(0, 0, 1, 1).Int(-5).Int(-5).Get() + fill, {}, {}},
	};
	for(const auto& c : cases) {
		SpyDraw spy;
		spy.baseImages = false;
		Play(Drawing(Size(10, 10), c.bytes, c.values), Rect(0, 0, 10, 10), spy);
		std::vector<std::string> expected = {"PushClipOffset (0, 0, 10, 10)"};
		expected.insert(expected.end(), c.calls.begin(), c.calls.end());
		expected.push_back("PopState");
		EXPECT_EQ(spy.calls, expected) << c.name;
	}
}

// Through the base image operation: a right-to-left target rectangle gives the image a
// negative width and draws nothing; a damaged height draws only what the clip shows.
TEST(DrawingPlayer, ImagesIntoCollapsedOrDamagedRectangles) {
	Image img = MakeImage(8, 8, RandomPixels(64, 3));
	Drawing d = Record(Size(100, 100), [&](DrawingDraw& w) { w.DrawImage(10, 10, 40, 40, img); });
	SpyDraw mirrored(Draw::NATIVE);
	// The negative width puts the right edge at 0, left of the left edge at 100, so the image's
	// width of 40 maps to -40.
	mirrored.PlayDrawingIn(100, 0, -100, 100, d);
	EXPECT_TRUE(mirrored.Images("native").empty());

	// Copied into a buffer that can be edited, since the damage is made in the recorded bytes.
	std::string bytes(d.GetData().Begin(), d.GetData().GetLength());
	int height = 8323092;
	memcpy(&bytes[1 + 12], &height, 4); // op code, x, y, cx: then cy
	SpyDraw clipped(Draw::NATIVE);
	clipped.area = Rect(0, 0, 100, 100);
	// The original values go along, because the image is stored there and not in the stream.
	clipped.PlayDrawingIn(0, 0, 100, 100, Drawing(Size(100, 100), String(bytes.data(), (int)bytes.size()), d.GetValues()));
	ASSERT_EQ(clipped.Images("native").size(), 1u);
	// The width of 40 is undamaged and fits. The height is cut at the clip: from y 10 down to 100
	// leaves 90 rows.
	EXPECT_EQ(clipped.Images("native")[0].img.GetSize(), Size(40, 90));
}

// Checks that recursion into inline drawings has a limit and that reaching it still closes the
// levels already opened.
TEST(DrawingPlayer, DeepInlineNestingIsCut) {
	// Each level is a drawing whose only op is the next drawing, inline: nesting without end
	// as far as the bytes go.
	Drawing d = Record(Size(10, 10), [](DrawingDraw& w) { w.FillRect(0, 0, 1, 1, INK); });
	// Each pass wraps the previous drawing in one more, 300 levels in all. The empty value array
	// makes the player read the nested drawing from the bytes.
	for(int i = 0; i < 300; i++) {
		String bytes = OpBytes().Op(11).Serial(d).Rc(0, 0, 10, 10).Get();
		d = Drawing(Size(10, 10), bytes, ValueArray());
	}
	SpyDraw spy;
	Play(d, Rect(0, 0, 10, 10), spy);
	// Each level maps 10 x 10 onto itself, so they all log the same push and the count gives the
	// depth reached.
	size_t pushes = std::count(spy.calls.begin(), spy.calls.end(), "PushClipOffset (0, 0, 10, 10)");
	EXPECT_EQ(pushes, std::count(spy.calls.begin(), spy.calls.end(), "PopState"));
	// The bounds leave the exact limit open: ordinary nesting of some depth has to work, and 300
	// levels must not be followed to the end.
	EXPECT_GE(pushes, 32u);
	EXPECT_LE(pushes, 100u);
}
