// The painter against cairo: the same scenes rendered by both, compared pixel by pixel.
#include "RecordingPainter.h"

#include <Fixtures.h>
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

RGBA Rgb(double r, double g, double b, double a = 1)
{
	int A = (int)(a * 255 + 0.5);
	return RGBA{(byte)(b * A + 0.5), (byte)(g * A + 0.5), (byte)(r * A + 0.5), (byte)A};
}

void Star(Painter& p)
{
	p.Move(50, 5);
	for(int i = 1; i < 5; i++) {
		double a = -M_PI / 2 + i * 4 * M_PI / 5;
		p.Line(50 + 45 * cos(a), 50 + 45 * sin(a));
	}
	p.Close();
}

void Scene(Painter& p, const char *name)
{
	std::string n = name;
	if(n == "polygon") {
		Star(p);
		p.Fill(Rgb(0.8, 0.2, 0.1));
		p.Translate(100, 0);
		Star(p);
		p.EvenOdd().Fill(Rgb(0.1, 0.3, 0.9));
	}
	else if(n == "shapes") {
		p.Circle(50, 50, 40.3).Fill(Rgb(0, 0.5, 0));
		p.Circle(120, 40, 30).Fill(Rgb(0.9, 0.1, 0.1, 0.5));
		p.RectPath(100.5, 60.25, 80.0, 30.0).Fill(Rgb(0, 0, 1, 0.6));
	}
	else if(n == "strokes") {
		double y = 20;
		int styles[3][2] = {{LINEJOIN_MITER, LINECAP_BUTT}, {LINEJOIN_ROUND, LINECAP_ROUND}, {LINEJOIN_BEVEL, LINECAP_SQUARE}};
		for(auto& s : styles) {
			p.Move(15, y).Line(60, y + 20).Line(100, y).Line(180, y + 10);
			p.LineJoin(s[0]).LineCap(s[1]).Stroke(7, Rgb(0, 0, 0));
			y += 30;
		}
		p.LineCap(LINECAP_BUTT);
		p.Move(10, 105).Line(190, 112);
		p.Dash(Vector<double>{12, 5, 3, 5}, 4).Stroke(3, Rgb(0, 0, 0));
	}
	else if(n == "gradients") {
		p.ColorStop(0.5, Rgb(1, 1, 0));
		p.RectPath(0, 0, 100, 60).FillLinear(10, 0, Rgb(1, 0, 0), 90, 0, Rgb(0, 0, 1));
		p.ClearStops();
		p.RectPath(100, 0, 100, 60).FillRadial(150, 30, Rgb(1, 1, 1), 40, Rgb(0, 0.4, 0));
		p.RectPath(0, 60, 200, 60).FillLinear(0, 70, Rgb(0, 0, 0), 0, 90, Rgb(0, 0.8, 0.8), GRADIENT_REFLECT);
	}
	else if(n == "clipped") {
		p.Circle(100, 60, 50).Clip();
		p.RectPath(20, 20, 160, 40).Fill(Rgb(0.2, 0.6, 0.2));
	}
}

// The share of pixels whose channels all lie within tol of cairo's, and the largest
// difference.
struct Diff {
	double within = 0;
	int    worst = 0;
};

Diff Compare(const char *scene, int tol)
{
	const int w = 200, h = 120;
	PeerFolder tmp("cairo");
	String cmd = String("/usr/bin/python3 " QEL_PAINTER_PEERS "/cairoscene.py ") + scene + " 200 120 ref.bin";
	EXPECT_EQ(tmp.Shell(cmd), 0);
	String ref = LoadFile(tmp("ref.bin"));
	EXPECT_EQ(ref.GetLength(), w * h * 4);
	if(ref.GetLength() != w * h * 4)
		return Diff();
	ImagePainter p(w, h);
	p.Clear(RGBA{255, 255, 255, 255});
	Scene(p, scene);
	Image img = p.GetResult();
	const byte *a = (const byte *)img.Begin(), *b = (const byte *)ref.Begin();
	Diff d;
	int good = 0;
	for(int i = 0; i < w * h; i++) {
		int m = 0;
		for(int k = 0; k < 4; k++)
			m = std::max(m, abs(a[4 * i + k] - b[4 * i + k]));
		good += m <= tol;
		d.worst = std::max(d.worst, m);
	}
	d.within = (double)good / (w * h);
	return d;
}

} // namespace

TEST(PainterVsCairo, Scenes) {
	struct Case {
		const char *scene;
		int         tol;
		double      share;
		int         worst;
	} cases[] = {
		// cairo samples 15 rows a pixel, so horizontal edges differ by a few levels; even-odd
		// and overlapping stroke pieces are resolved per pixel here, per sample row there.
		{"polygon", 2, 0.98, 80},
		{"shapes", 2, 0.995, 20},
		{"strokes", 2, 0.97, 90},
		// Gradients are sampled at pixel corners here, at pixel centres there.
		{"gradients", 6, 0.99, 8},
		{"clipped", 2, 0.998, 10},
	};
	for(const Case& c : cases) {
		Diff d = Compare(c.scene, c.tol);
		EXPECT_GE(d.within, c.share) << c.scene;
		EXPECT_LE(d.worst, c.worst) << c.scene;
	}
}
