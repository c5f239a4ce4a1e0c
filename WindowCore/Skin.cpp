// Skin application with the re-layout of every window, the layout zoom measured on the
// standard font, the window-system settings as skinnable values, the switches and the
// application caption.
#include "CtrlInternal.h"

namespace Qel {

// Applies a skin in a fixed order: settings, images and text sizes are reset, the skin function
// runs, the sizes are measured again, and the top ctrls are laid out anew. Layout sizes scale by
// sMeasured over sReference, which ComputeLayoutZoom fills on first need or SetLayoutZoom pins.
// Several setters end in ApplySkin, while a window setting works out its default when it is first
// read.
static void (*sSkinFunction)();
static int  sApplySkinDepth;
static Size sMeasured;
static Size sReference;
// The sizes before they are raised to the reference; rich text zooms from these and so may go
// below 96.
static Size sLast;
static byte sZoomFixed;
static char sSampleText[] = "OK Cancel Exit Retry";

static bool sUhdAllowed = true;
static bool sDarkModeAllowed = true;
static bool sButtonStyleFlag;

void SetSkinFunction(void (*skin)()) { sSkinFunction = skin; }
void (*GetSkinFunction())()          { return sSkinFunction; }

void SetSkin(void (*skin)())
{
	{
		GuiLock __;
		sSkinFunction = skin;
	}
	ApplySkin();
}

static void ForgetZoomSizes()
{
	// A zero width marks a size as not yet known. Sizes pinned through SetLayoutZoom are kept.
	if(!sZoomFixed)
		sMeasured.cx = sReference.cx = 0;
}

void ApplySkin()
{
	GuiLock __;
	// ComputeLayoutZoom itself ends in ApplySkin, and a skin function may ask for zoomed sizes or
	// change a switch; without this check those calls would recurse.
	if(sApplySkinDepth)
		return;
	sApplySkinDepth++;
	ResetSkinValues();
	ResetAllImageLists();
	ForgetZoomSizes();
	if(sSkinFunction)
		sSkinFunction();
	// The skin function may have changed the font or caused a measurement, so sizes taken while it
	// ran are dropped.
	ForgetZoomSizes();
	ComputeLayoutZoom();
	ReapplySkinValues();
	for(Ctrl *q : GetTopCtrls()) {
		q->SyncLayout(2);
		q->InvalidateFrame();
	}
	sApplySkinDepth--;
}

static void SetRichTextZoomFromLast()
{
	int x = sReference.cx ? sLast.cx * 96 / sReference.cx : 96;
	int y = sReference.cy ? sLast.cy * 96 / sReference.cy : 96;
	SetRichTextZoom(min(x, y), 600);
}

void ComputeLayoutZoom()
{
	GuiLock __;
	if(sMeasured.cx && sReference.cx)
		return;
	int h = GetStdFontSize().cy;
	if(!sMeasured.cx) {
		sMeasured = MeasureTextUtf8(sSampleText, StdFont());
		// A large font adds 4 to the height, matching the step from 13 to 17 in the reference
		// below. Text 22 high then gives 26 / 17, about 1.5.
		if(h > 20)
			sMeasured.cy += 4;
	}
	sLast = sMeasured;
	if(!sReference.cx)
		sReference = h > 20 ? Size(99, 17) : Size(99, 13);
	// A measured zoom does not shrink the layout: 90 x 12 against 99 x 13 counts as 99 x 13, while
	// rich text still gets min(87, 88) = 87.
	sMeasured.cx = max(sMeasured.cx, sReference.cx);
	sMeasured.cy = max(sMeasured.cy, sReference.cy);
	SetRichTextZoomFromLast();
	ApplySkin();
}

int LayoutZoomX(int v)
{
	GuiLock __;
	ComputeLayoutZoom();
	// Values from -16000 down pass through unscaled. Otherwise 10 with 198 measured over 99 gives
	// 20; int64 keeps the product from overflowing.
	return v < -15999 ? v : int(int64(v) * sMeasured.cx / sReference.cx);
}

int LayoutZoomY(int v)
{
	GuiLock __;
	ComputeLayoutZoom();
	return v < -15999 ? v : int(int64(v) * sMeasured.cy / sReference.cy);
}

LayoutZoomPair LayoutZoomPairOf(int value, int length)
{
	return { int16_t(value), int16_t(LayoutZoomY(length)) };
}

LayoutZoomPair LayoutZoomPairs(int kind_index, int length)
{
	static const int16_t kind[] = { 0, 2, 1, 3, 2, 1, 3, 1, 2, 3 };
	ASSERT(kind_index >= 0 && kind_index < int(sizeof(kind) / sizeof(kind[0])));
	return { kind[kind_index], int16_t(LayoutZoomY(length)) };
}

double LayoutZoomXReal(double x)
{
	GuiLock __;
	ComputeLayoutZoom();
	return x <= -16000 ? x : x * sMeasured.cx / sReference.cx;
}

Size LayoutZoomSize(int cx, int cy) { return Size(LayoutZoomX(cx), LayoutZoomY(cy)); }
Size LayoutZoomSizeOf(Size sz)      { return LayoutZoomSize(sz.cx, sz.cy); }

// A zero reference would divide by zero in every zoom: it counts as 1.
void SetLayoutZoom(Size measured, Size reference)
{
	{
		GuiLock __;
		sMeasured = measured;
		sReference = Size(max(reference.cx, 1), max(reference.cy, 1));
		sLast = measured;
		// Makes ForgetZoomSizes keep these sizes, so later skin changes no longer measure the
		// font.
		sZoomFixed = 1;
	}
	ApplySkin();
}

void NoLayoutZoom() { SetLayoutZoom(Size(1, 1), Size(1, 1)); }

void GetLayoutZoom(Size& measured, Size& reference)
{
	GuiLock __;
	ComputeLayoutZoom();
	measured = sMeasured;
	reference = sReference;
}

void RefreshRichTextZoom()
{
	{
		GuiLock __;
		SetRichTextZoomFromLast();
	}
	ApplySkin();
}

// The buffer is writable: a replacement must fit its 21 bytes with the closing zero, and it counts
// from the next measurement.
char *LayoutZoomText() { return sSampleText; }

// Switches.

void SetUhdAllowed(bool b)      { { GuiLock __; sUhdAllowed = b; } ApplySkin(); }
void SetDarkModeAllowed(bool b) { { GuiLock __; sDarkModeAllowed = b; } ApplySkin(); }
bool DarkModeAllowed()          { return sDarkModeAllowed; }
void SetButtonStyleFlag(bool b) { sButtonStyleFlag = b; }
bool GetButtonStyleFlag()       { return sButtonStyleFlag; }

bool IsUhdAllowed()
{
	if(!sUhdAllowed)
		return false;
	const char *env = getenv("QEL_DISABLE_UHD__");
	return !(env && strcmp(env, "1") == 0);
}

bool Ctrl::ShowsAccessKeys() const
{
	GuiLock __;
	return !AccessKeysOnAlt() || (IsAltDown() && TopCtrlConst() == GetActiveTopCtrl());
}

// Settings: skinnable values with their defaults.

namespace {

// The Default function is part of the type, so two settings of the same T do not share these
// statics.
template <class T, T (*Default)()>
struct WindowSetting {
	static inline T    value;
	static inline byte state;
	static inline byte registered;

