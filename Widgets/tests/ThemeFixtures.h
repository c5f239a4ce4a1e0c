// The visual-style engine drawing straight into a DIB section of this process: the reference
// the theme tests compare the skins' painting with.
#pragma once

#include "WidgetFixtures.h"

namespace QelTest {

// A 32-bit top-down DIB section filled with one colour, painted by the engine directly.
struct Dib {
	HDC      dc;
	HBITMAP  bitmap, prior;
	RGBQUAD *bits = nullptr;
	int      cx, cy;

	Dib(int cx, int cy, COLORREF fill) : cx(cx), cy(cy)
	{
		BITMAPINFO bi = {};
		bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
		bi.bmiHeader.biWidth = cx;
		bi.bmiHeader.biHeight = -cy;
		bi.bmiHeader.biPlanes = 1;
		bi.bmiHeader.biBitCount = 32;
		dc = CreateCompatibleDC(nullptr);
		bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void **)&bits, nullptr, 0);
		prior = (HBITMAP)SelectObject(dc, bitmap);
		HBRUSH b = CreateSolidBrush(fill);
		RECT r = {0, 0, cx, cy};
		FillRect(dc, &r, b);
		DeleteObject(b);
	}
	~Dib()
	{
		SelectObject(dc, prior);
		DeleteObject(bitmap);
		DeleteDC(dc);
	}
	void Draw(int cls, int part, int state, RECT r, const RECT *clip = nullptr)
	{
		HANDLE theme = Qel::BindUxTheme().OpenThemeData(nullptr, Qel::ToWide(Qel::ThemeClassNames[cls]));
		ASSERT_TRUE(theme);
		Qel::BindUxTheme().DrawThemeBackground(theme, dc, part, state, &r, clip);
		Qel::BindUxTheme().CloseThemeData(theme);
		GdiFlush();
	}
	RGBQUAD At(int x, int y) const { return bits[y * cx + x]; }
	Qel::Color ColorAt(int x, int y) const
	{
		RGBQUAD q = At(x, y);
		return Qel::Color(q.rgbRed, q.rgbGreen, q.rgbBlue);
	}
};

inline bool Themed() { return Qel::UxTheme() && Qel::OpenThemeForClass(Qel::THEME_BUTTON); }

// Pixels of img inside r that differ from the engine's drawing.
inline int Mismatches(const Qel::Image& img, const Dib& d, const Qel::Rect& r)
{
	int n = 0;
	for(int y = r.top; y < r.bottom; y++)
		for(int x = r.left; x < r.right; x++)
			n += At(img, x, y) != d.ColorAt(x, y);
	return n;
}

} // namespace QelTest
