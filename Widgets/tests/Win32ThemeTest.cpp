// The visual-style reader against the engine itself: parts drawn by DrawThemeBackground into
// DIB sections of this process, with the alpha worked out from a white and a black rendering.
#include "ThemeFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

int Diff(int a, int b) { return a > b ? a - b : b - a; }

// cls indexes ThemeClassNames and is what OpenThemeForClass takes. part and state must fit a
// signed char, because the element painter test narrows them to that.
struct Part {
	int cls, part, state;
	int cx, cy;
};

// Each row must draw at least one fully opaque pixel, and something other than white over white,
// or the guards against empty renderings fail.
const Part kParts[] = {
	{THEME_BUTTON, 1, 1, 40, 22},    // push button
	{THEME_BUTTON, 1, 3, 31, 17},    // pressed
	{THEME_BUTTON, 3, 5, 13, 13},    // checked box
	{THEME_BUTTON, 2, 6, 13, 13},    // selected option, hot
	{THEME_SCROLLBAR, 1, 5, 17, 17}, // down arrow
	{THEME_SCROLLBAR, 2, 1, 17, 40}, // horizontal thumb
	{THEME_EDIT, 1, 1, 30, 20},
	{THEME_TAB, 1, 3, 50, 20},
	{THEME_HEADER, 1, 2, 60, 18},
	{THEME_PROGRESS, 3, 1, 20, 12},
};

} // namespace

TEST(Win32Theme, WineDefaultThemeIsThemed)
{
	ASSERT_TRUE(UxTheme()) << "uxtheme.dll binds";
	for(int i = 0; i < THEME_CLASS_COUNT; i++)
		EXPECT_TRUE(OpenThemeForClass(i)) << ThemeClassNames[i];
	EXPECT_EQ(OpenThemeForClass(THEME_EDIT), OpenThemeForClass(THEME_EDIT)) << "cached";
	// Valid classes run from 0 to THEME_CLASS_COUNT - 1; the value just outside each end must give
	// a null handle.
	EXPECT_FALSE(OpenThemeForClass(-1));
	EXPECT_FALSE(OpenThemeForClass(THEME_CLASS_COUNT));
}

TEST(Win32Theme, MissingLibraryBindsNothing)
{
	// A table of its own, so the bogus library name never reaches the shared one that
	// BindUxTheme() returns.
	UxThemeFunctions f;
	f.library = "no-such-uxtheme.dll";
	EXPECT_FALSE(f.IsAvailable());
	// bound records that binding was tried, not that it worked: it is true here while module stays
	// null.
	EXPECT_TRUE(f.bound);
	EXPECT_FALSE(f.module);
}

TEST(Win32Theme, RenderWithAlphaAgreesWithTheEngineOverWhiteAndBlack)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	for(const Part& p : kParts) {
		Image m;
		Size sz(p.cx, p.cy);
		// The null colour asks for an image with alpha. The size is checked against p below rather
		// than sz, which the call can change.
		RenderThemePart(m, p.cls, p.part, p.state, Color(), sz);
		ASSERT_EQ(m.GetSize(), Size(p.cx, p.cy));
		Dib white(p.cx, p.cy, RGB(255, 255, 255)), black(p.cx, p.cy, RGB(0, 0, 0));
		white.Draw(p.cls, p.part, p.state, RECT{0, 0, p.cx, p.cy});
		black.Draw(p.cls, p.part, p.state, RECT{0, 0, p.cx, p.cy});
		int worst = 0, opaque = 0;
		for(int y = 0; y < p.cy; y++)
			for(int x = 0; x < p.cx; x++) {
				// Worked example: green 200 at alpha 128 gives about 100 over black and 227 over
				// white, so a = 255 - (227 - 100) = 128, and the image must hold the premultiplied
				// 100.
				RGBQUAD w = white.At(x, y), b = black.At(x, y);
				// Over black the pixel is the premultiplied colour; the difference to the
				// pixel over white is what the background still shows through.
				int a = 255 - (w.rgbGreen - b.rgbGreen);
				RGBA q = m[y][x];
				worst = std::max({worst, Diff(q.a, a), Diff(q.r, b.rgbRed), Diff(q.g, b.rgbGreen),
				                  Diff(q.b, b.rgbBlue)});
				opaque += q.a == 255;
			}
		// The expected alpha comes from two blends already rounded to 8 bits, so a difference of
		// up to 2 levels per channel passes.
		EXPECT_LE(worst, 2) << ThemeClassNames[p.cls] << " " << p.part << "/" << p.state;
		// If nothing were drawn, white minus black would be 255 everywhere and the expected alpha
		// 0, which an empty image matches perfectly; this check rules that out.
		EXPECT_GT(opaque, 0) << ThemeClassNames[p.cls] << " " << p.part << "/" << p.state;
	}
}