	static T Get()
	{
		if(state == SKIN_VALUE_NONE) {
			RegisterSkinValue(&state, &registered, [] { Get(); });
			value = Default();
			state = SKIN_VALUE_DEFAULT;
		}
		return value;
	}
	static void Set(T v)
	{
		RegisterSkinValue(&state, &registered, [] { Get(); });
		value = v;
		// The explicit state keeps Get from replacing the value with the default.
		state = SKIN_VALUE_EXPLICIT;
		ClearSkinChanged();
	}
};

} // namespace

#define QEL_SKIN_SETTING(T, get, set, dflt)                                                    \
	static T get##Default__() { return dflt; }                                                 \
	typedef WindowSetting<T, get##Default__> get##Setting__;                                     \
	T get() { return get##Setting__::Get(); }                                                  \
	void set(T v) { get##Setting__::Set(v); }

QEL_SKIN_SETTING(int, GuiEffectsLevel, SetGuiEffectsLevel, 1)
QEL_SKIN_SETTING(bool, DragFullWindows, SetDragFullWindows, true)
QEL_SKIN_SETTING(int, PopupAnimationKind, SetPopupAnimationKind, 1)
QEL_SKIN_SETTING(bool, ToolTipsEnabled, SetToolTipsEnabled, true)
QEL_SKIN_SETTING(int, ToolTipDelay, SetToolTipDelay, 1000)
QEL_SKIN_SETTING(bool, DropShadows, SetDropShadows, true)
QEL_SKIN_SETTING(bool, AccessKeysOnAlt, SetAccessKeysOnAlt, true)
QEL_SKIN_SETTING(bool, RespectManualAccessKeys, SetRespectManualAccessKeys, false)
QEL_SKIN_SETTING(int, DragDistance, SetDragDistance, 4)
QEL_SKIN_SETTING(int, DoubleClickTime, SetDoubleClickTime, 500)
QEL_SKIN_SETTING(int, WheelScrollLines, SetWheelScrollLines, 3)

// The application caption.

static String& AppCaption()
{
	static String caption;
	return caption;
}

void SetAppCaption(const String& caption)
{
	GuiLock __;
	AppCaption() = caption;
}

String GetAppCaption()
{
	GuiLock __;
	// An empty caption is filled with the executable's title, so setting an empty one brings that
	// title back.
	if(AppCaption().IsEmpty())
		AppCaption() = GetExeTitle();
	return AppCaption();
}

// The window core's start-up: the skin follows every change of the standard font.
static const bool sSkinHookInstalled = (SetStdFontChangeHook(ApplySkin), true);

} // namespace Qel
