// The image target factory and print strips: white column runs of 16 or more as white
// rectangles on printers, the rest as images of at most 2000 columns.
#include "SpyDraw.h"

using namespace Qel;
using namespace QelTest;

namespace {

// An image target of the test's own: a dots target whose fills land in its buffer.
class BufferDraw : public NilDraw {
public:
	// Starts every pixel at zero, alpha included, so a pixel that no fill reached can be told from
	// a painted one when the image is read back.
	explicit BufferDraw(Size sz) : buffer(sz) { FillPixels(buffer.Begin(), RGBA{0, 0, 0, 0}, buffer.GetLength()); }

	ImageBuffer buffer;
	int         tag = 1;

	bool DoIsVisible(const Rect&) const override { return true; }
	// Nothing is clipped here: the rectangle must lie inside the buffer. The right and bottom
	// edges are exclusive, so x 1 with cx 2 writes columns 1 and 2 and leaves 3.
	void DoFillRect(int x, int y, int cx, int cy, Color c) override {
		for(int j = y; j < y + cy; j++)
			for(int i = x; i < x + cx; i++)
				buffer[j][i] = ColorToRGBA(c);
	}
};

Draw *CreateBufferDraw(Size sz) { return new BufferDraw(sz); }

// The reading half of the factory pair. A target that is not a BufferDraw fails the cast and gives
// an empty image.
Image BufferImage(Draw *w) {
	BufferDraw *b = dynamic_cast<BufferDraw *>(w);
	if(!b)
		return Image();
	// The image is built from a copy, so the target keeps its own buffer and what was painted
	// there.
	ImageBuffer copy;
	copy.CopyFrom(b->buffer);
	return Image(copy);
}

Draw *CreateOther(Size sz) {
	BufferDraw *b = new BufferDraw(sz);
	b->tag = 2;
	return b;
}

// A W x H image: white (opaque) except for the columns given dark, with an optional pixel.
Image Columns(int w, int h, const std::vector<int>& dark, int oddColumn = -1, RGBA odd = RGBA{}) {
	ImageBuffer b(w, h);
	FillPixels(b.Begin(), RGBA{255, 255, 255, 255}, b.GetLength());
	for(int c : dark)
		for(int y = 0; y < h; y++)
			b[y][c] = RGBA{0, 0, 0, 255};
	// Only the bottom row gets the odd pixel, so a column counts as white only if the search looks
	// at every row of it. A negative oddColumn means no such pixel.
	if(oddColumn >= 0)
		b[h - 1][oddColumn] = odd;
	return Image(b);
}

// What reached the target: fills and image strips (x, width).
std::vector<std::string> Sent(SpyDraw& w) {
	// Fills come first and images after them, whatever order the calls had, so the expected lists
	// must be written that way. A failure here says nothing about drawing order.
	std::vector<std::string> r;
	for(const std::string& c : w.calls)
		if(c.rfind("FillRect", 0) == 0)
			r.push_back(c);
	for(const ImageCall& c : w.Images("image"))
		r.push_back("Image " + SpyDraw::R(Rect(c.x, c.y, c.x + c.cx, c.y + c.cy)) + " " + SpyDraw::R(c.src));
	return r;
}

} // namespace

