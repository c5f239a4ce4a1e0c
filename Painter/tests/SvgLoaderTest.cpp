// The SVG loader: elements, styles, transforms, gradients, boxes and rasterizing, against
// rsvg-convert for whole pictures.
#include "RecordingPainter.h"

#include <Fixtures.h>
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// The root carries no width, height or viewBox, so a body's coordinates are the picture's own;
// binding the xlink prefix here lets bodies write xlink:href.
const char *Head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>";

// The result is usually a temporary: the pointer from its Begin() lasts until the end of the full
// expression, so pass it straight to the call or keep the String in a local, as Rasterize does.
String Svg(const char *body)
{
	return String(Head) + body + "</svg>";
}

// The picture painted at 1:1 into a 100 x 100 image on white.
Image Paint(const char *body)
{
	ImagePainter p(100, 100);
	// Opaque white first, so that a pixel nothing was painted on compares equal to WHITE.
	p.Clear(RGBA{255, 255, 255, 255});
	// EXPECT rather than ASSERT: a fatal assertion needs a function that returns void, and this
	// one returns the image.
	EXPECT_TRUE(RenderSVG(p, Svg(body).Begin()));
	return p;
}

// An image is indexed row first; this takes x before y, in the order the cases write their points.
RGBA At(const Image& m, int x, int y) { return m[y][x]; }

// The initializers run b, g, r, a, so RED has its 255 in the third place. GREEN is the CSS "green"
// with 128, not the full 255 of "lime".
const RGBA WHITE = {255, 255, 255, 255}, BLACK = {0, 0, 0, 255}, RED = {0, 0, 255, 255}, BLUE = {255, 0, 0, 255},
           GREEN = {0, 128, 0, 255};

// The last two numbers are the right and bottom edges, not a width and height.
void ExpectBox(const Rectf& r, double l, double t, double rt, double b)
{
	EXPECT_NEAR(r.left, l, 1e-6);
	EXPECT_NEAR(r.top, t, 1e-6);
	EXPECT_NEAR(r.right, rt, 1e-6);
	EXPECT_NEAR(r.bottom, b, 1e-6);
}

} // namespace

TEST(SvgLoader, DetectionAndBoxes) {
	EXPECT_TRUE(LooksLikeSVG("<?xml version='1.0'?><!-- x --><svg/>"));
	EXPECT_FALSE(LooksLikeSVG("<html><svg/></html>"));
	EXPECT_FALSE(LooksLikeSVG("not xml at all"));
	ExpectBox(GetSVGBox(Svg("<rect x='10' y='20' width='30' height='40'/>").Begin()), 10, 20, 40, 60);
	// Half of the stroke's width lies outside the outline: 2 / 2 = 1 is added on each side, so 10,
	// 20, 40, 60 becomes 9, 19, 41, 61.
	ExpectBox(GetSVGBox(Svg("<rect x='10' y='20' width='30' height='40' stroke='black' stroke-width='2'/>").Begin()),
	          9, 19, 41, 61);
	EXPECT_TRUE(GetSVGBox(Svg("").Begin()).IsNullInstance());
	// A shape with neither fill nor stroke adds nothing to the box, though it has a size.
	EXPECT_TRUE(GetSVGBox(Svg("<rect width='5' height='5' fill='none'/>").Begin()).IsNullInstance());
	// Markup that breaks off must give a null box too, not the part read so far.
	EXPECT_TRUE(GetSVGBox("<svg><rect").IsNullInstance());
	// The bounds follow the curve and not its control point: y = 2t(1 - t) * 10 peaks at t = 0.5
	// with 5, where the control point's own y is 10.
	ExpectBox(GetSVGPathBounds("M 0 0 Q 5 10 10 0"), 0, 0, 10, 5);
	EXPECT_TRUE(GetSVGPathBounds("M 5 5").IsNullInstance());
	Sizef sz;
	Rectf vb;
	// Covers a plain number, a "px" suffix, and a viewBox that mixes commas with blanks. The
	// viewBox gives x, y, width and height, while vb holds edges; with the origin at 0 the numbers
	// agree.
	GetSVGDimensions("<svg width='20' height='10px' viewBox='0,0 40 20'/>", sz, vb);
	EXPECT_EQ(sz, Sizef(20, 10));
	ExpectBox(vb, 0, 0, 40, 20);
}

