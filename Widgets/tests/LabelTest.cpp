// Captions: access keys taken from and chosen for a text, and the label record's layout and
// painting read back from a GDI image.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

struct ExtractCase {
	const char *text;
	const char *label;
	int         key;
	int         pos;
};

TEST(AccessKeys, ExtractTakesTheMarkedKey)
{
	const ExtractCase cases[] = {
		{"&File", "File", 'F', 1},
		{"Save &as", "Save as", 'A', 6},
		{"&a&b", "ab", 'B', 2},           // the last marker wins
		{"Open\bx", "Openx", 'X', 5},      // byte 8 marks in plain text too
		{"A&", "A&", 0, 0},
		{"plain", "plain", 0, 0},
		{"", "", 0, 0},
		// A doubled '&' is one literal '&' and marks nothing.
		{"A&&B", "A&B", 0, 0},
		{"A&&", "A&", 0, 0},
		{"Save && Exit", "Save & Exit", 0, 0},
		{"R&&&D", "R&D", 'D', 3},
		{"\1a&b\bc", "\1a&bc", 'C', 5},    // rich text: '&' is text, only byte 8 marks
	};
	for(const ExtractCase& c : cases) {
		String label = "old";
		dword k = ExtractAccessKey(c.text, label);
		EXPECT_EQ(label, c.label) << c.text;
		EXPECT_EQ(int(k & 0xffff), c.key) << c.text;
		EXPECT_EQ(int(k >> 16), c.pos) << c.text;
	}
}

TEST(AccessKeys, EscapedTextsKeepNoKey)
{
	for(const char *text : {"A&B", "Tom & Jerry", "&&", "x&y&z"}) {
		String label;
		EXPECT_EQ(ExtractAccessKey(EscapeAccessKeys(text), label), 0u) << text;
		EXPECT_EQ(label, text);
	}
}

TEST(AccessKeys, ChooseSkipsUsedKeysAndPrefersCapitals)
{
	struct Case {
		const char *text;
		dword       used;
		int         key;
		int         pos;
	} cases[] = {
		{"file", 0, 'F', 0},
		{"fill", AccessKeyBit('F'), 'I', 0},   // I and L only in the last pass
		{"Fill", AccessKeyBit('F'), 'I', 0},
		{"fiLm", AccessKeyBit('F'), 'L', 3},     // a capital L counts in the first pass
		{"film", AccessKeyBit('F'), 'M', 0},
		{"open Save", 0, 'S', 6},              // a capital first, with its position
		{"open Save", AccessKeyBit('S'), 'O', 0},
		{"ab", AccessKeyBit('A') | AccessKeyBit('B'), 0, 0},
		{"12 - 3", 0, 0, 0},
		{"", 0, 0, 0},
	};
	for(const Case& c : cases) {
		dword k = ChooseAccessKey(c.text, c.used);
		EXPECT_EQ(int(k & 0xffff), c.key) << c.text;
		EXPECT_EQ(int(k >> 16), c.pos) << c.text;
	}
}

TEST(AccessKeys, MatchWantsAltAndTheUpperCaseKey)
{
	EXPECT_TRUE(MatchAccessKey('x', K_ALT | K_VIRTUAL | 'X'));
	EXPECT_TRUE(MatchAccessKey((3 << 16) | 'N', K_ALT | K_VIRTUAL | 'N'));
	EXPECT_FALSE(MatchAccessKey('X', 'X'));
	EXPECT_FALSE(MatchAccessKey('X', K_ALT | K_VIRTUAL | 'Y'));
	EXPECT_FALSE(MatchAccessKey('X', K_CTRL | K_ALT | K_VIRTUAL | 'X'));
	EXPECT_FALSE(MatchAccessKey(0, K_ALT | K_VIRTUAL));
}

struct CountingLabel : LabelBase {
	int updates = 0;
	void LabelUpdated() override { updates++; }
};

TEST(LabelBase, NotifiesOnlyRealChangesWhereItCompares)
{
	CountingLabel l;
	l.SetLabelFont(l.GetLabelFont());
	l.SetNoWrap(false);
	l.SetHorzAlign(3);
	l.SetVertAlign(3);
	l.SetLabelInk(Color(), Color());
	EXPECT_EQ(l.updates, 0);
	l.AssignText("");
	l.AssignText(nullptr);
	EXPECT_EQ(l.updates, 2);
	EXPECT_EQ(l.GetText(), "");
	l.SetLabelFont(StdFont().Bold());
	l.SetLabelInk(Color(1, 2, 3));
	l.SetHorzAlign(1);
	l.SetLeftImage(Image());
	EXPECT_EQ(l.updates, 6);
}

Image Square(int n, Color c) { return PictureOf(n, n, [=](int, int) { return c; }); }

