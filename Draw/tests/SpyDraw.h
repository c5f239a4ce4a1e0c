// A Draw that records what reaches its virtual operations, with the capabilities, resolution
// and page size a test gives it; BeginNative makes it native until the matching EndNative.
#pragma once

#include "FontFixtures.h"

#include <string>
#include <vector>

namespace QelTest {

// Records drawing calls as data that a test can compare. Operations append a line of text to one
// ordered list, and those for text, lines and images also store their arguments in typed lists.
// Painting, and images while the base handling is on, go on to the base Draw, and any virtual
// operation it calls lands back in these overrides and is recorded after the call that led to it.
// Nothing here empties the lists, so a second drawing adds to the first.
struct TextCall {
	int          x, y, angle;
	std::wstring text;
	Qel::Font    font;
	Qel::Color   ink;
	std::vector<int> dx;
};

struct LineCall {
	int        x1, y1, x2, y2, width;
	Qel::Color color;
};

// The size is the target size for "image" and the image's own size for "native". It stays 0 for
// "part", where only src tells the extent.
struct ImageCall {
	std::string op; // "image", "part" or "native"
	int         x, y, cx, cy;
	Qel::Rect   src;
	Qel::Image  img;
	Qel::Color  color;
};

// Clips and offsets are only written down, never applied, so recorded coordinates are exactly
// those passed in.
class SpyDraw : public Qel::Draw {
public:
	explicit SpyDraw(Qel::dword caps = 0, Qel::Size dpi = Qel::Size(96, 96)) : caps(caps), dpi(dpi) {}

	Qel::dword caps;
	Qel::Size  dpi;
	Qel::Size  page = Qel::Size(5000, 7000);
	bool       baseImages = true; // DoImage and DoImagePart go through the base
	// The width is 0x7FFFFFFE, which still fits a 32-bit int; limits twice as far out would
	// overflow it.
	Qel::Rect  area = Qel::Rect(-0x3FFFFFFF, -0x3FFFFFFF, 0x3FFFFFFF, 0x3FFFFFFF); // the paint area
	// A depth, not a flag: after two BeginNative and one EndNative it is 1, and GetCaps still
	// reports NATIVE.
	int        native = 0;

	std::vector<std::string> calls; // every operation in order, as text
	std::vector<TextCall>    texts;
	std::vector<LineCall>    lines;
	std::vector<ImageCall>   images;

	Qel::dword GetCaps() const override      { return caps | (native ? NATIVE : 0); }
	Qel::Size  GetPageSize() const override  { return page; }
	Qel::Size  GetNativeDpi() const override { return dpi; }
	void BeginNative() override              { native++; calls.push_back("BeginNative"); }
	void EndNative() override                { native--; calls.push_back("EndNative"); }

	void DoPushState() override              { calls.push_back("PushState"); }
	void DoPopState() override               { calls.push_back("PopState"); }
	void DoPushOffset(Qel::Point p) override { calls.push_back("PushOffset " + P(p)); }
	bool DoPushClip(const Qel::Rect& r) override       { calls.push_back("PushClip " + R(r)); return true; }
	bool DoPushClipOffset(const Qel::Rect& r) override { calls.push_back("PushClipOffset " + R(r)); return true; }
	bool DoExcludeClip(const Qel::Rect& r) override    { calls.push_back("ExcludeClip " + R(r)); return true; }
	bool DoIntersectClip(const Qel::Rect& r) override  { calls.push_back("IntersectClip " + R(r)); return true; }
	// True whatever the clips pushed before, so no drawing is skipped on account of this answer.
	bool DoIsVisible(const Qel::Rect&) const override  { return true; }
	Qel::Rect GetPaintArea() const override            { return area; }