TEST(SvgLoader, Rasterize) {
	String svg = Svg("<rect x='10' y='20' width='30' height='40'/>");
	Image img = RasterizeSVG(Size(110, 60), svg.Begin());
	// The figures fit 10 pixels taken off each dimension: 110 x 60 leaves 100 x 50, the 30 x 40
	// box scales by min(100 / 30, 50 / 40) = 1.25, and 37.5 x 50 rounds to 38 x 50.
	ASSERT_EQ(img.GetSize(), Size(38, 50));
	EXPECT_EQ(img[25][19], BLACK);
	// With 10 taken off each side of 10 x 10 no room is left, so the image is empty.
	EXPECT_TRUE(RasterizeSVG(Size(10, 10), svg.Begin()).IsEmpty());
	Image w = RasterizeSVG(Size(110, 60), Svg("<rect x='10' y='20' width='30' height='40'/><rect x='0' y='0' "
	                                             "width='2' height='2' fill='red'/>").Begin());
	// The small red square stretches the common box to 0, 0, 40, 60, so the scale is 50 / 60. The
	// black rectangle then starts at row 20 * 50 / 60 = 16.7, and row 5 at column 30 shows the
	// background.
	EXPECT_EQ(w[5][30], WHITE);
}

TEST(SvgLoader, StylesAndPrecedence) {
	// Several rows pin this loader's own rules. A fill attribute beats the style attribute, and a
	// class rule beats it too, but a rule or gradient must stand before the element that uses it.
	// A translate with one argument leaves the shape in place, function names ignore case, and
	// junk after a valid transform does not undo it. A nested svg without a height draws nothing.
	struct Case {
		const char *body;
		// The pixel is chosen to tell the outcomes apart: rotate(90 20 0) carries the square from
		// x 20..30 to x 10..20, so 15,5 is black only if the centre is honoured.
		Point at;
		RGBA want;
	} cases[] = {
		{"<rect width='50' height='50'/>", {5, 5}, BLACK},
		{"<rect width='50' height='50' style='fill:red' fill='blue'/>", {5, 5}, BLUE},
		{"<style>.a { fill: green }</style><rect class='a' width='50' height='50' style='fill:red'/>", {5, 5}, GREEN},
		{"<rect class='a' width='50' height='50'/><style>.a { fill: red }</style>", {5, 5}, BLACK},
		{"<g fill='red'><rect width='50' height='50' fill='inherit'/></g>", {5, 5}, RED},
		{"<rect width='50' height='50' fill='url(#g)'/><linearGradient id='g'><stop stop-color='red'/></linearGradient>",
		 {5, 5}, WHITE},
		{"<rect width='50' height='50' fill='none' stroke='black'/>", {25, 25}, WHITE},
		{"<rect x='10' y='10' width='50' height='50' fill='none' stroke='red' stroke-width='4'/>", {10, 30}, RED},
		{"<rect width='50' height='50' stroke='red' stroke-width='0' fill='none'/>", {0, 25}, WHITE},
		{"<polyline points='0,0 50,0 50,50' fill='red'/>", {40, 10}, WHITE},
		{"<polygon points='0,0 50,0 50,50'/>", {40, 10}, BLACK},
		{"<rect width='50' height='50' transform='translate(10)'/>", {5, 5}, BLACK},
		{"<rect width='10' height='10' transform='Scale(2)'/>", {15, 15}, BLACK},
		{"<rect width='10' height='10' transform='matrix(1 0 0 1 50 50)'/>", {55, 55}, BLACK},
		{"<rect width='10' height='10' transform='translate(50,50) junk('/>", {55, 55}, BLACK},
		{"<rect x='20' y='0' width='10' height='10' transform='rotate(90 20 0)'/>", {15, 5}, BLACK},
		{"<symbol id='s'><rect width='10' height='10'/></symbol><use href='#s' x='50'/>", {55, 5}, BLACK},
		{"<symbol id='s'><rect width='10' height='10'/></symbol><use href='#s' x='50'/>", {5, 5}, WHITE},
		{"<g id='me'><use xlink:href='#me'/></g><rect x='50' width='10' height='10'/>", {55, 5}, BLACK},
		{"<svg x='10' width='20'><rect width='10' height='10'/></svg>", {15, 5}, WHITE},
		{"<svg x='50' y='50' width='20' height='20'><rect width='10' height='10'/></svg><rect width='10' height='10'/>",
		 {55, 55}, BLACK},
		{"<svg x='50' y='50' width='20' height='20'><rect width='10' height='10'/></svg><rect width='10' height='10'/>",
		 {5, 5}, BLACK},
		{"<path d='M 0 0 h 50 v 50 z' fill='none'/><rect x='60' width='10' height='10'/>", {40, 10}, WHITE},
		{"<polygon points='0,0 60,0 x 60,60'/>", {30, 30}, WHITE},
		{"<image xlink:href='/etc/passwd' width='50' height='50'/>", {5, 5}, WHITE},
	};
	for(const Case& c : cases) {
		Image img = Paint(c.body);
		// The body is printed on failure, since the rows have no names; EXPECT lets the remaining
		// rows run.
		EXPECT_EQ(At(img, c.at.x, c.at.y), c.want) << c.body;
	}
	// A polyline's fill is never painted; with no stroke the picture has no box.
	EXPECT_TRUE(GetSVGBox(Svg("<polyline points='0,0 50,0 50,50' fill='red'/>").Begin()).IsNullInstance());
}

