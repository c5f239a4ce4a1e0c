// The drawing player against random and mutated op streams: no crash, and every operation
// that reaches the target has arguments that stay inside what they describe.
#include "DrawingFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A target that checks what the player hands it and touches every element it was given, so
// that an array shorter than its count reads outside its block.
class CheckDraw : public Draw {
public:
	int  depth = 0;   // pushes not yet popped
	int  faults = 0;
	long sum = 0;
	bool baseImages = false; // scaled by the base, as the GDI targets do, into a clip of 300 x 300

	dword GetCaps() const override                 { return 0; }
	void  DoPushState() override                   { depth++; }
	void  DoPopState() override                    { if(--depth < 0) faults++; }
	void  DoPushOffset(Point) override             { depth++; }
	bool  DoPushClip(const Rect&) override         { depth++; return true; }
	bool  DoPushClipOffset(const Rect&) override   { depth++; return true; }
	bool  DoExcludeClip(const Rect&) override      { return true; }
	bool  DoIntersectClip(const Rect&) override    { return true; }
	bool  DoIsVisible(const Rect&) const override  { return true; }
	void  DoFillRect(int x, int, int, int, Color) override { sum += x; }
	Rect  GetPaintArea() const override            { return Rect(0, 0, 300, 300); }
	void  DoImage(int x, int y, int cx, int cy, const Image& img, const Rect& src, Color c) override {
		if(baseImages)
			Draw::DoImage(x, y, cx, cy, img, src, c);
		else
			Touch(img);
	}
	void  DoNativeImage(int, int, const Image& img, Color) override { Touch(img); }
	void  DoData(int, int, int, int, const String& data, const char *format) override {
		sum += data.GetLength() + (int)strlen(format);
	}
	void  DoLine(int x1, int, int, int, int, Color) override { sum += x1; }
	void  DoPolylines(const Point *v, int vc, const int *c, int cc, int, Color, Color) override {
		Check(v, vc, c, cc);
	}
	void  DoPolygons(const Point *v, int vc, const int *sc, int scc, const int *dc, int dcc, Color, int, Color,
	                 uint64, Color) override {
		Check(v, vc, sc, scc);
		for(int i = 0; i < dcc; i++)
			if(dc[i] < 0)
				faults++;
	}
	void  DoArc(const Rect&, Point start, Point, int, Color) override { sum += start.x; }
	void  DoEllipse(const Rect& r, Color, int, Color) override { sum += r.left; }
	void  DoText(int, int, int, const wchar *text, Font, Color, int n, const int *dx) override {
		if(n < 0)
			faults++;
		for(int i = 0; i < n; i++)
			sum += text[i] + (dx ? dx[i] : 0);
	}
	void  SendEscape(const String& text) override { sum += text.GetLength(); }

private:
	void Touch(const Image& img) {
		Size sz = img.GetSize();
		if(sz.cx * sz.cy > 0)
			sum += img[sz.cy - 1][sz.cx - 1].a;
	}
	void Check(const Point *v, int vc, const int *c, int cc) {
		int64 total = 0;
		for(int i = 0; i < cc; i++) {
			if(c[i] < 0)
				faults++;
			total += c[i];
		}
		if(total > vc || vc < 0)
			faults++;
		for(int i = 0; i < vc; i++)
			sum += v[i].x;
	}
};

// xorshift32: fast and the same on every run.
struct Random {
	dword s;
	explicit Random(dword seed) : s(seed) {}
	dword Next() {
		s ^= s << 13;
		s ^= s >> 17;
		s ^= s << 5;
		return s;
	}
	int Below(int n) { return (int)(Next() % (dword)n); }
};

const int EXTREMES[] = {0, -1, 1, 2, 254, 255, 256, 0x7FFFFFFF, INT_MIN, 0x10000, -0x10000, 0x3FFFFFFF};

// One mutation of the kind damage makes: a byte changed, an int32 set to an extreme, bytes
// cut, dropped, doubled or inserted.
String Mutate(const String& s, Random& r)
{
	std::string b(s.Begin(), s.GetLength());
	int n = (int)b.size();
	switch(r.Below(6)) {
	case 0:
		if(n)
			b[r.Below(n)] = (char)r.Next();
		break;
	case 1:
		if(n >= 4) {
			int v = EXTREMES[r.Below(sizeof(EXTREMES) / sizeof(EXTREMES[0]))];
			memcpy(&b[r.Below(n - 3)], &v, 4);
		}
		break;
	case 2:
		b.resize(n ? r.Below(n) : 0);
		break;
	case 3:
		if(n > 1) {
			int at = r.Below(n);
			b.erase(at, 1 + r.Below(std::min(16, n - at)));
		}
		break;
	case 4:
		if(n > 1) {
			int at = r.Below(n);
			b.insert(at, b.substr(at, 1 + r.Below(std::min(16, n - at))));
		}
		break;
	default:
		b.insert(b.begin() + (n ? r.Below(n) : 0), (char)(1 + r.Below(21))); // an op code
	}
	return String(b.data(), (int)b.size());
}