TEST(Win32Theme, RenderOverAColourIsTheEnginesPixels)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	for(const Part& p : kParts) {
		Image m;
		Size sz(p.cx, p.cy);
		// With a real background colour no alpha has to be reconstructed, so the pixels must match
		// exactly and be opaque.
		RenderThemePart(m, p.cls, p.part, p.state, Color(10, 200, 90), sz);
		Dib d(p.cx, p.cy, RGB(10, 200, 90));
		d.Draw(p.cls, p.part, p.state, RECT{0, 0, p.cx, p.cy});
		int mismatches = 0;
		for(int y = 0; y < p.cy; y++)
			for(int x = 0; x < p.cx; x++) {
				RGBQUAD e = d.At(x, y);
				RGBA q = m[y][x];
				mismatches += q.r != e.rgbRed || q.g != e.rgbGreen || q.b != e.rgbBlue || q.a != 255;
			}
		EXPECT_EQ(mismatches, 0) << ThemeClassNames[p.cls] << " " << p.part << "/" << p.state;
	}
}

TEST(Win32Theme, NullSizeAsksForThePartsTrueSize)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	Image m;
	// sz works both ways: null on entry requests the true size, which the call writes back.
	Size sz(INT_NULL, INT_NULL);
	RenderThemePart(m, THEME_BUTTON, 3, 1, Color(), sz);
	EXPECT_EQ(sz, ThemePartSize(THEME_BUTTON, 3, 1));
	EXPECT_EQ(m.GetSize(), sz);
	// The two comparisons above would also hold if every size were zero.
	EXPECT_GT(sz.cx, 0);
}

TEST(Win32Theme, ElementPainterPaintsWhatTheEngineDoes)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	RegisterLookPainter(XpElementPainter);
	for(const Part& p : kParts)
		for(bool trim : {false, true}) {
			XpElement e;
			e.widgetClass = short(p.cls);
			e.part = (signed char)p.part;
			e.state = (signed char)p.state;
			e.trimEdges = trim;
			// The target is larger than the part, so paint that strays outside its rectangle
			// counts as a mismatch too.
			const int W = p.cx + 12, H = p.cy + 10;
			Image m = Painted(W, H, [&](Draw& w) {
				w.PushOffset(2, 1); // the painter works in the target's own coordinates
				PaintLook(w, Rect(3, 4, 3 + p.cx, 4 + p.cy), XpElementValue(e));
				w.PopState();
			});
			Dib d(W, H, RGB(255, 255, 255));
			// The offset (2, 1) plus the rectangle's corner (3, 4) puts the part at (5, 5) in the
			// target.
			RECT r = {5, 5, 5 + p.cx, 5 + p.cy};
			if(trim) {
				// Trimming draws the part one pixel larger at the top, right and bottom, but not
				// at the left, and clips it to r. A 13 x 13 part is drawn as 14 x 15 and loses
				// those outer edges.
				RECT grown = {r.left, r.top - 1, r.right + 1, r.bottom + 1};
				d.Draw(p.cls, p.part, p.state, grown, &r);
			}
			else
				d.Draw(p.cls, p.part, p.state, r);
			int mismatches = 0, painted = 0;
			for(int y = 0; y < H; y++)
				for(int x = 0; x < W; x++) {
					RGBQUAD q = d.At(x, y);
					Color c = At(m, x, y);
					mismatches += c != Color(q.rgbRed, q.rgbGreen, q.rgbBlue);
					painted += c != Color(255, 255, 255);
				}
			// Two blank images would agree as well, so something must have been painted.
			EXPECT_GT(painted, 0);
			EXPECT_EQ(mismatches, 0) << ThemeClassNames[p.cls] << " " << p.part << "/" << p.state
			                         << (trim ? " trimmed" : "");
		}
}

