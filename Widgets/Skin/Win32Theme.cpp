// The Win32 visual-style reader.
#include <Widgets/Widgets.h>

namespace Qel {

// Indexed by ThemeClass, so the order must follow the enum in the header: THEME_SCROLLBAR is 3 and
// picks "SCROLLBAR". The array size is fixed, so a forgotten name would still compile and leave a
// null at the end.
const char *const ThemeClassNames[THEME_CLASS_COUNT] = {
	"BUTTON", "SPIN", "COMBOBOX", "SCROLLBAR", "WINDOW", "EDIT", "LISTVIEW", "STATUS", "HEADER",
	"PROGRESS", "TAB", "TOOLBAR", "MENU", "REBAR", "TRACKBAR",
};

UxThemeFunctions& BindUxTheme()
{
	static UxThemeFunctions *f = new UxThemeFunctions; // used until the very end of the process
	return *f;
}

bool UxThemeFunctions::Bind()
{
	if(!bound) {
		// Set before the attempt, so a failed load is remembered as well: later calls return the
		// null module without trying again until Unload clears the flag.
		bound = true;
		// Names and slots are paired by position and both lists end in nullptr, so a new function
		// needs an entry at the same place in each.
		static const char *const names[] = {
			"OpenThemeData", "CloseThemeData", "DrawThemeBackground", "GetThemePartSize",
			"GetThemeColor", "GetThemeInt", "GetThemeBool", "GetThemeBackgroundContentRect",
			"IsThemePartDefined", "GetThemeDocumentationProperty", "GetCurrentThemeName", nullptr,
		};
		void **const slots[] = {
			(void **)&OpenThemeData, (void **)&CloseThemeData, (void **)&DrawThemeBackground,
			(void **)&GetThemePartSize, (void **)&GetThemeColor, (void **)&GetThemeInt,
			(void **)&GetThemeBool, (void **)&GetThemeBackgroundContentRect,
			(void **)&IsThemePartDefined, (void **)&GetThemeDocumentationProperty,
			(void **)&GetCurrentThemeName, nullptr,
		};
		module = BindDllImports(library, names, slots);
	}
	return module;
}

void UxThemeFunctions::Require()
{
	if(!Bind())
		exit(1);
}

// The function pointers keep their old values, so Bind has to run again before one is called.
// Handles in sThemes are not closed here; ResetThemeCaches must come first, while CloseThemeData
// can still be called.
void UxThemeFunctions::Unload()
{
	if(module)
		FreeLibrary(module);
	module = nullptr;
	bound = false;
}

// Needed just for the first step, opening a handle. Code that already holds a non-null handle
// calls through BindUxTheme directly, because such a handle can only have come from a bound
// library.
UxThemeFunctions *UxTheme()
{
	UxThemeFunctions& f = BindUxTheme();
	return f.Bind() ? &f : nullptr;
}

namespace {

// Null means not opened yet or failed to open; both lead to a new attempt in OpenThemeForClass.
ThemeHandle sThemes[THEME_CLASS_COUNT];
bool        sDark;

// Border widths by (class, part, state).
HashIndex<int>& MetricKeys()
{
	static HashIndex<int> keys;
	return keys;
}

// Runs parallel to MetricKeys: the width at index q belongs to the key found at q, so the two are
// added to and cleared together.
Vector<int>& MetricWidths()
{
	static Vector<int> widths;
	return widths;
}

// Class from bit 16 up, part in bits 8 to 15, state in bits 0 to 7: class 3, part 2, state 1 gives
// 0x30201. The byte casts keep a negative part or state from spreading its sign over the higher
// fields. The two flags are left out because the measured width does not depend on them.
int MetricKey(const XpElement& e) { return e.widgetClass << 16 | byte(e.part) << 8 | byte(e.state); }


} // namespace

ThemeHandle OpenThemeForClass(int widgetClass)
{
	if(widgetClass < 0 || widgetClass >= THEME_CLASS_COUNT)
		return nullptr;
	// A reference into the cache, so the assignment below also stores the handle for the next
	// caller.
	ThemeHandle& h = sThemes[widgetClass];
	if(!h)
		if(UxThemeFunctions *f = UxTheme())
			h = f->OpenThemeData(nullptr, ToWide(ThemeClassNames[widgetClass]));
	return h;
}

void ResetThemeCaches()
{
	// Handles are closed, not only forgotten: each skin run opens them all again.
	for(ThemeHandle& h : sThemes)
		if(h) {
			BindUxTheme().CloseThemeData(h);
			h = nullptr;
		}
	MetricKeys().Clear();
	MetricWidths().Clear();
}

// One 32-bit DIB section kept for the renderings of a skin run, grown as needed: making a
// section and a DC for each of the few dozen renderings costs more than drawing them.
struct RenderSurface {
	HDC      dc = nullptr;
	// prior is the bitmap the new DC came with; Release selects it back.
	HBITMAP  bitmap = nullptr, prior = nullptr;
	// Points into the bitmap's own memory, so it is valid only as long as that bitmap exists.
	RGBQUAD *bits = nullptr;
	// The allocated size, which may exceed the last drawing; its width is the row length of bits.
	Size     size;