Rect Target(Random& r, Size sz)
{
	switch(r.Below(4)) {
	case 0: return Rect(0, 0, sz.cx, sz.cy);                  // 1:1
	case 1: return Rect(5, 5, 5 + 2 * sz.cx, 5 + 2 * sz.cy);  // larger
	case 2: return Rect(0, 0, sz.cx / 3 + 1, sz.cy / 2 + 1);  // smaller
	default: return Rect(r.Below(100) - 50, r.Below(100) - 50, r.Below(400) - 200, r.Below(400) - 200);
	}
}

void PlayChecked(const Drawing& d, const Rect& target, const char *what, int run, bool baseImages = false)
{
	CheckDraw w;
	w.baseImages = baseImages;
	w.DoDrawing(target, d);
	ASSERT_EQ(w.faults, 0) << what << " " << run;
	ASSERT_EQ(w.depth, 0) << what << " " << run;
}

// Plays mutations of a recording, with its values, with none (operands read inline) and with
// one value too few.
void FuzzMutations(const Drawing& base, int runs, dword seed, bool baseImages = false)
{
	// The same ops with the value operands inline, the way the player reads them without values.
	DrawingDraw w(base.GetSize());
	w.Draw::DoDrawing(Rect(0, 0, base.GetSize().cx, base.GetSize().cy), base);
	Drawing inlined = w.FinishDrawing();
	ValueArray none, fewer;
	for(int i = 0; i + 1 < base.GetValues().GetCount(); i++)
		fewer.Add(base.GetValues()[i]);
	Random r(seed);
	for(int run = 0; run < runs; run++) {
		const Drawing& from = run & 1 ? base : inlined;
		String data = Mutate(from.GetData(), r);
		if(r.Below(4) == 0)
			data = Mutate(data, r);
		const ValueArray& values = run % 5 == 0 ? none : run % 5 == 1 ? fewer : from.GetValues();
		Drawing d(from.GetSize(), data, values);
		PlayChecked(d, Target(r, d.GetSize()), "mutated", run, baseImages);
		if(::testing::Test::HasFatalFailure())
			return;
	}
}

} // namespace

TEST(DrawingFuzz, MutatedRecordings) {
	FuzzMutations(EveryOperation(false), 200000, 12345);
}

// Images scaled by the base: a damaged size or source rectangle rescales no more than the
// clip shows, and never ends the process.
TEST(DrawingFuzz, MutatedImagesThroughTheBase) {
	Drawing images = []() {
		DrawingDraw w(120, 90);
		Image img = SolidImage(7, 5, RGBA{1, 2, 3, 255});
		w.DrawImage(3, 4, 60, 50, img);
		w.DrawImage(Rect(100, 0, 20, 90), img, Rect(1, 1, 6, 4));
		w.DrawImageColored(0, 0, 7, 5, img, Color(9, 9, 9));
		w.DrawImage(10, 10, img, Rect(2, 2, 5, 5));
		return w.FinishDrawing();
	}();
	FuzzMutations(images, 20000, 4242, true);
}

// Fewer runs: a damaged character or font makes the text code look up glyphs and fonts anew.
TEST(DrawingFuzz, MutatedText) {
	Drawing text = []() {
		DrawingDraw w(100, 50);
		Font f = Font(Font::SANSSERIF, 13).Bold();
		w.DrawText(5, 30, 0, L"Abc", 3, f, Color(0, 0, 0));
		int dx[] = {7, 300, -1, -5};
		w.DrawText(5, 40, 450, L"Wxyz", 4, f, Color(0, 0, 0), dx);
		return w.FinishDrawing();
	}();
	FuzzMutations(text, 3000, 999);
}

TEST(DrawingFuzz, RandomStreams) {
	Random r(777);
	ValueArray values{Value(SolidImage(2, 2, RGBA{1, 2, 3, 255})), Value("data"), Value(3),
	                  Value(Drawing(Size(4, 4), "\x09\x00\x00\x00\x00", ValueArray())), Value(Painting())};
	ValueArray none;
	for(int run = 0; run < 150000; run++) {
		int n = r.Below(48);
		std::string b(n, 0);
		for(int i = 0; i < n; i++) {
			// Mostly op codes and small or extreme bytes, so that operations get past their codes.
			int k = r.Below(4);
			b[i] = (char)(k == 0 ? 1 + r.Below(22) : k == 1 ? 0xFF : k == 2 ? r.Below(4) : r.Next());
		}
		Size sz(1 + r.Below(300), 1 + r.Below(300));
		Drawing d(sz, String(b.data(), n), run & 1 ? values : none);
		PlayChecked(d, Target(r, sz), "random", run);
		if(HasFatalFailure())
			return;
	}
}