TEST(Win32Theme, ElementMarginsFromBorderOrContentRect)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	RegisterLookPainter(XpElementPainter);
	Value plain = MakeXpLook(THEME_BUTTON, 1, 1);
	// Without content margins, this single metric serves as the margin on all four sides.
	int d = ThemeMetricCache(ValueToXpElement(plain));
	EXPECT_GT(d, 0);
	EXPECT_EQ(GetLookMargins(plain), Rect(d, d, d, d));
	Value content = MakeXpLook(THEME_PROGRESS, 1, 0, true);
	RECT bounds = {0, 0, 100, 100}, c;
	BindUxTheme().GetThemeBackgroundContentRect(OpenThemeForClass(THEME_PROGRESS), nullptr, 1, 0,
	                                            &bounds, &c);
	// Right and bottom margins count inwards from the far edges of the 100 x 100 bounds: a content
	// right edge of 97 means a margin of 3.
	EXPECT_EQ(GetLookMargins(content), Rect(c.left, c.top, 100 - c.right, 100 - c.bottom));
	EXPECT_EQ(PaintLookDispatch(ScreenInfoDraw(), Rect(0, 0, 1, 1), Value(12), LOOK_PAINT, Color()),
	          PaintLookBuiltIn(ScreenInfoDraw(), Rect(0, 0, 1, 1), Value(12), LOOK_PAINT, Color()))
	        << "other looks pass on";
}

TEST(Win32Theme, ResetClosesEveryCachedHandle)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	// Static, because the replacement below must convert to a plain function pointer and so cannot
	// capture locals.
	static std::vector<ThemeHandle> closed;
	static HRESULT (WINAPI *original)(ThemeHandle);
	closed.clear();
	// Empties the caches first, so that only the three handles opened next can turn up in closed.
	ResetThemeCaches();
	std::vector<ThemeHandle> opened;
	for(int cls : {THEME_BUTTON, THEME_EDIT, THEME_MENU})
		opened.push_back(OpenThemeForClass(cls));
	UxThemeFunctions& f = BindUxTheme();
	original = f.CloseThemeData;
	// Records the handle, then passes it on so that it is really closed.
	f.CloseThemeData = [](ThemeHandle h) -> HRESULT WINAPI {
		closed.push_back(h);
		return original(h);
	};
	ResetThemeCaches();
	ResetThemeCaches(); // nothing left to close
	// Put back before the checks, since the table is shared with the other tests.
	f.CloseThemeData = original;
	// Comparing whole vectors also checks the order of closing and that the second reset closed
	// nothing twice.
	EXPECT_EQ(closed, opened);
	EXPECT_TRUE(OpenThemeForClass(THEME_BUTTON)) << "opened again after the reset";
}

