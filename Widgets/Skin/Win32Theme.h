// The reader of the Win32 visual-style engine: uxtheme bound by name at run time, one theme
// handle per widget class, theme parts painted into images or straight onto a device context,
// theme properties, and XpElement, the look that has the engine paint one part in one state.
// Without the library (or without a theme) every query answers that there is no theme.
#pragma once

namespace Qel {

typedef void *ThemeHandle;

struct UxThemeFunctions {
	ThemeHandle (WINAPI *OpenThemeData)(HWND, LPCWSTR);
	HRESULT (WINAPI *CloseThemeData)(ThemeHandle);
	HRESULT (WINAPI *DrawThemeBackground)(ThemeHandle, HDC, int, int, const RECT *, const RECT *);
	HRESULT (WINAPI *GetThemePartSize)(ThemeHandle, HDC, int, int, const RECT *, int, SIZE *);
	HRESULT (WINAPI *GetThemeColor)(ThemeHandle, int, int, int, COLORREF *);
	HRESULT (WINAPI *GetThemeInt)(ThemeHandle, int, int, int, int *);
	HRESULT (WINAPI *GetThemeBool)(ThemeHandle, int, int, int, BOOL *);
	HRESULT (WINAPI *GetThemeBackgroundContentRect)(ThemeHandle, HDC, int, int, const RECT *, RECT *);
	BOOL    (WINAPI *IsThemePartDefined)(ThemeHandle, int, int);
	HRESULT (WINAPI *GetThemeDocumentationProperty)(LPCWSTR, LPCWSTR, LPWSTR, int);
	HRESULT (WINAPI *GetCurrentThemeName)(LPWSTR, int, LPWSTR, int, LPWSTR, int);

	String    library = "uxtheme.dll";
	HINSTANCE module = nullptr;
	bool      bound = false;

	bool Bind();        // once per process; all eleven names or none
	bool IsAvailable()  { return Bind(); }
	void Require();     // ends the process with code 1 without the library
	void Unload();
};

// The process-wide record, not yet bound.
UxThemeFunctions& BindUxTheme();
// The record when the library is bound, else null.
UxThemeFunctions *UxTheme();

// Widget class indexes of the theme handles.
enum ThemeClass {
	THEME_BUTTON, THEME_SPIN, THEME_COMBOBOX, THEME_SCROLLBAR, THEME_WINDOW, THEME_EDIT,
	THEME_LISTVIEW, THEME_STATUS, THEME_HEADER, THEME_PROGRESS, THEME_TAB, THEME_TOOLBAR,
	THEME_MENU, THEME_REBAR, THEME_TRACKBAR, THEME_CLASS_COUNT
};
extern const char *const ThemeClassNames[THEME_CLASS_COUNT];

// The cached handle, opened on demand; a failed open is tried again next time.
ThemeHandle OpenThemeForClass(int widgetClass);
// Closes and forgets the handles and forgets the measured border widths (every skin run).
void ResetThemeCaches();

// Over background (opaque), or with alpha from a white and a black rendering when background
// is Null; a Null size asks for the part's true size and returns it.
void  RenderThemePart(Image& out, int widgetClass, int part, int state, Color background,
                      Size& size);
Image RenderThemeImage(int widgetClass, int part, int state, Color background = Color(),
                       Size size = Size(INT_NULL, INT_NULL));
// Consecutive CtrlsImg images from consecutive states; empty renderings take no number.
void  RenderThemeImages(int firstImage, int count, int widgetClass, int part, int firstState);

Color ThemeColor(int widgetClass, int part, int state, int property); // Null without one
void  ThemeColors(Color *out, int count, int widgetClass, int part, int firstState, int property);
int   ThemeInt(int widgetClass, int part, int state, int property);   // int Null without one
int   ThemeBool(int widgetClass, int part, int state, int property);  // int Null without one
bool  ThemePartDefined(int widgetClass, int part, int state);
Size  ThemePartSize(int widgetClass, int part, int state);            // Null without one

// A documentation property of the current theme file ("" when the call fails).
String CurrentThemeName(const wchar_t *property = L"ThemeName");

// The look of one part in one state.
struct XpElement {
	short       widgetClass = 0;
	signed char part = 0;
	signed char state = 0;
	bool        trimEdges = false;      // top, right and bottom border lines fall outside the rectangle
	bool        contentMargins = false; // margins from the content rectangle, not the border width

	bool operator==(const XpElement& b) const;
};

bool             IsXpElement(const Value& v);
const XpElement& ValueToXpElement(const Value& v); // throws ValueTypeError for other values
Value            XpElementValue(const XpElement& e);

int   ThemeMetricCache(const XpElement& e); // the border width, measured once
void  MakeXpLooks(Value *looks, int count, int widgetClass, int part, int firstState,
                  bool contentMargins = false);
Value MakeXpLook(int widgetClass, int part, int state, bool contentMargins = false);
Value XpElementPainter(Draw& w, const Rect& r, const Value& look, int op, Color ink);

// The host skin's dark mode: renderings and colours pass through the dark-theme mapping.
void  SetThemeDarkMode(bool dark);
bool  IsThemeDarkMode();
Color DarkAdjustColor(Color c);
void  DarkLookImage(Value& look); // in dark mode the look's 64 x 64 rendering
bool  IsDarkModeRequested();
bool  SystemParamFlag(unsigned action);

} // namespace Qel