TEST(SvgLoader, OpacityAndProperties) {
	// The two opacities multiply: 0.5 * 0.5 = 0.25 of black over white leaves 255 * 0.75 = 191.
	Image half = Paint("<rect width='50' height='50' opacity='0.5' fill-opacity='0.5'/>");
	EXPECT_NEAR(At(half, 5, 5).r, 191, 2);
	Image none = Paint("<rect width='50' height='50' fill-opacity='0'/>");
	EXPECT_EQ(At(none, 5, 5), WHITE);
	// An invisible shape still counts in the box, unlike one with fill='none' and no stroke. The
	// stroke's default width of 1 adds 0.5 on each side.
	ExpectBox(GetSVGBox(Svg("<rect width='50' height='50' opacity='0' stroke='red'/>").Begin()), -0.5, -0.5, 50.5,
	          50.5);

	// The font properties reach the text: sizes, the monospace face, bold.
	auto box = [](const char *t) { return GetSVGBox(Svg(t).Begin()); };
	// Twice the 12px height must match the text without a size, which puts the default size at
	// about 24.
	Rectf small = box("<text y='50' font-size='12px'>H</text>"), big = box("<text y='50'>H</text>");
	EXPECT_NEAR((small.bottom - small.top) * 2, big.bottom - big.top, 1.5);
	Rectf mono = box("<text y='50' font-family='monospace'>iiii</text>");
	Rectf sans = box("<text y='50' font-family='Arial'>iiii</text>");
	// The letter i is narrow in a proportional face but takes a full cell in a monospace one, so
	// the widths differ clearly if the family is applied.
	EXPECT_GT(mono.right - mono.left, 1.5 * (sans.right - sans.left));
	// A numeric weight is used here, so 600 has to be read as bold and not just the word.
	Rectf bold = box("<text y='50' font-family='Arial' font-weight='600'>llll</text>");
	Rectf normal = box("<text y='50' font-family='Arial' font-weight='normal'>llll</text>");
	EXPECT_GT(bold.right - bold.left, normal.right - normal.left);

	// A middle anchor centres the text on its x.
	Rectf l = GetSVGBox(Svg("<text x='50' y='50' font-size='20'>MM</text>").Begin());
	Rectf m = GetSVGBox(Svg("<text x='50' y='50' font-size='20' text-anchor='middle'>MM</text>").Begin());
	EXPECT_NEAR((m.left + m.right) / 2, 50, 2);
	// Without an anchor the text starts at its x, so its left edge cannot lie much before 50.
	EXPECT_GT(l.left, 49);
	// The y of a text is its baseline; M has no descender, so the bottom of the box falls there.
	EXPECT_NEAR(m.bottom, 50, 1.5);
}

