// Stand-in of the host-platform skin.
#include <Draw/Draw.h>

#include <windows.h>

namespace Qel {

static Color SysColor(int index)
{
	DWORD c = GetSysColor(index);
	return Color(GetRValue(c), GetGValue(c), GetBValue(c));
}

void HostPlatformSkin()
{
	// The paper goes first because it sets the dark-theme flag. The setters below compute a
	// colour's default before replacing it, which can compute and store basic colours, and those
	// depend on the flag.
	SetStylePaper(SysColor(COLOR_WINDOW));
	SetStyleFace(SysColor(COLOR_3DFACE));
	SetStyleText(SysColor(COLOR_WINDOWTEXT));
	SetStyleHighlight(SysColor(COLOR_HIGHLIGHT));
	SetStyleHighlightText(SysColor(COLOR_HIGHLIGHTTEXT));
	SetStyleMenu(SysColor(COLOR_MENU));
	SetStyleMenuText(SysColor(COLOR_MENUTEXT));
	SetStyleInfo(SysColor(COLOR_INFOBK));
	SetStyleInfoText(SysColor(COLOR_INFOTEXT));
	SetStyleDisabled(SysColor(COLOR_GRAYTEXT));
	SetStyleLight(SysColor(COLOR_3DHIGHLIGHT));
	SetStyleShadow(SysColor(COLOR_3DSHADOW));
	NONCLIENTMETRICSA ncm = {};
	// Windows checks the structure size, so it must be filled in before the call.
	ncm.cbSize = sizeof(ncm);
	if(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) {
		const LOGFONTA& lf = ncm.lfMessageFont;
		// lfHeight is negative when it gives the character height, hence abs: -12 becomes 12.
		Font f(Font::FindFaceName(FromAnsiCodePage(lf.lfFaceName)), abs(lf.lfHeight));
		SetStdFontUnlessFixed(f.Bold(lf.lfWeight >= FW_BOLD).Italic(lf.lfItalic));
	}
}

} // namespace Qel