TEST(Win32Theme, ReadersOfProperties)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	COLORREF c;
	// The engine's own answer decides which result is expected; c is read only after S_OK.
	HRESULT hr = BindUxTheme().GetThemeColor(OpenThemeForClass(THEME_BUTTON), 1, 1, 3803, &c);
	if(hr == S_OK)
		EXPECT_EQ(ThemeColor(THEME_BUTTON, 1, 1, 3803), Color(GetRValue(c), GetGValue(c), GetBValue(c)));
	else
		EXPECT_TRUE(IsNull(ThemeColor(THEME_BUTTON, 1, 1, 3803)));
	EXPECT_TRUE(IsNull(ThemeColor(THEME_BUTTON, 1, 1, 1))) << "no such property";
	EXPECT_TRUE(IsNull(ThemeInt(THEME_BUTTON, 1, 1, 1)));
	EXPECT_TRUE(IsNull(ThemeBool(THEME_BUTTON, 1, 1, 1)));
	EXPECT_TRUE(ThemePartDefined(THEME_BUTTON, 1, 0));
	EXPECT_FALSE(ThemePartDefined(THEME_BUTTON, 120, 0));

	// Colours of states that have none leave no gap.
	Color out[4] = {Color(1, 1, 1), Color(1, 1, 1), Color(1, 1, 1), Color(1, 1, 1)};
	Color want[4];
	// want packs the colours that exist. If state 2 had none, it would hold those of states 1, 3
	// and 4, with n = 3.
	int n = 0;
	for(int s = 1; s <= 4; s++) {
		Color k = ThemeColor(THEME_BUTTON, 1, s, 3803);
		if(!IsNull(k))
			want[n++] = k;
	}
	ThemeColors(out, 4, THEME_BUTTON, 1, 1, 3803);
	for(int i = 0; i < n; i++)
		EXPECT_EQ(out[i], want[i]);
	// Slots beyond the colours found must keep what the caller put there.
	for(int i = n; i < 4; i++)
		EXPECT_EQ(out[i], Color(1, 1, 1));
}

TEST(Win32Theme, XpLooksCountStatesAndTravelInValues)
{
	Value v[4];
	// The state counts up from 5, so the four values carry states 5 to 8 of the same part.
	MakeXpLooks(v, 4, THEME_SCROLLBAR, 1, 5, true);
	for(int i = 0; i < 4; i++) {
		ASSERT_TRUE(IsXpElement(v[i]));
		const XpElement& e = ValueToXpElement(v[i]);
		EXPECT_EQ(e.widgetClass, THEME_SCROLLBAR);
		EXPECT_EQ(e.part, 1);
		EXPECT_EQ(e.state, 5 + i);
		EXPECT_TRUE(e.contentMargins);
		EXPECT_FALSE(e.trimEdges);
	}
	EXPECT_FALSE(IsXpElement(Value(1)));
	EXPECT_THROW(ValueToXpElement(Value(1)), ValueTypeError);
}

TEST(Win32Theme, DarkModeRequestFollowsRegistryAndVariable)
{
	HKEY key;
	const char *path = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
	ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, path, &key), ERROR_SUCCESS);
	// Sets up one case and returns the answer: a negative registry deletes the value, and a null
	// env removes the variable. The answer must follow these changes within one process.
	auto run = [&](int registry, const char *env) {
		if(registry < 0)
			RegDeleteValueA(key, "AppsUseLightTheme");
		else {
			DWORD v = registry;
			RegSetValueExA(key, "AppsUseLightTheme", 0, REG_DWORD, (const BYTE *)&v, 4);
		}
		SetEnvironmentVariableA("QEL_DARKMODE__", env);
		return IsDarkModeRequested();
	};
	EXPECT_FALSE(run(-1, nullptr));
	EXPECT_TRUE(run(-1, "1"));
	// Only the text "1" is shown to count; "true" leaves the answer as it is without the variable.
	EXPECT_FALSE(run(-1, "true"));
	EXPECT_TRUE(run(0, nullptr));
	// The variable does not simply force dark mode: here "1" turns the registry's yes into a no,
	// just as it turned a no into a yes above.
	EXPECT_FALSE(run(0, "1"));
	EXPECT_FALSE(run(1, nullptr));
	// Leaves neither the value nor the variable behind for later tests.
	run(-1, nullptr);
	RegCloseKey(key);
}
