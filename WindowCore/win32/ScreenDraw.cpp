// The display targets and the palette of 8-bit displays.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Sets up display device contexts and maps colours for 8-bit displays. ScreenDraw owns its DC,
// while the two shared accessors create theirs on first use and keep it. With palette mode on,
// ScreenDraw selects the fixed palette, whose entry order GetPaletteColor relies on to compute an
// index without searching.
Rect GetVirtualScreenArea()
{
	GuiLock __;
	int x = GetSystemMetrics(SM_XVIRTUALSCREEN);
	int y = GetSystemMetrics(SM_YVIRTUALSCREEN);
	return Rect(x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

ScreenDraw::ScreenDraw(bool ic)
{
	GuiLock __;
	handle = ic ? CreateICA("DISPLAY", NULL, NULL, NULL) : CreateDCA("DISPLAY", NULL, NULL, NULL);
	dcMem = CreateCompatibleDC(handle);
	Init();
	clip = GetVirtualScreenArea();
	if(IsPaletteMode()) {
		SelectPalette(handle, GetColorPalette(), TRUE);
		RealizePalette(handle);
	}
}

ScreenDraw::~ScreenDraw()
{
	GuiLock __;
	PopAllAndUnselect();
	DeleteDC(handle);
	// Leaves ~SystemDraw, which runs next, only the memory DC to delete.
	handle = nullptr;
}

ScreenDraw& ScreenInfoDraw()
{
	static ScreenDraw info(true);
	return info;
}

HDC ScreenInfoHdc()
{
	static byte      done;
	static LazyMutex lock;
	static HDC       hdc;
	// The acquire load pairs with the release store, so a thread that skips the lock still sees
	// hdc set.
	if(!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(lock);
		if(!done) {
			hdc = CreateDCA("DISPLAY", NULL, NULL, NULL);
			__atomic_store_n(&done, 1, __ATOMIC_RELEASE);
		}
	}
	return hdc;
}

static bool sPaletteMode;

bool IsPaletteMode()          { return sPaletteMode; }
void SetPaletteMode(bool on)  { sPaletteMode = on; }

void AddPaletteEntry(LOGPALETTE *palette, int r, int g, int b)
{
	PALETTEENTRY& e = palette->palPalEntry[palette->palNumEntries++];
	e.peRed = (BYTE)r;
	e.peGreen = (BYTE)g;
	e.peBlue = (BYTE)b;
	e.peFlags = PC_NOCOLLAPSE;
}

HPALETTE GetColorPalette()
{
	static HPALETTE palette = [] {
		struct {
			LOGPALETTE   head;
			PALETTEENTRY more[255];
		} block;
		LOGPALETTE *p = &block.head;
		p->palVersion = 0x300;
		p->palNumEntries = 0;
		// Red varies slowest, so a colour sits at r * 36 + g * 6 + b; the greys start at 216.
		for(int r = 0; r < 6; r++)
			for(int g = 0; g < 6; g++)
				for(int b = 0; b < 6; b++)
					AddPaletteEntry(p, r * 51, g * 51, b * 51);
		for(int k = 0; k < 16; k++)
			AddPaletteEntry(p, k * 16, k * 16, k * 16);
		AddPaletteEntry(p, 255, 255, 255);
		AddPaletteEntry(p, 0, 0, 0);
		return CreatePalette(p);
	}();
	return palette;
}

COLORREF GetPaletteColor(dword rgb)
{
	static const dword system[20] = {
		0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
		0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
	};
	static const HashIndex<dword>& known = *[] {
		static HashIndex<dword> index;
		for(dword c : system)
			index.Add(c);
		return &index;
	}();
	if(known.Find(rgb) >= 0)
		return rgb;
	int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
	// Rounds to the nearest step of 16: grey 100 gives 108 / 16 = 6, entry 222. From 248 up the
	// result is 16, entry 232, the white after the greys.
	if(r == g && g == b)
		return PALETTEINDEX(216 + (r + 8) / 16);
	// Steps are 51 apart: (100, 200, 0) gives 2, 4 and 0, so entry 2 * 36 + 4 * 6 = 96.
	return PALETTEINDEX((r + 25) / 51 * 36 + (g + 25) / 51 * 6 + (b + 25) / 51);
}

} // namespace Qel
