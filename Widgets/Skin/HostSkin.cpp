// The host platform's skin: the system's colours, font, settings, icons and metrics, then the
// widget looks from its visual-style theme, or the Classic skin when the system has none.
#include <Widgets/Widgets.h>

namespace Qel {

void HostThemedSkin(); // the visual-style branch

static Color SysColor(int index)
{
	DWORD c = GetSysColor(index);
	return DarkAdjustColor(Color(GetRValue(c), GetGValue(c), GetBValue(c)));
}

static void SetDpiAwareness()
{
	if(!IsUhdAllowed())
		return;
	typedef HRESULT (WINAPI *ProcessDpiAwareness)(int);
	typedef BOOL (WINAPI *ProcessDpiAware)();
	if(auto f = (ProcessDpiAwareness)LoadDllFunction("Shcore.dll", "SetProcessDpiAwareness"))
		f(1);
	else if(auto g = (ProcessDpiAware)LoadDllFunction("User32.dll", "SetProcessDPIAware"))
		g();
}

// The menu font of the non-client metrics; a standard-font change re-applies the skin, which
// the skin application's guard turns away while this run is in it.
static void SetStdFontFromSystem()
{
	NONCLIENTMETRICSA ncm = {};
	static_assert(sizeof(ncm) >= 340);
	ncm.cbSize = 340; // without the padded-border field, which older systems refuse
	if(!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0))
		return;
	const LOGFONTA& lf = ncm.lfMenuFont;
	int face = Font::FindFaceName(FromAnsiCodePage(lf.lfFaceName));
	int h = abs(lf.lfHeight);
	if(h >= 1 && h <= 199)
		SetStdFontUnlessFixed(Font(face > 0 ? face : 2, h));
}

void HostPlatformSkin()
{
	SetDpiAwareness();
	DWORD window = GetSysColor(COLOR_WINDOW);
	SetThemeDarkMode(DarkModeAllowed() && IsDarkModeRequested() &&
	                 !IsDarkColor(Color(GetRValue(window), GetGValue(window), GetBValue(window))));
	SetStdFontFromSystem();
	ResetThemeCaches();

	SetStylePaper(SysColor(COLOR_WINDOW));
	SetStyleFace(SysColor(COLOR_3DFACE));
	SetStyleText(SysColor(COLOR_WINDOWTEXT));
	SetStyleHighlight(SysColor(COLOR_HIGHLIGHT));
	SetStyleHighlightText(SysColor(COLOR_HIGHLIGHTTEXT));
	SetStyleMenu(SysColor(COLOR_MENU));
	SetStyleMenuText(SysColor(COLOR_MENUTEXT));
	SetStyleInfo(SysColor(COLOR_INFOBK));
	SetStyleInfoText(SysColor(COLOR_INFOTEXT));
	SetStyleLight(SysColor(COLOR_3DHIGHLIGHT));
	SetStyleShadow(SysColor(COLOR_3DSHADOW));

	HostSkinPrologue();

	int level = 1;
	if(IsWindowsXPOrLater() && !ScreenInfoDraw().IsPaletteDevice())
		level = 1 + SystemParamFlag(SPI_GETFLATMENU);
	SetGuiEffectsLevel(level);
	SetDragFullWindows(SystemParamFlag(SPI_GETDRAGFULLWINDOWS));
	SetPopupAnimationKind(SystemParamFlag(SPI_GETMENUANIMATION) ? 1 + SystemParamFlag(SPI_GETMENUFADE) : 0);
	SetDropShadows(SystemParamFlag(SPI_GETDROPSHADOW));
	SetAccessKeysOnAlt(!SystemParamFlag(SPI_GETKEYBOARDCUES));
	SetRespectManualAccessKeys(false);
	SetDragDistance(GetSystemMetrics(SM_CXDRAG));
	SetDoubleClickTime(GetDoubleClickTime());
	UINT lines;
	if(SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0))
		SetWheelScrollLines(lines);

	CtrlImg::ReplaceImage(CtrlImg::I_information, LoadIconImageId(32516));
	CtrlImg::ReplaceImage(CtrlImg::I_question, LoadIconImageId(32514));
	CtrlImg::ReplaceImage(CtrlImg::I_exclamation, LoadIconImageId(32515));
	CtrlImg::ReplaceImage(CtrlImg::I_error, LoadIconImageId(32513));

	SetScrollBarSize(GetSystemMetrics(SM_CYHSCROLL));
	SetScrollBarArrowSize(GetSystemMetrics(SM_CXHSCROLL));

	DWORD gray = GetSysColor(COLOR_GRAYTEXT);
	SetStyleDisabled(SysColor(gray ? COLOR_GRAYTEXT : COLOR_3DSHADOW));
	KeepTextsReadable();

	RegisterLookPainter(XpElementPainter);
	if(!OpenThemeForClass(THEME_BUTTON)) {
		ClassicSkin();
		return;
	}
	HostThemedSkin();
}

} // namespace Qel