// The factory is shared state that outlives a test, so this one clears it before it starts and
// again at the end.
TEST(ImageAnyDraw, ThroughTheInstalledFactory) {
	SetImageAnyDrawFactory(nullptr, nullptr);
	EXPECT_FALSE(HasImageAnyDrawFactory());
	{
		ImageAnyDraw none(Size(4, 4)); // without a factory: a target that draws nothing
		none.FillRect(0, 0, 2, 2, Color(1, 2, 3));
		EXPECT_TRUE(none.GetImage().IsEmpty());
	}
	SetImageAnyDrawFactory(CreateBufferDraw, BufferImage);
	EXPECT_TRUE(HasImageAnyDrawFactory());
	SetImageAnyDrawFactoryIfNone(CreateOther, BufferImage); // a factory is there: no change
	ImageAnyDraw w(5, 3);
	EXPECT_EQ(w.GetCaps(), (dword)Draw::DOTS);
	EXPECT_EQ(w.GetDefaultInk(), Color(0, 0, 0)) << "the base's, from the forwarded capabilities";
	EXPECT_EQ(w.GetNativeDpi(), Size(600, 600));
	EXPECT_TRUE(w.IsVisible(0, 0, 1, 1));
	w.FillRect(1, 1, 2, 1, Color(255, 0, 0));
	Image img = w;
	ASSERT_EQ(img.GetSize(), Size(5, 3));
	// RGBA lists blue, green, red, alpha: pure red has its 255 in the third place.
	EXPECT_EQ(img[1][1], (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(img[1][3], (RGBA{0, 0, 0, 0}));
	// The factory has to be removed first, or the next call would leave the old one in place.
	SetImageAnyDrawFactory(nullptr, nullptr);
	SetImageAnyDrawFactoryIfNone(CreateOther, BufferImage);
	ImageAnyDraw other(Size(2, 2));
	EXPECT_EQ(other.GetImage().GetSize(), Size(2, 2));
	SetImageAnyDrawFactory(nullptr, nullptr);
}

TEST(DrawImageForPrint, WhiteRunsAndStrips) {
	// Every image is drawn at (10, 20), so target columns are source columns plus 10: white
	// columns 1 to 16 of 18 become the fill from 11 to 27. In the 33 column cases the odd pixel in
	// column 16 leaves 16 white columns on either side, each just long enough for a rectangle.
	struct {
		const char              *name;
		dword                    caps;
		Image                    img;
		std::vector<std::string> sent;
	} cases[] = {
		{"15 white columns stay in the image", Draw::DOTS, Columns(17, 3, {0, 16}),
		 {"Image (10, 20, 27, 23) (0, 0, 17, 3)"}},
		{"16 white columns become a rectangle", Draw::DOTS, Columns(18, 3, {0, 17}),
		 {"FillRect (11, 20, 27, 23) Color(255, 255, 255)", "Image (10, 20, 11, 23) (0, 0, 1, 3)",
		  "Image (27, 20, 28, 23) (17, 0, 18, 3)"}},
		{"a white image is one rectangle", Draw::DOTS, Columns(40, 2, {}), {"FillRect (10, 20, 50, 22) Color(255, 255, 255)"}},
		{"one dark pixel keeps its column", Draw::DOTS, Columns(33, 4, {}, 16, RGBA{0, 0, 0, 255}),
		 {"FillRect (10, 20, 26, 24) Color(255, 255, 255)", "FillRect (27, 20, 43, 24) Color(255, 255, 255)",
		  "Image (26, 20, 27, 24) (16, 0, 17, 4)"}},
		{"white that is not opaque is no white", Draw::DOTS, Columns(33, 4, {}, 16, RGBA{254, 254, 254, 254}),
		 {"FillRect (10, 20, 26, 24) Color(255, 255, 255)", "FillRect (27, 20, 43, 24) Color(255, 255, 255)",
		  "Image (26, 20, 27, 24) (16, 0, 17, 4)"}},
		{"on the screen all is image", Draw::NATIVE, Columns(4500, 1, {}),
		 {"Image (10, 20, 2010, 21) (0, 0, 2000, 1)", "Image (2010, 20, 4010, 21) (2000, 0, 4000, 1)",
		  "Image (4010, 20, 4510, 21) (4000, 0, 4500, 1)"}},
		{"nothing for the empty image", Draw::DOTS, Image(), {}},
	};
	for(auto& c : cases) {
		SpyDraw w(c.caps, Size(600, 600));
		w.baseImages = false;
		DrawImageForPrint(w, 10, 20, c.img);
		EXPECT_EQ(Sent(w), c.sent) << c.name;
	}
	// 4500 dark columns on a printer: three strips.
	ImageBuffer dark(4500, 2);
	// No column is white, so only the width limit cuts the image: 2000, 2000 and the remaining
	// 500.
	FillPixels(dark.Begin(), RGBA{0, 0, 0, 255}, dark.GetLength());
	SpyDraw p(Draw::DOTS | Draw::PRINTER, Size(600, 600));
	p.baseImages = false;
	DrawImageForPrint(p, 0, 0, Image(dark));
	EXPECT_EQ(Sent(p), (std::vector<std::string>{"Image (0, 0, 2000, 2) (0, 0, 2000, 2)", "Image (2000, 0, 4000, 2) (2000, 0, 4000, 2)",
	                                             "Image (4000, 0, 4500, 2) (4000, 0, 4500, 2)"}));
}