TEST(SvgLoader, Gradients) {
	// x1 alone: from the left edge of the box (c1) to the right (c2).
	Image lin = Paint("<defs><linearGradient id='g' x1='0'><stop offset='0' stop-color='black'/>"
	                  "<stop offset='1' stop-color='white'/></linearGradient></defs>"
	                  "<rect x='10' y='10' width='80' height='20' fill='url(#g)'/>");
	// Pixel 11 has its centre at 11.5, which is 1.5 / 80 of the way along the box: 255 * 0.019 is
	// about 5. Pixel 88 gives about 250 in the same way.
	EXPECT_LT(At(lin, 11, 20).r, 10);
	EXPECT_GT(At(lin, 88, 20).r, 245);
	EXPECT_NEAR(At(lin, 50, 20).r, 127, 6);
	// User space with the same axis gives the same picture.
	Image user = Paint("<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' x2='90'>"
	                   "<stop offset='0' stop-color='black'/><stop offset='1' stop-color='white'/></linearGradient>"
	                   "</defs><rect x='10' y='10' width='80' height='20' fill='url(#g)'/>");
	// The axis 10..90 in user space is the box's own left and right edge, so both pictures should
	// agree at every sampled column.
	for(int x = 10; x < 90; x += 7)
		EXPECT_NEAR(At(user, x, 20).r, At(lin, x, 20).r, 2) << x;
	// A link supplies the stops; no stops paints nothing; links in a cycle end.
	Image link = Paint("<linearGradient id='a'><stop stop-color='red'/><stop offset='1' stop-color='red'/>"
	                   "</linearGradient><linearGradient id='b' xlink:href='#a'/>"
	                   "<rect width='50' height='50' fill='url(#b)'/>"
	                   "<linearGradient id='c' xlink:href='#d'/><linearGradient id='d' xlink:href='#c'/>"
	                   "<rect x='60' width='30' height='30' fill='url(#c)'/>"
	                   "<linearGradient id='e' xlink:href='#nowhere'><stop stop-color='blue'/></linearGradient>"
	                   "<rect y='60' width='30' height='30' fill='url(#e)'/>");
	EXPECT_EQ(At(link, 25, 25), RED);
	// The gradients c and d link to each other and neither has a stop, so the search must end and
	// leave the background.
	EXPECT_EQ(At(link, 75, 15), WHITE);
	// The link of e leads nowhere, so its own stop is kept; a single stop fills the shape with one
	// colour.
	EXPECT_EQ(At(link, 15, 75), BLUE);
	// A radial gradient without attributes: c1 at the box centre, c2 at its edge.
	Image rad = Paint("<radialGradient id='r'><stop stop-color='black'/><stop offset='1' stop-color='white'/>"
	                  "</radialGradient><rect width='80' height='80' fill='url(#r)'/>");
	EXPECT_LT(At(rad, 40, 40).r, 12);
	EXPECT_GT(At(rad, 40, 79).r, 110);
	// Stop colours and opacities: the attribute wins over the style.
	Image stop = Paint("<linearGradient id='s'><stop style='stop-color:red;stop-opacity:0.5' stop-color='blue'/>"
	                   "<stop offset='1' stop-opacity='0.5'/></linearGradient><rect width='50' height='50' fill='url(#s)'/>");
	// Blue at alpha 128 over white, then black at alpha 128.
	RGBA s = At(stop, 0, 25), e = At(stop, 49, 25);
	// Blue from the attribute replaces the style's red, while the style's opacity of 0.5 still
	// holds, having no attribute against it. Blue stays at 255 over white and red falls to about
	// 127.
	EXPECT_GT(s.b, 245);
	EXPECT_NEAR(s.r, 127, 6);
	// The last stop names no colour and gets black, which at half opacity leaves all channels near
	// 127.
	EXPECT_NEAR(e.b, 127, 6);
	EXPECT_NEAR(e.r, 127, 6);
}

