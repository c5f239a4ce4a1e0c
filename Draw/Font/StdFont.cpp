// The standard font: initialised once, replaced by SetStdFont with the change hook called
// twice (a nested change from the hook's first call is ignored, one from its second honoured).
#include <Draw/Draw.h>

namespace Qel {

constinit static Font sStdFont = Font(0, 0); // zero until InitStdFont
static bool sStdFontFixed;
static Size sStdFontSize;
static void (*sStdFontChangeHook)();
static int  sUpdating;
static int  sSecondHookCall;

Font StdFont() { return Font(0, Font::STDHEIGHT); }

void InitStdFont()
{
	static bool ready = (sStdFont = Font(Font::SANSSERIF, 12), true);
	(void)ready;
}

Font GetStdFont()
{
	InitStdFont();
	return sStdFont;
}

Size GetStdFontSize() { return sStdFontSize; }

void SetStdFontChangeHook(void (*hook)()) { sStdFontChangeHook = hook; }

static void SyncStdFontSize()
{
	const FontMetrics& m = sStdFont.GetMetrics();
	sStdFontSize = Size(m.averageWidth, m.ascent + m.descent);
}

void SetStdFont(Font font)
{
	FontLock __;
	if(sUpdating)
		return;
	sUpdating++;
	InitStdFont();
	sStdFont = font;
	SyncStdFontSize();
	SyncUHDMode();
	if(sStdFontChangeHook)
		sStdFontChangeHook();
	sUpdating--;
	if(!sSecondHookCall) {
		sSecondHookCall++;
		if(sStdFontChangeHook)
			sStdFontChangeHook();
		sSecondHookCall--;
	}
}

void SetStdFontUnlessFixed(Font font)
{
	if(!sStdFontFixed)
		SetStdFont(font);
}

void FixStdFont(Font font)
{
	sStdFontFixed = true;
	SetStdFont(font);
}

} // namespace Qel
