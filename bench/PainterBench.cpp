// The software painter against cairo (pycairo beside Wine, timed by itself) on the same
// scenes: random translucent polygons, thick strokes with round joins, dashed lines, circles,
// full-size linear and radial gradients, and a scaled, rotated image; each as a speed ratio
// (the two sides timed in turns).
#include <Painter/Painter.h>
#include "Peers.h"
#include "Timing.h"

#include <stdio.h>
#include <sstream>

using namespace Qel;
using QelBench::Measure;

namespace {

// The same sequence as the peer's.
struct Lcg {
	unsigned s = 12345;
	int Next(int n) {
		s = (s * 1103515245u + 12345u) & 0x7fffffff;
		return (int)((s >> 8) % n);
	}
};

RGBA Rgba(int r, int g, int b, double a)
{
	int A = (int)(a * 255 + 0.5);
	return RGBA{(byte)(b * A / 255), (byte)(g * A / 255), (byte)(r * A / 255), (byte)A};
}

void Polygons(Painter& p, int w, int h)
{
	Lcg r;
	for(int i = 0; i < 400; i++) {
		p.Move(r.Next(w), r.Next(h));
		for(int k = 0; k < 5; k++)
			p.Line(r.Next(w), r.Next(h));
		p.Close();
		int cr = r.Next(256), cg = r.Next(256), cb = r.Next(256);
		p.Fill(Rgba(cr, cg, cb, 0.7));
	}
}

void Strokes(Painter& p, int w, int h)
{
	Lcg r;
	p.LineJoin(LINEJOIN_ROUND).LineCap(LINECAP_ROUND);
	for(int i = 0; i < 200; i++) {
		p.Move(r.Next(w), r.Next(h));
		for(int k = 0; k < 4; k++)
			p.Line(r.Next(w), r.Next(h));
		p.Stroke(6, Rgba(r.Next(256), 0, 0, 1));
	}
}

void Dashes(Painter& p, int w, int h)
{
	Lcg r;
	p.Dash(Vector<double>{8, 4}, 0);
	for(int i = 0; i < 300; i++) {
		p.Move(r.Next(w), r.Next(h));
		p.Line(r.Next(w), r.Next(h));
		p.Stroke(2, Rgba(0, 0, 0, 1));
	}
}

void Circles(Painter& p, int w, int h)
{
	Lcg r;
	for(int i = 0; i < 500; i++) {
		int x = r.Next(w), y = r.Next(h), rad = 3 + r.Next(40);
		p.Circle(x, y, rad).Fill(Rgba(0, r.Next(256), 0, 0.5));
	}
}

void Gradients(Painter& p, int w, int h)
{
	for(int i = 0; i < 20; i++) {
		p.RectPath(0, 0, w, h).FillLinear(0, 0, Rgba(255, 0, 0, 1), w, h, Rgba(0, 0, 255, 1));
		p.RectPath(0, 0, w, h).FillRadial(w / 2, h / 2, Rgba(255, 255, 255, 1), h / 2, Rgba(0, 0, 0, 0.5));
	}
}

Image Source()
{
	ImageBuffer ib(300, 200);
	for(int y = 0; y < 200; y++)
		for(int x = 0; x < 300; x++) {
			double t = (x + y) / 500.0;
			ib[y][x] = Rgba((int)(255 * (0.2 + 0.7 * t)), (int)(255 * (0.5 + 0.1 * t)), (int)(255 * (0.9 - 0.8 * t)), 1);
		}
	return Image(ib);
}

void ImageScene(Painter& p, int w, int h, const Image& src)
{
	for(int i = 0; i < 20; i++) {
		p.PushState();
		p.RectPath(0, 0, w, h);
		p.Scale(w / 300.0 * 0.9, h / 200.0 * 0.9);
		p.Rotate(0.1);
		p.FillImage(src, Xform2D(), 0);
		p.PopState();
	}
}

} // namespace

int main()
{
	const int w = 800, h = 600;
	Image src = Source();
	const char *names[] = {"400 translucent polygons", "200 thick round-joined strokes", "300 dashed lines",
	                       "500 translucent circles", "40 full-size gradients", "20 scaled, rotated images"};
	ImageBuffer ib(w, h);
	auto paint = [&](int scene, bool co) {
		BufferPainter p(ib);
		p.Co(co);
		p.Clear(RGBA{255, 255, 255, 255});
		switch(scene) {
		case 0: Polygons(p, w, h); break;
		case 1: Strokes(p, w, h); break;
		case 2: Dashes(p, w, h); break;
		case 3: Circles(p, w, h); break;
		case 4: Gradients(p, w, h); break;
		case 5: ImageScene(p, w, h, src); break;
		}
		p.Finish();
	};
	// Rounds of one peer run of every scene, then one of ours, the best of each side kept:
	// a busy moment of the machine falls on both sides rather than on one.
	std::vector<double> peer(6, 1e9), ours(6, 1e9);
	for(int round = 0; round < 5; round++) {
		std::string out;
		if(QelTest::Peers::Get().Run({"/usr/bin/python3", QEL_BENCH_PEERS "/cairopeer.py", "1", "800", "600"}, &out) != 0)
			Panic(("the peer failed: " + out).c_str());
		std::istringstream in(out);
		for(double& best : peer) {
			double t;
			if(!(in >> t))
				Panic("the peer gave too few figures");
			best = std::min(best, t);
		}
		for(int scene = 0; scene < 6; scene++)
			ours[scene] = std::min(ours[scene], Measure([&] { paint(scene, false); }, 1));
	}
	for(int scene = 0; scene < 6; scene++)
		printf("BufferPainter, %s at 800 x 600: %.3gx cairo\n", names[scene], peer[scene] / ours[scene]);
	// The same scenes with the work spread over the job pool, against the serial painter.
	printf("(a job pool of %d workers)\n", CoWork::GetPoolSize());
	for(int scene = 0; scene < 6; scene++) {
		double co, serial;
		QelBench::MeasurePair([&] { paint(scene, true); }, [&] { paint(scene, false); }, co, serial, 5);
		printf("BufferPainter in parallel, %s: %.3gx serial\n", names[scene], serial / co);
	}
	return 0;
}