// Small documents that would exhaust the process: each ends, with a drawing.
TEST(SvgLoader, HostileDocumentsEnd) {
	auto n = [](int i) { return std::to_string(i); };
	// A "use" back to the outermost of 100 nested groups.
	std::string nested = "<g id='top'><rect width='10' height='10' fill='red'/>";
	for(int i = 0; i < 100; i++)
		nested += "<g>";
	// The reference sits inside the group it names, so following it without a check would go 101
	// groups deeper on each round.
	nested += "<use xlink:href='#top'/>";
	for(int i = 0; i < 100; i++)
		nested += "</g>";
	nested += "</g>";
	EXPECT_EQ(At(Paint(nested.c_str()), 5, 5), RED);
	// A chain of 20,000 gradient links.
	std::string chain = "<linearGradient id='g0'><stop stop-color='red'/><stop offset='1' stop-color='red'/>"
	                    "</linearGradient>";
	// Only g0 has stops, so g19999 turns red only if all 19,999 links are followed: a low cap on
	// links would fail here, and so could a deep recursion.
	for(int i = 1; i < 20000; i++)
		chain += "<linearGradient id='g" + n(i) + "' xlink:href='#g" + n(i - 1) + "'/>";
	chain += "<rect width='50' height='50' fill='url(#g19999)'/>";
	EXPECT_EQ(At(Paint(chain.c_str()), 25, 25), RED);
	// 30 levels, each using the level below twice: 2^30 rectangles unless bounded.
	std::string fan = "<defs><rect id='l0' width='7' height='3'/>";
	for(int i = 1; i <= 30; i++)
		fan += "<g id='l" + n(i) + "'><use xlink:href='#l" + n(i - 1) + "'/><use xlink:href='#l" + n(i - 1) + "'/></g>";
	fan += "</defs><use xlink:href='#l30'/>";
	// The uses have no offset, so all copies coincide and the box is 7 x 3 however many are drawn,
	// provided at least one is reached through the 30 levels.
	ExpectBox(GetSVGBox(Svg(fan.c_str()).Begin()), 0, 0, 7, 3);
	// Dash periods too fine to draw: the stroke is solid.
	for(const char *dash : {"1e-6", "1e-20", "-1 1.000001", "-1 3"}) {
		SCOPED_TRACE(dash);
		// Two of the dash lists hold a negative length. "-1 3" adds up to a period of 2, which is
		// not fine at all, yet it must come out solid as well.
		Image img = Paint(String("<path d='M 10 50 L 90 50' stroke='black' stroke-width='4' stroke-dasharray='") +
		                  dash + "'/>");
		// The samples keep 2 pixels away from the ends at 10 and 90, so blended end pixels cannot
		// disturb the exact comparison.
		for(int x = 12; x < 89; x += 5)
			EXPECT_EQ(At(img, x, 50), BLACK) << x;
	}
}

