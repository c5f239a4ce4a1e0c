// A memory device context over a 32-bit top-down DIB section, for drawing through SystemDraw
// and through GDI directly and comparing the pixels.
#pragma once

#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

#include "DrawFixtures.h"

namespace QelTest {

class DibDC {
public:
	DibDC(int cx, int cy, COLORREF fill = RGB(255, 255, 255)) : cx(cx), cy(cy) {
		dc = CreateCompatibleDC(Qel::ScreenInfoHdc());
		Qel::BitmapInfo info(cx, cy);
		void *bits = nullptr;
		bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, NULL, 0);
		pixels = (Qel::RGBA *)bits;
		prior = SelectObject(dc, bitmap);
		Fill(fill);
	}
	~DibDC() {
		SelectObject(dc, prior);
		DeleteObject(bitmap);
		DeleteDC(dc);
	}

	void Fill(COLORREF c) {
		GdiFlush();
		for(int i = 0; i < cx * cy; i++)
			pixels[i] = Qel::RGBA{GetBValue(c), GetGValue(c), GetRValue(c), 0};
	}
	// The colour of a pixel with the unused fourth byte cleared.
	Qel::RGBA At(int x, int y) const {
		GdiFlush();
		Qel::RGBA p = pixels[y * cx + x];
		p.a = 0;
		return p;
	}
	COLORREF Ref(int x, int y) const {
		Qel::RGBA p = At(x, y);
		return RGB(p.r, p.g, p.b);
	}
	// The number of pixels that differ from the other surface of the same size.
	int Diff(const DibDC& b) const {
		GdiFlush();
		int n = 0;
		for(int i = 0; i < cx * cy; i++)
			n += (pixels[i].r != b.pixels[i].r || pixels[i].g != b.pixels[i].g || pixels[i].b != b.pixels[i].b);
		return n;
	}
	// The bounding box of the pixels that are not c; empty when none.
	Qel::Rect Bounds(COLORREF c) const {
		Qel::Rect r(cx, cy, 0, 0);
		for(int y = 0; y < cy; y++)
			for(int x = 0; x < cx; x++)
				if(Ref(x, y) != c) {
					r.left = std::min(r.left, x);
					r.top = std::min(r.top, y);
					r.right = std::max(r.right, x + 1);
					r.bottom = std::max(r.bottom, y + 1);
				}
		return r.left < r.right ? r : Qel::Rect();
	}

	int         cx, cy;
	HDC         dc;
	HBITMAP     bitmap;
	HGDIOBJ     prior;
	Qel::RGBA  *pixels;
};

inline Qel::RGBA Px(int r, int g, int b) { return Qel::RGBA{(Qel::byte)b, (Qel::byte)g, (Qel::byte)r, 0}; }

} // namespace QelTest

namespace Qel {

inline void PrintTo(const WString& s, std::ostream *os) { *os << s.ToString().Begin(); }

} // namespace Qel