	// Logged by edges, not by size: x 10, y 20, cx 30, cy 40 gives "(10, 20, 40, 60)".
	void DoFillRect(int x, int y, int cx, int cy, Qel::Color c) override {
		calls.push_back("FillRect " + R(Qel::Rect(x, y, x + cx, y + cy)) + " " + C(c));
	}
	void DoNativeImage(int x, int y, const Qel::Image& img, Qel::Color c) override {
		Qel::Size sz = img.GetSize();
		images.push_back({"native", x, y, sz.cx, sz.cy, Qel::Rect(0, 0, sz.cx, sz.cy), img, c});
		calls.push_back("NativeImage " + P(Qel::Point(x, y)) + " " + S(sz) + " " + C(c));
	}
	void DoImagePart(int x, int y, const Qel::Image& img, const Qel::Rect& src, Qel::Color c) override {
		// On the base path the part itself leaves no record; only what the base calls in turn
		// does.
		if(baseImages) {
			Draw::DoImagePart(x, y, img, src, c);
			return;
		}
		images.push_back({"part", x, y, 0, 0, src, img, c});
		calls.push_back("ImagePart " + P(Qel::Point(x, y)) + " " + R(src) + " " + C(c));
	}
	void DoImage(int x, int y, int cx, int cy, const Qel::Image& img, const Qel::Rect& src, Qel::Color c) override {
		// Stored before the base takes over, so the request is kept, ahead of its consequences,
		// whatever the base turns it into. The text line is written only when the base is not
		// used.
		images.push_back({"image", x, y, cx, cy, src, img, c});
		if(baseImages) {
			Draw::DoImage(x, y, cx, cy, img, src, c);
			return;
		}
		calls.push_back("Image " + R(Qel::Rect(x, y, x + cx, y + cy)) + " " + R(src) + " " + C(c));
	}
	// The search is limited to position 0, so it matches a prefix and not the word further inside
	// an entry.
	std::vector<std::string> Fills() const { // the FillRect calls
		std::vector<std::string> r;
		for(const std::string& c : calls)
			if(c.rfind("FillRect", 0) == 0)
				r.push_back(c);
		return r;
	}
	// An op that was never recorded gives an empty list; matches keep their drawing order.
	std::vector<ImageCall> Images(const char *op) const {
		std::vector<ImageCall> r;
		for(const ImageCall& c : images)
			if(c.op == op)
				r.push_back(c);
		return r;
	}
	void DoLine(int x1, int y1, int x2, int y2, int width, Qel::Color c) override {
		lines.push_back({x1, y1, x2, y2, width, c});
		// The Rect serves only to format the two end points; it is no bounding box.
		calls.push_back("Line " + R(Qel::Rect(x1, y1, x2, y2)) + " " + std::to_string(width) + " " + C(c));
	}
	void DoPolylines(const Qel::Point *v, int vc, const int *c, int cc, int width, Qel::Color color, Qel::Color doxor) override {
		calls.push_back("Polylines " + Pts(v, vc) + " " + Ints(c, cc) + " " + std::to_string(width) + " " + C(color) + " " + C(doxor));
	}
	void DoPolygons(const Qel::Point *v, int vc, const int *sc, int scc, const int *dc, int dcc, Qel::Color color,
	                int width, Qel::Color outline, Qel::uint64 pattern, Qel::Color doxor) override {
		calls.push_back("Polygons " + Pts(v, vc) + " " + Ints(sc, scc) + " " + Ints(dc, dcc) + " " + C(color) + " " +
		                std::to_string(width) + " " + C(outline) + " " + std::to_string(pattern) + " " + C(doxor));
	}
	void DoArc(const Qel::Rect& rc, Qel::Point start, Qel::Point end, int width, Qel::Color c) override {
		calls.push_back("Arc " + R(rc) + " " + P(start) + " " + P(end) + " " + std::to_string(width) + " " + C(c));
	}
	void DoEllipse(const Qel::Rect& r, Qel::Color c, int pen, Qel::Color pencolor) override {
		calls.push_back("Ellipse " + R(r) + " " + C(c) + " " + std::to_string(pen) + " " + C(pencolor));
	}
	void DoText(int x, int y, int angle, const Qel::wchar *text, Qel::Font font, Qel::Color ink, int n,
	            const int *dx) override {
		// Exactly n characters are copied, so the text needs no terminator. A null dx becomes an
		// empty vector, otherwise n advances are copied. The text list holds all details, as calls
		// gets just the word "Text".
		texts.push_back({x, y, angle, std::wstring(text, n), font, ink, dx ? std::vector<int>(dx, dx + n) : std::vector<int>()});
		calls.push_back("Text");
	}
	void DoPainting(const Qel::Rect& r, const Qel::Painting& p) override {
		// Logged before the base runs, so the operations of the painting follow this entry.
		calls.push_back("Painting " + R(r));
		Draw::DoPainting(r, p);
	}

	static std::string P(Qel::Point p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }
	static std::string S(Qel::Size s)  { return "(" + std::to_string(s.cx) + ", " + std::to_string(s.cy) + ")"; }
	static std::string R(const Qel::Rect& r) {
		return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
		       std::to_string(r.bottom) + ")";
	}
	// The characters are copied into the result before the temporary String goes away.
	static std::string C(Qel::Color c) { return c.ToString().Begin(); }
	static std::string Pts(const Qel::Point *v, int n) {
		std::string s;
		for(int i = 0; i < n; i++)
			s += P(v[i]);
		return s;
	}
	// Counts 3 and 4 give "{3,4}", and no counts give "{}".
	static std::string Ints(const int *v, int n) {
		std::string s = "{";
		for(int i = 0; i < n; i++)
			s += (i ? "," : "") + std::to_string(v[i]);
		return s + "}";
	}
};

} // namespace QelTest