// Whole pictures against rsvg-convert; the loader ignores the document's size, so every
// fixture fills its canvas with a background rectangle and is drawn at 1:1.
TEST(SvgLoader, AgainstRsvg) {
	const char *fixtures[] = {
		"<rect width='120' height='80' fill='#eef'/><circle cx='40' cy='40' r='30' fill='crimson' stroke='navy' "
		"stroke-width='4'/><path d='M 70 10 L 110 10 L 90 60 z' fill='rgb(0,128,0)' fill-opacity='0.6'/>",
		"<rect width='120' height='80' fill='white'/><g transform='translate(60 40) rotate(30)'><rect x='-30' y='-15' "
		"width='60' height='30' rx='6' ry='6' fill='orange' stroke='black' stroke-width='2'/></g>",
		"<rect width='120' height='80' fill='white'/><defs><linearGradient id='g' x1='0' x2='1'><stop offset='0' "
		"stop-color='#ff0000'/><stop offset='1' stop-color='#0000ff'/></linearGradient></defs><rect x='10' y='10' "
		"width='100' height='60' fill='url(#g)'/>",
		"<rect width='120' height='80' fill='white'/><polyline points='10,70 40,10 70,70 100,10' fill='none' "
		"stroke='teal' stroke-width='6' stroke-linejoin='round' stroke-linecap='round'/>",
		// A fill closes every sub-path, not only the last.
		"<rect width='120' height='80' fill='white'/><path d='M 10 10 L 110 10 L 110 35 M 10 45 L 60 45 L 60 70 "
		"M 70 45 L 110 45 L 110 70 L 70 70 z' fill='navy'/>",
		// Stops at one offset make a hard edge: the later stop gives the colour beyond it;
		// a stop before the one ahead of it stands at that one's offset.
		"<rect width='120' height='80' fill='white'/><linearGradient id='h'><stop offset='0' stop-color='red'/>"
		"<stop offset='0.5' stop-color='red'/><stop offset='0.5' stop-color='blue'/><stop offset='0.7' "
		"stop-color='blue'/><stop offset='0.2' stop-color='lime'/><stop offset='1' stop-color='lime'/>"
		"</linearGradient><rect x='10' y='10' width='100' height='60' fill='url(#h)'/>",
	};
	PeerFolder tmp("svg");
	int i = 0;
	for(const char *f : fixtures) {
		SCOPED_TRACE(f);
		// The fixture gets a root of its own instead of Head, because rsvg-convert takes its
		// canvas from the width and height.
		String svg = String("<svg xmlns='http://www.w3.org/2000/svg' width='120' height='80'>") + f + "</svg>";
		String name = String("f") + String(std::to_string(i++).c_str());
		ASSERT_TRUE(SaveFile(tmp(name + ".svg"), svg));
		// Pillow unpacks the PNG into bare r, g, b, a bytes, which need no decoder here. The names
		// are relative, so the command has to run inside the temporary folder; the && makes a
		// failure of either program show in the exit code.
		ASSERT_EQ(tmp.Shell("rsvg-convert -f png -o " + name + ".png " + name + ".svg && /usr/bin/python3 -c \""
		                    "from PIL import Image; im=Image.open('" + name + ".png').convert('RGBA'); "
		                    "open('" + name + ".bin','wb').write(im.tobytes())\""), 0);
		String ref = LoadFile(tmp(name + ".bin"));
		// Must stay fatal: the loop below reads 4 bytes for each of the 9600 pixels without
		// checking the length again.
		ASSERT_EQ(ref.GetLength(), 120 * 80 * 4);
		ImagePainter p(120, 80);
		p.Clear(RGBA{255, 255, 255, 255});
		RenderSVG(p, svg.Begin());
		Image img = p;
		double sum = 0;
		for(int k = 0; k < 120 * 80; k++) {
			const RGBA& a = img.Begin()[k];
			const byte *b = (const byte *)ref.Begin() + 4 * k; // r, g, b, a; opaque here
			// Channels are matched by name against byte positions, because the two buffers order
			// them differently. The difference is signed, and squaring removes the sign.
			double d[3] = {a.r - (double)b[0], a.g - (double)b[1], a.b - (double)b[2]};
			sum += (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) / 3;
		}
		// In channel steps of 0 to 255. Nine pixels that are black instead of white give sqrt(9 *
		// 65025 / 9600) = 7.8 and pass, ten give 8.2 and fail, so edge smoothing may differ but a
		// misplaced shape may not.
		double rmse = sqrt(sum / (120 * 80));
		EXPECT_LT(rmse, 8) << name;
	}
}
