// HSV and CMYK in doubles, and the dark-theme transform with its per-thread cache.
#include <Draw/Draw.h>

#include <math.h>

namespace Qel {

void RGBtoHSV(double r, double g, double b, double& h, double& s, double& v)
{
	double hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
	v = hi;
	double delta = hi - lo;
	if(hi == 0 || delta == 0) {
		s = h = 0;
		return;
	}
	s = delta / hi;
	if(g == hi)
		h = (b - r) / (6 * delta) + 1.0 / 3;
	else if(b == hi)
		h = (r - g) / (6 * delta) + 2.0 / 3;
	else {
		h = (g - b) / (6 * delta);
		if(h < 0)
			h += 1;
	}
}

void HSVtoRGB(double h, double s, double v, double& r, double& g, double& b)
{
	if(s == 0) {
		r = g = b = v;
		return;
	}
	double f = fmod(6 * h, 1);
	int i = FloorToInt(6 * h);
	double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
	switch(i) {
	case 1:  r = q; g = v; b = p; break;
	case 2:  r = p; g = v; b = t; break;
	case 3:  r = p; g = q; b = v; break;
	case 4:  r = t; g = p; b = v; break;
	case 5:
	case -1: r = v; g = p; b = q; break;
	default: r = v; g = t; b = p; break;
	}
}

namespace {

int Channel255(double x)
{
	return std::clamp((int)(x * 255), 0, 255);
}

} // namespace

Color HsvColorf(double h, double s, double v)
{
	double r, g, b;
	HSVtoRGB(h, s, v, r, g, b);
	return Color(Channel255(r), Channel255(g), Channel255(b));
}

void RGBtoCMYK(double r, double g, double b, double& c, double& m, double& y, double& k)
{
	k = 1 - std::max(r, std::max(g, b));
	if(k == 1) { // black: no colour left to divide out
		c = m = y = 0;
		return;
	}
	c = (1 - r - k) / (1 - k);
	m = (1 - g - k) / (1 - k);
	y = (1 - b - k) / (1 - k);
}

void CMYKtoRGB(double c, double m, double y, double k, double& r, double& g, double& b)
{
	k = std::clamp(k, 0.0, 1.0);
	r = (1 - c) * (1 - k);
	g = (1 - m) * (1 - k);
	b = (1 - y) * (1 - k);
}

Color CmykColorf(double c, double m, double y, double k)
{
	double r, g, b;
	CMYKtoRGB(c, m, y, k, r, g, b);
	return Color(Channel255(r), Channel255(g), Channel255(b));
}

Color DarkThemeColor(Color color)
{
	if(IsNull(color))
		return color;
	double ch[3] = {(double)color.GetR(), (double)color.GetG(), (double)color.GetB()};
	const double weight[3] = {0.3, 0.5, 0.2};
	double l = 0.3 * ch[0] + 0.5 * ch[1] + 0.2 * ch[2];
	double t = l < 155 ? 155 + (155 - l) * 0.6516129032258065 : 155 - (l - 155) * 1.5346534653465347;
	// Rank the channels: a, b of red and green, c the one left over after the maximum.
	int a = ch[0] <= ch[1] ? 1 : 0, b = 1 - a, c, hi, mid, lo;
	if(ch[a] > ch[2]) {
		hi = a;
		c = 2;
	}
	else {
		hi = 2;
		c = a;
	}
	if(ch[b] > ch[c]) {
		mid = b;
		lo = c;
	}
	else {
		mid = c;
		lo = b;
	}
	double &vhi = ch[hi], &vmid = ch[mid], &vlo = ch[lo];
	double whi = weight[hi], wmid = weight[mid], wlo = weight[lo];
	if(t > l) {
		double d = t - l;
		double t1 = std::min(d + vhi, 255.0) - vhi;
		vhi += t1;
		vmid += t1;
		vlo += t1;
		d -= t1;
		double t2 = std::min(d / (wlo + wmid) + vmid, 255.0) - vmid;
		vlo += t2;
		vmid += t2;
		d -= t2 * (wlo + wmid);
		vlo = std::min(vlo + d / wmid, 255.0); // the middle channel's weight, as designed
	}
	else {
		double d = l - t;
		double t1 = vlo - std::max(vlo - d, 0.0);
		vhi -= t1;
		vmid -= t1;
		vlo -= t1;
		d -= t1;
		double t2 = vmid - std::max(vmid - d / (wmid + whi), 0.0);
		vmid -= t2;
		vhi -= t2;
		d -= t2 * (wmid + whi);
		vhi = std::max(vhi - d / whi, 0.0);
	}
	return Color((int)ch[0], (int)ch[1], (int)ch[2]);
}

namespace {

// Eight pairs, filled on first use with black -> white; the first miss fills entry 1.
struct DarkColorCache {
	dword key[8];
	dword value[8];
	int   pos = 0;

	DarkColorCache() {
		for(int i = 0; i < 8; i++) {
			key[i] = 0;
			value[i] = 0xFFFFFF;
		}
	}
};

} // namespace

Color DarkThemeColorCached(Color c)
{
	// Not a hot path (style colours and skins), so a plain thread-local block.
	static thread_local DarkColorCache cache;
	for(int i = 0; i < 8; i++)
		if(cache.key[i] == c.GetRaw())
			return Color::FromRaw(cache.value[i]);
	cache.pos = (cache.pos + 1) & 7;
	cache.key[cache.pos] = c.GetRaw();
	Color r = DarkThemeColor(c);
	cache.value[cache.pos] = r.GetRaw();
	return r;
}

} // namespace Qel