TEST(LabelRecord, DropsPicturesThatLeaveNoRoom)
{
	LabelRecord r;
	r.text = "Some text here";
	r.noWrap = true;
	int tx = MeasureLabelText(r.text, r.font, 1000).cx;
	r.leftImage = Square(16, Color(255, 0, 0));
	r.leftSpacing = 4;
	int W = tx + 10;   // room for the text, not for picture and spacing
	Image out = Painted(W, 30, [&](Draw& w) { EXPECT_EQ(r.Paint(w, 0, 0, W, 30).cx, tx); });
	for(int x = 0; x < W; x++)
		EXPECT_NE(At(out, x, 15), Color(255, 0, 0)) << x;

	r.keepLeftImage = true;   // kept: the content overflows the rectangle
	Painted(W, 30, [&](Draw& w) { EXPECT_EQ(r.Paint(w, 0, 0, W, 30).cx, tx + 20); });
	EXPECT_EQ(r.GetSize(), Size(tx + 20, std::max(16, MeasureLabelText(r.text, r.font, 0).cy)));
}

TEST(LabelRecord, PlacesPicturesAndTextByAlignment)
{
	LabelRecord r;
	r.leftImage = Square(10, Color(0, 0, 255));
	r.leftSpacing = 2;
	r.rightImage = Square(6, Color(0, 255, 0));
	r.rightSpacing = INT_NULL;   // pinned to the right edge
	r.horzAlign = 1;
	Image out = Painted(100, 40, [&](Draw& w) { r.Paint(w, 0, 0, 100, 40); });
	EXPECT_EQ(At(out, 0, 15), Color(0, 0, 255));
	EXPECT_EQ(At(out, 9, 24), Color(0, 0, 255));
	EXPECT_EQ(At(out, 10, 20), Color(255, 255, 255));
	EXPECT_EQ(At(out, 94, 17), Color(0, 255, 0));
	EXPECT_EQ(At(out, 99, 22), Color(0, 255, 0));
	EXPECT_EQ(At(out, 93, 20), Color(255, 255, 255));

	r.horzAlign = 3;   // centred: the content is the left picture and its spacing
	r.push = true;
	out = Painted(100, 40, [&](Draw& w) { EXPECT_EQ(r.Paint(w, 0, 0, 100, 40), Size(12, 10)); });
	EXPECT_EQ(At(out, 45, 16), Color(0, 0, 255));
	EXPECT_EQ(At(out, 54, 25), Color(0, 0, 255));
	EXPECT_EQ(At(out, 44, 20), Color(255, 255, 255));
}

// The number of pixels of the colour c.
int Count(const Image& img, Color c)
{
	int n = 0;
	for(int y = 0; y < img.GetHeight(); y++)
		for(int x = 0; x < img.GetWidth(); x++)
			n += At(img, x, y) == c;
	return n;
}

TEST(LabelRecord, DisabledPlainTextIsEngraved)
{
	LabelRecord r;
	r.text = "Engraved";
	r.ink = Color(200, 0, 0);
	r.disabledInk = Color(0, 0, 200);
	Color back(120, 120, 120);
	auto paint = [&](bool disabled) {
		r.disabled = disabled;
		return Painted(80, 24, [&](Draw& w) { r.Paint(w, 0, 0, 80, 24); }, back);
	};
	Image on = paint(false), off = paint(true);
	EXPECT_GT(Count(on, Color(200, 0, 0)), 0);
	EXPECT_EQ(Count(off, Color(200, 0, 0)), 0);
	EXPECT_GT(Count(off, Color(0, 0, 200)), 0);
	EXPECT_GT(Count(off, StylePaper()), 0);
	EXPECT_EQ(Count(on, StylePaper()), 0);

	r.disabledInk = Color();   // without a disabled ink the ink holds
	EXPECT_GT(Count(paint(true), Color(200, 0, 0)), 0);
}

TEST(LabelRecord, FocusFramesTheText)
{
	LabelRecord r;
	r.text = "F";
	r.horzAlign = 1;
	r.vertAlign = 1;
	Image plain = Painted(40, 30, [&](Draw& w) { r.Paint(w, 4, 4, 30, 20); });
	r.focus = true;
	Image focused = Painted(40, 30, [&](Draw& w) { r.Paint(w, 4, 4, 30, 20); });
	EXPECT_EQ(At(plain, 2, 4), Color(255, 255, 255));
	EXPECT_NE(Row(focused, 4, 2, 6), Row(plain, 4, 2, 6));
}

TEST(LabelImages, DisabledPicturesFade)
{
	Image img = Square(4, Color(255, 0, 0));
	EXPECT_EQ(MakeDisabledImage(img, false)[0][0], img[0][0]);
	Image f = FadeImage(img);
	EXPECT_EQ(f[0][0].a, 85);
	EXPECT_LT(f[0][0].r, 85 + 1);
	EXPECT_EQ(f[0][0].g, f[0][0].b);
	EXPECT_NE(MakeDisabledImage(img, true)[0][0], img[0][0]);
}

} // namespace

namespace {

// The columns in which two pictures of the same size differ.
std::vector<int> DifferingColumns(const Image& a, const Image& b)
{
	std::vector<int> columns;
	for(int x = 0; x < a.GetWidth(); x++)
		for(int y = 0; y < a.GetHeight(); y++)
			if(At(a, x, y) != At(b, x, y)) {
				columns.push_back(x);
				break;
			}
	return columns;
}

} // namespace