	bool Reserve(Size sz)
	{
		// Both dimensions must fit. Otherwise the surface is remade for this request alone, not
		// for the larger of old and new: after 200 x 20, a request for 30 x 100 gives 64 x 100.
		if(dc && sz.cx <= size.cx && sz.cy <= size.cy)
			return true;
		Release();
		size = Size(std::max(sz.cx, 64), std::max(sz.cy, 64));
		BITMAPINFO bi = {};
		bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
		bi.bmiHeader.biWidth = size.cx;
		// A negative height makes the section top-down, so row 0 comes first in bits and Draw can
		// step through rows in order.
		bi.bmiHeader.biHeight = -size.cy;
		bi.bmiHeader.biPlanes = 1;
		bi.bmiHeader.biBitCount = 32;
		dc = CreateCompatibleDC(nullptr);
		bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, (void **)&bits, nullptr, 0);
		// prior is not set yet at this point; Release skips it because bitmap is null, and just
		// deletes the DC.
		if(!bitmap) {
			Release();
			return false;
		}
		prior = (HBITMAP)SelectObject(dc, bitmap);
		return true;
	}
	void Release()
	{
		if(dc) {
			if(bitmap) {
				// GDI does not delete a bitmap that is still selected into a DC, so the prior one
				// goes back first.
				SelectObject(dc, prior);
				DeleteObject(bitmap);
			}
			DeleteDC(dc);
		}
		dc = nullptr;
		bitmap = nullptr;
		size = Size(0, 0);
	}
	// The part drawn over the background, as opaque pixels.
	void Draw(ThemeHandle theme, int part, int state, Size sz, Color background, ImageBuffer& out)
	{
		HBRUSH brush = CreateSolidBrush(RGB(background.GetR(), background.GetG(), background.GetB()));
		RECT r = {0, 0, sz.cx, sz.cy};
		// Covers what an earlier rendering left on the shared surface. If the theme then draws
		// nothing, the result is the plain background.
		FillRect(dc, &r, brush);
		DeleteObject(brush);
		BindUxTheme().DrawThemeBackground(theme, dc, part, state, &r, nullptr);
		// GDI may batch its calls; without the flush the loop below could read pixels that are not
		// drawn yet.
		GdiFlush();
		out.Create(sz);
		for(int y = 0; y < sz.cy; y++) {
			// Rows are size.cx apart, not sz.cx: for a drawing 30 wide on a surface 64 wide, row 2
			// starts at pixel 128.
			const RGBQUAD *s = bits + y * size.cx;
			RGBA *t = out[y];
			// Alpha is set to 255 and not copied, since GDI drawing does not keep the fourth byte
			// meaningful.
			for(int x = 0; x < sz.cx; x++)
				t[x] = RGBA{s[x].rgbBlue, s[x].rgbGreen, s[x].rgbRed, 255};
		}
	}
};

static RenderSurface& Surface()
{
	static RenderSurface *s = new RenderSurface; // lives as long as the process
	return *s;
}

static Image DrawPart(ThemeHandle theme, int part, int state, Size sz, Color background)
{
	RenderSurface& s = Surface();
	if(!s.Reserve(sz))
		return Image();
	// The pixels are copied out of the shared surface, so a second DrawPart in the same expression
	// can overwrite the surface without harming the first result.
	ImageBuffer b;
	s.Draw(theme, part, state, sz, background, b);
	return Image(b);
}

