// The layout zoom, the skin application with its re-entrance guard, the settings as
// skinnable values, the UHD switch and the application caption.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Puts the zoom and the skin function back when a test ends (the zoom as an explicit one of
// the same ratio).
struct ZoomScope {
	void (*skin)() = GetSkinFunction();
	Size measured, reference;
	ZoomScope()  { GetLayoutZoom(measured, reference); }
	~ZoomScope() {
		SetSkinFunction(skin);
		SetLayoutZoom(measured, reference);
	}
};

int sSkinRuns;

} // namespace

TEST(LayoutZoom, ScalesByMeasuredOverReferenceAndPassesSizeCodes) {
	ZoomScope scope;
	SetLayoutZoom(Size(150, 24), Size(99, 17));
	EXPECT_EQ(LayoutZoomX(100), 151);
	EXPECT_EQ(LayoutZoomY(100), 141);
	EXPECT_EQ(LayoutZoomX(-100), -151);      // toward zero
	EXPECT_EQ(LayoutZoomX(-16000), -16000);
	EXPECT_EQ(LayoutZoomX(SIZE_MINIMUM), SIZE_MINIMUM);
	EXPECT_EQ(LayoutZoomX(-15999), -15999 * 150 / 99);
	EXPECT_EQ(LayoutZoomSize(99, 17), Size(150, 24));
	EXPECT_DOUBLE_EQ(LayoutZoomXReal(9.9), 15.0);
	// An explicit zoom survives skin applications.
	ApplySkin();
	EXPECT_EQ(LayoutZoomX(100), 151);
	NoLayoutZoom();
	ApplySkin();
	EXPECT_EQ(LayoutZoomX(100), 100);
	EXPECT_EQ(LayoutZoomY(77), 77);
	// A zero reference cannot divide by zero.
	SetLayoutZoom(Size(10, 10), Size(0, 0));
	EXPECT_EQ(LayoutZoomX(3), 30);
}

TEST(LayoutZoom, TheMeasuredZoomNeverShrinks) {
	Size measured, reference;
	GetLayoutZoom(measured, reference);
	EXPECT_GE(measured.cx, reference.cx);
	EXPECT_GE(measured.cy, reference.cy);
	EXPECT_GE(LayoutZoomX(100), 100);
}

TEST(Skin, ApplicationRunsTheSkinOnceAndRelaysTheWindows) {
	ZoomScope scope;
	sSkinRuns = 0;
	SetSkinFunction([] {
		sSkinRuns++;
		ApplySkin(); // re-entered from the skin: returns at once
		SetToolTipDelay(300);
	});
	OpenWindow w("w", Rect(20, 20, 120, 80));
	LogCtrl c("c");
	w.AppendChild(c);
	Calls().Take();
	ApplySkin();
	EXPECT_EQ(sSkinRuns, 1);
	EXPECT_EQ(ToolTipDelay(), 300);
	EXPECT_NE(Calls().Take().find("c:State101"), std::string::npos); // mode 2 reached the child
	// A setting the skin does not set again is lost at the next application.
	SetSkinFunction(nullptr);
	SetDragDistance(9);
	EXPECT_EQ(DragDistance(), 9);
	ApplySkin();
	EXPECT_EQ(DragDistance(), 4);
	EXPECT_EQ(ToolTipDelay(), 1000);
}

TEST(Skin, SettingDefaults) {
	ApplySkin();
	EXPECT_EQ(GuiEffectsLevel(), 1);
	EXPECT_TRUE(DragFullWindows());
	EXPECT_EQ(PopupAnimationKind(), 1);
	EXPECT_TRUE(ToolTipsEnabled());
	EXPECT_TRUE(DropShadows());
	EXPECT_TRUE(AccessKeysOnAlt());
	EXPECT_FALSE(RespectManualAccessKeys());
	EXPECT_EQ(DoubleClickTime(), 500);
	EXPECT_EQ(WheelScrollLines(), 3);
}

TEST(Skin, UhdSwitchReadsTheEnvironmentEachTime) {
	struct Case { const char *value; bool allowed; } cases[] = {
		{"1", false}, {"1 ", true}, {"0", true}, {nullptr, true},
	};
	for(const Case& c : cases) {
		_putenv(c.value ? (String("QEL_DISABLE_UHD__=") + c.value).Begin() : "QEL_DISABLE_UHD__=");
		EXPECT_EQ(IsUhdAllowed(), c.allowed) << (c.value ? c.value : "unset");
	}
}

TEST(Skin, AppCaptionFallsBackToTheExecutableTitle) {
	SetAppCaption("");
	EXPECT_EQ(GetAppCaption(), GetExeTitle());
	SetAppCaption("Walker");
	EXPECT_EQ(GetAppCaption(), "Walker");
	SetAppCaption("");
	EXPECT_EQ(GetAppCaption(), GetExeTitle());
}
