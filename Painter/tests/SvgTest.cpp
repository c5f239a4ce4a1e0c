// SVG path data and colours.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// The log holds one line for each call the parser makes on the painter, so a case compares the
// calls and their order, not pixels.
std::string Path(const char *d)
{
	RecordingPainter p;
	ParseSVGPath(p, d);
	return p.log;
}

} // namespace

TEST(SvgPath, Grammar) {
	// Further number pairs after a move are lines, relative ones after "m". After "z" a relative
	// move counts from the sub-path's start: 10,10 plus 20,0 gives 30,10. Missing numbers of a
	// begun curve are 0, an unknown letter ends the path, and a number out of range stops it
	// before its command is issued.
	struct Case {
		const char *d;
		const char *want;
	} cases[] = {
		{"M10,10L20,20", "M 10,10\nL 20,20\n"},
		{"M 10 10 L 20 20", "M 10,10\nL 20,20\n"},
		{"M 10 10 20 20 30 10", "M 10,10\nL 20,20\nL 30,10\n"},
		{"m 10 10 20 20", "M 10,10\nL 30,30\n"},
		{"L 10 10, 20 20", "L 10,10\nL 20,20\n"},
		{"M 10 10 h 10 v 10 h -10 z m 20 0 h 5", "M 10,10\nL 20,10\nL 20,20\nL 10,20\nZ\nM 30,10\nL 35,10\n"},
		{"M 0 0 L", "M 0,0\n"},
		{"C 1 2", "C 1,2 0,0 0,0\n"},
		{"M 1 1 X 5 5", "M 1,1\n"},
		{"", "M 0,0\n"},
		{"   ", "M 0,0\n"},
		{"5 5", "M 0,0\n"},
		{"M 0 0 L 1e999 0", "M 0,0\n"},
		{"M 1e999 0", ""},
		{"M 1 2 S 3 4 5 6 Q 1 1 2 2 T 4 4", "M 1,2\nS 3,4 5,6\nQ 1,1 2,2\nT 4,4\n"},
		{"M 1 1 c 1 1 2 2 3 3 3 3 3 3 3 3", "M 1,1\nC 2,2 3,3 4,4\nC 7,7 7,7 7,7\n"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Path(c.d), c.want) << c.d;
}

TEST(SvgPath, ArcFlags) {
	// Logs the two flags as adjacent digits and leaves out rel. The end point arrives already
	// absolute: 20,20 relative to 5,5 is logged as 25,25.
	struct Arc : RecordingPainter {
		void DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel) override {
			Put("A " + Pt(r) + " " + Num(xangle) + " " + (large ? "1" : "0") + (sweep ? "1" : "0") + " " + Pt(p));
		}
	};
	auto arc = [](const char *d) {
		Arc a;
		ParseSVGPath(a, d);
		return a.log;
	};
	EXPECT_EQ(arc("M 5 5 a 10 10 0 1 0 20 20"), "M 5,5\nA 10,10 0 10 25,25\n");
	EXPECT_EQ(arc("M 5 5 a10,10,0,1,0,20,20"), "M 5,5\nA 10,10 0 10 25,25\n");
	// The rotation is written in degrees and reaches the painter in radians: 30 becomes 0.523599.
	// The flags "11" need no separator between them.
	EXPECT_EQ(arc("A 10 10 30 11 20 20"), "A 10,10 0.523599 11 20,20\n");
	EXPECT_EQ(arc("a 5 5 0 01 10 10"), "A 5,5 0 01 10,10\n");
}

// The paths of SVG text reach a real painter too.
TEST(SvgPath, FillsThroughTheBufferPainter) {
	ImagePainter p(20, 20);
	p.Clear(RGBA{255, 255, 255, 255});
	ParseSVGPath(p, "M 2 2 h 10 v 10 h -10 z");
	// Parsing only builds the path; nothing shows until the fill. The square spans 2 to 12, so 5,5
	// is inside and 15,15 outside.
	p.Fill(RGBA{0, 0, 0, 255});
	Image img = p;
	EXPECT_EQ(img[5][5], (RGBA{0, 0, 0, 255}));
	EXPECT_EQ(img[15][15], (RGBA{255, 255, 255, 255}));
}

TEST(SvgColor, Forms) {
	// Names ignore case but not a leading blank. Three hex digits are doubled, so #abc is 170,
	// 187, 204; other lengths are read as one number, so #1234 is 0x001234, or 0, 18, 52.
	// Components of rgb() are clamped and truncated: 300, -5, 128.9 gives 255, 0, 128.
	struct Case {
		const char *text;
		Color want;
	} cases[] = {
		{"NONE", Color()}, {"none", Color()}, {"", Color()}, {"currentColor", Color()}, {"transparent", Color()},
		{"Red", Color(255, 0, 0)}, {"RED", Color(255, 0, 0)}, {" red", Color()},
		{"#fff", Color(255, 255, 255)}, {"#FF0000", Color(255, 0, 0)}, {"# 00f", Color(0, 0, 255)},
		{"#", Color(0, 0, 0)}, {"#abc", Color(170, 187, 204)}, {"#1234", Color(0, 18, 52)},
		{"rgb(255, 0, 0)", Color(255, 0, 0)}, {"rgb(100%,0%,0%)", Color(255, 0, 0)}, {"rgb(255 0 0", Color(255, 0, 0)},
		{"rgb(300, -5, 128.9)", Color(255, 0, 128)}, {"rgba(0,0,0,0.5)", Color()}, {"rgb(1,2)", Color()},
		{"crimson", Color(220, 20, 60)}, {"lightgrey", Color(211, 211, 211)}, {"lightgray", Color()},
		{"darkgrey", Color()}, {"darkgray", Color(169, 169, 169)}, {"yellowgreen", Color(154, 205, 50)},
		{"gray", Color(128, 128, 128)}, {"rebeccapurple", Color()},
	};
	for(const Case& c : cases)
		EXPECT_EQ(ReadColor(c.text), c.want) << c.text;
	EXPECT_EQ(LookupColorName("AliceBlue"), Color(240, 248, 255));
}

TEST(SvgColor, FunctionArgs) {
	// One vector serves all the calls, so each must replace the earlier contents; the last check
	// would find a leftover 1 otherwise.
	Vector<double> out;
	auto v = [&] { return std::vector<double>(out.begin(), out.end()); };
	ReadFunctionArgs(out, "scale(2)", "scale");
	EXPECT_EQ(v(), std::vector<double>{2});
	ReadFunctionArgs(out, "f(1,2,3)", "f");
	EXPECT_EQ(v(), (std::vector<double>{1, 2, 3}));
	ReadFunctionArgs(out, "f(a,b)", "f");
	EXPECT_EQ(v(), (std::vector<double>{0, 0}));
	// An argument is stored when a separator or bracket ends it, so the 2 of an unclosed list is
	// dropped.
	ReadFunctionArgs(out, "g(1,2", "g");
	EXPECT_EQ(v(), std::vector<double>{1});
	ReadFunctionArgs(out, "none", "f");
	EXPECT_TRUE(out.IsEmpty());
}