void RenderThemePart(Image& out, int widgetClass, int part, int state, Color background, Size& size)
{
	// Cleared first, so that each early return below leaves an empty image.
	out = Image();
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	if(!theme)
		return;
	// Only the width is tested for Null. The size found is written back to the caller; s starts at
	// zero, so a failed query ends at the empty check below.
	if(IsNull(size.cx)) {
		SIZE s = {0, 0};
		BindUxTheme().GetThemePartSize(theme, ScreenInfoHdc(), part, state, nullptr, 1 /* TS_TRUE */, &s);
		size = Size(s.cx, s.cy);
	}
	if(size.cx <= 0 || size.cy <= 0)
		return;
	// Without a background the part is drawn twice. A pixel that comes out alike over white and
	// black is opaque; one that comes out 255 and 0 shows the background entirely and is
	// transparent.
	if(!IsNull(background))
		out = DrawPart(theme, part, state, size, background);
	else
		out = AlphaFromTwoBackgrounds(DrawPart(theme, part, state, size, Color(255, 255, 255)),
		                              DrawPart(theme, part, state, size, Color(0, 0, 0)));
}

Image RenderThemeImage(int widgetClass, int part, int state, Color background, Size size)
{
	Image m;
	RenderThemePart(m, widgetClass, part, state, background, size);
	// The dark mapping is applied here and not in RenderThemePart, whose result is the theme's own
	// colours.
	return sDark ? DarkThemeImage(m) : m;
}

void RenderThemeImages(int firstImage, int count, int widgetClass, int part, int firstState)
{
	// Moves on only when an image is stored: if the second of four states renders empty, the other
	// three take firstImage, firstImage + 1 and firstImage + 2.
	int index = firstImage;
	for(int i = 0; i < count; i++) {
		Image m = RenderThemeImage(widgetClass, part, firstState + i);
		if(m.GetWidth() || m.GetHeight())
			CtrlsImg::ReplaceImage(index++, m);
	}
}

Color ThemeColor(int widgetClass, int part, int state, int property)
{
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	// Left unset; it is read only after the call has returned S_OK.
	COLORREF c;
	if(!theme || BindUxTheme().GetThemeColor(theme, part, state, property, &c) != S_OK)
		return Color();
	return DarkAdjustColor(Color(GetRValue(c), GetGValue(c), GetBValue(c)));
}

void ThemeColors(Color *out, int count, int widgetClass, int part, int firstState, int property)
{
	// Found colours are packed together. With count 4 and one colour missing, three entries are
	// written and the fourth keeps the caller's value.
	for(int i = 0; i < count; i++) {
		Color c = ThemeColor(widgetClass, part, firstState + i, property);
		if(!IsNull(c))
			*out++ = c;
	}
}

int ThemeInt(int widgetClass, int part, int state, int property)
{
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	int v;
	if(!theme || BindUxTheme().GetThemeInt(theme, part, state, property, &v) != S_OK)
		return INT_NULL;
	return v;
}

// Three outcomes in an int: zero, nonzero or INT_NULL, so compare with INT_NULL before using the
// result as a flag.
int ThemeBool(int widgetClass, int part, int state, int property)
{
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	BOOL v;
	if(!theme || BindUxTheme().GetThemeBool(theme, part, state, property, &v) != S_OK)
		return INT_NULL;
	return v;
}

bool ThemePartDefined(int widgetClass, int part, int state)
{
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	return theme && BindUxTheme().IsThemePartDefined(theme, part, state);
}

Size ThemePartSize(int widgetClass, int part, int state)
{
	ThemeHandle theme = OpenThemeForClass(widgetClass);
	SIZE s;
	if(!theme || BindUxTheme().GetThemePartSize(theme, ScreenInfoHdc(), part, state, nullptr, 1, &s) != S_OK)
		return Size(INT_NULL, INT_NULL);
	return Size(s.cx, s.cy);
}

String CurrentThemeName(const wchar_t *property)
{
	UxThemeFunctions *f = UxTheme();
	if(!f)
		return String();
	wchar file[512], color[512], size[512], text[1000];
	// The theme file name obtained here is what the documentation query below needs as its first
	// argument.
	if(f->GetCurrentThemeName(file, 512, color, 512, size, 512) != S_OK)
		return String();
	if(f->GetThemeDocumentationProperty(file, property, text, 1000) != S_OK)
		return String();
	// Ends the text even if the buffer was filled to its last character.
	text[999] = 0;
	return FromWString(text);
}

// XpElement values.