// Alt shows the underlines: only the key's own letter may change, no letter after it moves.
TEST(LabelText, TheAccessKeyUnderlineMovesNoLetter)
{
	struct Case {
		const char *text;
		int         key;   // 1-based position of the key in the text
	} cases[] = {{"Save", 1}, {"Open file", 6}, {"Exit", 2}, {"Wide", 1}, {"Taller", 6}};
	for(Font font : {StdFont(), Font(Font::SANSSERIF, 13), Font(Font::SERIF, 17).Bold(), Font(Font::SANSSERIF, 12).Italic()})
		for(const Case& c : cases) {
			WString text = String(c.text).ToWString();
			dword key = dword(::toupper(c.text[c.key - 1])) | c.key << 16;
			auto draw = [&](dword k) {
				return Painted(200, 40, [&](Draw& w) { DrawLabelText(w, 5, 5, 190, c.text, font, Color(0, 0, 0), k); });
			};
			Image plain = draw(0), keyed = draw(key);
			int from = 5 + GetTextSize(text.Begin(), font, c.key - 1).cx;
			int to = 5 + GetTextSize(text.Begin(), font, c.key).cx;
			std::vector<int> columns = DifferingColumns(plain, keyed);
			ASSERT_FALSE(columns.empty()) << c.text << ": no underline";
			EXPECT_GE(columns.front(), from - 1) << c.text << " " << font.ToString().Begin();
			EXPECT_LE(columns.back(), to) << c.text << " " << font.ToString().Begin();
		}
}

TEST(LabelText, RichCaptionsAreQtf)
{
	// Measured as the rich-text engine lays the markup out at the screen's zoom.
	const char *caption = "\1[* Bold] caption";
	RichText t = ParseQtf("[* Bold] caption");
	t.ScaleByZoom(*RichTextZoomValue());
	int natural = t.GetWidth();
	Size sz = MeasureLabelText(caption, StdFont(), 10000);
	EXPECT_EQ(sz.cx, natural);
	EXPECT_EQ(sz.cy, t.GetHeight(Zoom(1, 1), natural));
	// A narrower room wraps it: the same width, a greater height.
	Size narrow = MeasureLabelText(caption, StdFont(), natural / 2);
	EXPECT_EQ(narrow.cx, natural / 2);
	EXPECT_GT(narrow.cy, sz.cy);
	EXPECT_EQ(MeasureLabelTextHeight(caption, StdFont(), natural / 2), narrow.cy);

	// Painted by the engine, in black by default whatever the record's ink; the disabled form
	// is painted once (no engraving).
	LabelRecord r;
	r.text = caption;
	r.ink = Color(200, 0, 0);
	Image img = Painted(200, 40, [&](Draw& w) { r.Paint(w, 0, 0, 200, 40); });
	EXPECT_GT(Count(img, Color(0, 0, 0)), 0);
	EXPECT_EQ(Count(img, Color(200, 0, 0)), 0);
	r.disabled = true;
	Image off = Painted(200, 40, [&](Draw& w) { r.Paint(w, 0, 0, 200, 40); });
	EXPECT_EQ(Count(off, StylePaper()), Count(img, StylePaper()));
}

// When the label-text and text colours differ in darkness, a caption without an ink of its own
// takes the label-text ink on the backdrops made for captions (top windows, static rectangles,
// tab controls, tool bars, menu bars, bar areas) and the text ink on any other opaque parent;
// transparent parents between are looked through.
TEST(LabelInk, CaptionBackdropsTakeTheLabelTextInk)
{
	TopWindow top;
	StaticRect rect;
	TabCtrl tabs;
	tabs.SetTransparent(false); // a transparent one is looked through like any other
	ToolBar tool;
	MenuBar menu;
	StaticBarArea area;
	Ctrl plain;
	Button button;
	SkinScope contrast([] {
		SetStyleText(Color(230, 230, 230));
		SetStyleLabelText(Color(10, 10, 10));
	});
	ASSERT_TRUE(IsLabelTextContrasting());
	Color label = StyleLabelText(), text = StyleText();
	struct Case {
		const char *name;
		Ctrl       *parent;
		Color       ink;
	};
	for(Case c : {Case{"top window", &top, label}, Case{"static rect", &rect, label},
	              Case{"tab control", &tabs, label}, Case{"tool bar", &tool, label},
	              Case{"menu bar", &menu, label}, Case{"bar area", &area, label},
	              Case{"plain ctrl", &plain, text}, Case{"button", &button, text}}) {
		ParentCtrl pane;
		StaticText caption;
		caption.SetText("Ink");
		pane.AppendChild(caption);
		c.parent->AppendChild(pane);
		EXPECT_EQ(LabelInkFor(&caption), c.ink) << c.name;
		Image shot = Painted(40, 20, [&](Draw& w) { caption.GetLabelRecord().Paint(&caption, w, 0, 0, 40, 20); },
		                     Color(128, 128, 128));
		EXPECT_GT(Count(shot, c.ink), 0) << c.name;
		EXPECT_EQ(Count(shot, c.ink == label ? text : label), 0) << c.name;
		c.parent->RemoveChild(pane);
	}
	EXPECT_EQ(LabelInkFor(nullptr), label);
}
