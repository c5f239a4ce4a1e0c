// Shared helpers of the drawing tests: readable values in failure messages, images made
// from pixel lists and random rows.
#pragma once

#include <Draw/Draw.h>
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace Qel {

inline void PrintTo(const Color& c, std::ostream *os) { *os << c.ToString().Begin(); }
inline void PrintTo(const RGBA& p, std::ostream *os)  { *os << p.ToString().Begin(); }
inline void PrintTo(const Size& s, std::ostream *os)  { *os << "(" << s.cx << ", " << s.cy << ")"; }
inline void PrintTo(const Point& p, std::ostream *os) { *os << "[" << p.x << ", " << p.y << "]"; }
inline void PrintTo(const Rect& r, std::ostream *os) {
	*os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

} // namespace Qel

namespace QelTest {

// Premultiplied pixels: every colour byte at most its alpha, alphas often 0 or 255.
inline std::vector<Qel::RGBA> RandomPixels(int n, Qel::dword seed, bool premultiplied = true) {
	std::mt19937 rnd(seed);
	std::vector<Qel::RGBA> v(n);
	for(Qel::RGBA& p : v) {
		int k = rnd() % 8;
		int a = k == 0 ? 0 : k < 3 ? 255 : (int)(rnd() & 255);
		int m = premultiplied ? a : 255;
		p = Qel::RGBA{(Qel::byte)(rnd() % (m + 1)), (Qel::byte)(rnd() % (m + 1)), (Qel::byte)(rnd() % (m + 1)), (Qel::byte)a};
	}
	return v;
}

// An image of the size from the pixels, row after row.
inline Qel::Image MakeImage(int cx, int cy, const std::vector<Qel::RGBA>& pixels) {
	Qel::ImageBuffer b(cx, cy);
	for(int i = 0; i < cx * cy; i++)
		b.Begin()[i] = pixels[i];
	return Qel::Image(b);
}

// The Windows path of a host path (the host's root is drive Z:).
inline Qel::String WinePath(const std::string& host) {
	Qel::String s = "Z:";
	for(char c : host)
		s.Cat(c == '/' ? '\\' : c);
	return s;
}

// The pixel bytes of an image (b, g, r, a each), as the peers read them.
[[gnu::noinline]] inline Qel::String PixelBytes(const Qel::Image& img) {
	Qel::String s;
	s.Cat((const char *)img.Begin(), 4 * img.GetLength());
	return s;
}

inline std::vector<Qel::RGBA> Pixels(const Qel::Image& img) {
	return std::vector<Qel::RGBA>(img.Begin(), img.Begin() + img.GetLength());
}

} // namespace QelTest