bool XpElement::operator==(const XpElement& b) const
{
	return widgetClass == b.widgetClass && part == b.part && state == b.state &&
	       trimEdges == b.trimEdges && contentMargins == b.contentMargins;
}

namespace {

// Equal elements make equal looks, so that records copied from one another compare equal.
struct XpElementRep : RawValueRep<XpElement> {
	explicit XpElementRep(const XpElement& e) : RawValueRep<XpElement>(e) {}

	bool IsEqual(const Void *p) const override
	{
		// A value of another type gives a null pointer here and so compares unequal.
		const RawValueRep<XpElement> *q = dynamic_cast<const RawValueRep<XpElement> *>(p);
		return q && q->Get() == v;
	}
	dword GetHashValue() const override
	{
		// Uses the same five fields as operator==, so equal elements hash alike. Class 3, part 2,
		// state 1 with trimEdges gives 0x1030201.
		return v.widgetClass << 16 ^ byte(v.part) << 8 ^ byte(v.state) ^ v.trimEdges << 24 ^ v.contentMargins << 25;
	}
};

} // namespace

bool             IsXpElement(const Value& v)      { return IsRawValue<XpElement>(v); }
const XpElement& ValueToXpElement(const Value& v) { return ValueToRaw<XpElement>(v); }

Value XpElementValue(const XpElement& e)
{
	static int type = RawValueTypeNo(typeid(XpElement).name());
	return Value(new XpElementRep(e), type);
}

Value MakeXpLook(int widgetClass, int part, int state, bool contentMargins)
{
	XpElement e;
	e.widgetClass = short(widgetClass);
	// Part and state are stored in one signed byte each, so they must not exceed 127; 200 would
	// become -56.
	e.part = (signed char)(part);
	e.state = (signed char)(state);
	e.contentMargins = contentMargins;
	return XpElementValue(e);
}

void MakeXpLooks(Value *looks, int count, int widgetClass, int part, int firstState, bool contentMargins)
{
	for(int i = 0; i < count; i++)
		looks[i] = MakeXpLook(widgetClass, part, (signed char)(firstState + i), contentMargins);
}

int ThemeMetricCache(const XpElement& e)
{
	int key = MetricKey(e);
	int q = MetricKeys().Find(key);
	if(q >= 0)
		return MetricWidths()[q];
	// Stays 0 when nothing can be rendered, and that 0 is stored too, so the part is not tried
	// again until ResetThemeCaches.
	int width = 0;
	Image m = RenderThemeImage(e.widgetClass, e.part, e.state, Color(255, 255, 255), Size(30, 30));
	if(!m.IsEmpty())
		width = DiagonalMargin(m, 4, 10);
	MetricKeys().Add(key);
	MetricWidths().Add(width);
	return width;
}

namespace {

struct Win32ImageMaker : ImageMaker {
	int  widgetClass, part, state;
	Size size;

	String Key() const override
	{
		// Holds each input that changes the picture. With sDark among them, switching dark mode
		// leads to a different cached image.
		int k[6] = {widgetClass, part, state, size.cx, size.cy, sDark};
		// The length is passed explicitly because the raw bytes of the integers contain zeros.
		return String((const char *)k, sizeof(k));
	}
	Image Make() const override
	{
		ThemeHandle theme = OpenThemeForClass(widgetClass);
		if(!theme || size.cx <= 0 || size.cy <= 0)
			return Image();
		Image m = AlphaFromTwoBackgrounds(DrawPart(theme, part, state, size, Color(255, 255, 255)),
		                                  DrawPart(theme, part, state, size, Color(0, 0, 0)));
		return sDark ? DarkThemeImage(m) : m;
	}
};

} // namespace

// Answers a rectangle of margins for LOOK_MARGINS, 1 after painting, and INT_NULL for a look of
// another kind or an operation it does not handle.
Value XpElementPainter(Draw& w, const Rect& rect, const Value& look, int op, Color)
{
	if(!IsXpElement(look))
		return Value(INT_NULL);
	const XpElement& e = ValueToXpElement(look);
	ThemeHandle theme = OpenThemeForClass(e.widgetClass);
	if(op == LOOK_MARGINS) {
		if(theme && e.contentMargins) {
			// Margins are read off a 100 x 100 probe: a content rectangle of 3, 3, 97, 96 gives
			// margins 3, 3, 3, 4.
			RECT bounds = {0, 0, 100, 100}, c;
			BindUxTheme().GetThemeBackgroundContentRect(theme, nullptr, e.part, e.state, &bounds, &c);
			return Value(Rect(c.left, c.top, 100 - c.right, 100 - c.bottom));
		}
		int d = ThemeMetricCache(e);
		return Value(Rect(d, d, d, d));
	}
	if(op != LOOK_PAINT && op != LOOK_PAINT_EDGE)
		return Value(INT_NULL);
	if(op == LOOK_PAINT_EDGE) {
		int d = ThemeMetricCache(e);
		w.PushState();
		// Cuts out the interior so that only a ring of d pixels is painted: for a 50 x 20
		// rectangle and d = 2 the excluded area is 46 x 16.
		w.ExcludeClip(rect.left + d, rect.top + d, (rect.right - rect.left) - 2 * d, (rect.bottom - rect.top) - 2 * d);
	}
	Rect r = rect;
	if(e.trimEdges) {
		// The clip stays at the given rectangle while the part grows by one pixel at the top,
		// right and bottom: 10, 10, 50, 30 is drawn as 10, 9, 51, 31, which hides those three
		// border lines and keeps the left one.
		w.PushClip(rect.left, rect.top, (rect.right - rect.left), (rect.bottom - rect.top));
		r = Rect(rect.left, rect.top - 1, rect.right + 1, rect.bottom + 1);
	}
	// From an image made once per part, state and size and kept: the theme's own drawing
	// costs several transparent blits a part, each of which Wine follows with three calls to
	// its server. Edges that blend into what lies below, and parts drawn beyond their clip,
	// are left to the theme, whose rounding and tiling an image would not match.
	if(theme) {
		SystemDraw *sw = dynamic_cast<SystemDraw *>(&w);
		// Drawing straight onto the device context would bypass the dark mapping, so dark mode
		// goes through the image, as does a Draw that is not a SystemDraw.
		bool native = sw && !sDark;
		Image part;
		// A trimmed part that can be drawn natively needs no image at all. Otherwise the image is
		// made, and its kind decides below whether the theme still draws: only IMAGE_ALPHA keeps
		// native true.
		if(!native || !e.trimEdges) {
			Win32ImageMaker m;
			m.widgetClass = e.widgetClass;
			m.part = e.part;
			m.state = e.state;
			m.size = r.GetSize();
			part = CacheMakeImage(m);
			native = native && part.GetKindScan() == IMAGE_ALPHA;
		}
		if(native) {
			HDC dc = sw->NativeHandle();
			RECT rr = {r.left, r.top, r.right, r.bottom};
			BindUxTheme().DrawThemeBackground(theme, dc, e.part, e.state, &rr, nullptr);
			sw->ReleaseNativeHandle();
		}
		else
			w.DrawImage(r.left, r.top, part);
	}
	// Undoes PushClip, then the PushState of the edge operation, in reverse order; each test must
	// mirror the one that guarded its push.
	if(e.trimEdges)
		w.PopState();
	if(op == LOOK_PAINT_EDGE)
		w.PopState();
	return Value(1);
}

// Dark mode.

void  SetThemeDarkMode(bool dark) { sDark = dark; }
bool  IsThemeDarkMode()           { return sDark; }
Color DarkAdjustColor(Color c)    { return sDark ? DarkThemeColor(c) : c; }

void DarkLookImage(Value& look)
{
	if(!sDark)
		return;
	ImageDraw iw(64, 64);
	// Must come before the assignment below, which replaces the look being painted.
	PaintLook(iw, Rect(0, 0, 64, 64), look, Color());
	look = SetImageHotSpot(iw, 8, 8);
}

bool IsDarkModeRequested()
{
	String s = GetRegistryString("AppsUseLightTheme",
	                             "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
	                             HKEY_CURRENT_USER);
	// The value is tested as a raw byte 0, not as the character '0'. An empty result counts as
	// light.
	bool systemDark = s.GetCount() && s[0] == 0;
	bool inverted = GetEnvironmentText("QEL_DARKMODE__") == "1";
	// Works as an exclusive or: with the variable set to "1", a dark system gives false and a
	// light one gives true.
	return systemDark != inverted;
}

// Only for actions that write a BOOL. A failed call answers false, the same as a flag that is off.
bool SystemParamFlag(unsigned action)
{
	BOOL v = FALSE;
	return SystemParametersInfoA(action, 0, &v, 0) && v;
}

} // namespace Qel
