// The window procedure driven by the messages the system sends: the key codes that reach the
// focus ctrl, the answers for disabled and pop-up windows, the track sizes, and the messages
// that answer 1.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

enum { CTRL = 1, ALT = 2, SHIFT = 4 };

// Works for sent messages too: SendMessageW to a window of the same thread calls its procedure
// directly, so the procedure sees this key state.
struct Modifiers {
	explicit Modifiers(int which) {
		GetKeyboardState(saved);
		BYTE state[256];
		memcpy(state, saved, sizeof(state));
		state[VK_CONTROL] = which & CTRL ? 0x80 : 0;
		state[VK_MENU] = which & ALT ? 0x80 : 0;
		state[VK_SHIFT] = which & SHIFT ? 0x80 : 0;
		SetKeyboardState(state);
	}
	~Modifiers() { SetKeyboardState(saved); }
	BYTE saved[256];
};

// Two different limits, both meant as client sizes, so the track size test can tell minimum from
// maximum and see the frame added to each.
class SizedWindow : public TopWindow {
public:
	Size MinimumSize() const override { return Size(120, 80); }
	Size MaximumSize() const override { return Size(600, 400); }
};

} // namespace

TEST(WindowProc, KeysReachTheFocusCtrlAsKeyCodes) {
	EnsureWindowSystem();
	TopWindow w;
	LogCtrl a("a");
	a.takesKeys = true;
	w.PlaceRect(Rect(60, 60, 260, 160));
	w.AppendChild(a);
	w.OpenUnowned();
	ASSERT_TRUE(a.TakeFocus());
	HWND hwnd = w.GetNativeWindow();
	// Drops what opening and focusing logged, so that the first case compares only its own calls.
	Calls().Take();
	struct Case {
		UINT        message;
		int         key;
		int         modifiers;
		std::string log;
	} cases[] = {
		{WM_KEYDOWN, 'A', CTRL, "a:Key196673"},  // 0x30041
		{WM_CHAR, 1, CTRL, ""},                   // the character of Ctrl+A
		{WM_KEYDOWN, VK_SPACE, 0, ""},            // carried by its character
		{WM_CHAR, ' ', 0, "a:Key32"},
		{WM_KEYDOWN, VK_SPACE, CTRL, "a:Key131104"}, // 0x20020
		{WM_CHAR, ' ', CTRL, ""},
		{WM_KEYDOWN, VK_SPACE, SHIFT, "a:Key262176"}, // 0x40020
		{WM_CHAR, 'x', 0, "a:Key120"},
		{WM_SYSKEYDOWN, 'X', ALT, "a:Key589912"}, // 0x90058
	};
	for(const Case& c : cases) {
		Modifiers m(c.modifiers);
		// Sent messages do not pass through TranslateMessage, so no WM_CHAR follows a key by
		// itself; the table lists the character messages as cases of their own. The 1 is the
		// repeat count.
		SendMessageW(hwnd, c.message, c.key, 1);
		EXPECT_EQ(Calls().Take(), c.log) << std::hex << c.message << " " << c.key;
	}
	// The first key-up after an activation is swallowed.
	SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
	SendMessageW(hwnd, WM_KEYUP, 'B', 1);
	EXPECT_EQ(Calls().Take(), "");
	// Only one key-up is swallowed, so the same message now arrives: 0x100000 for up + 0x10000 +
	// 0x42 for 'B' is 1114178.
	SendMessageW(hwnd, WM_KEYUP, 'B', 1);
	EXPECT_EQ(Calls().Take(), "a:Key1114178"); // 0x110042
	w.CloseWindow();
}

TEST(WindowProc, DisabledAndPopUpWindowsAreNotActivatedByClicks) {
	EnsureWindowSystem();
	TopWindow w;
	w.PlaceRect(Rect(60, 60, 260, 160));
	w.OpenUnowned();
	HWND hwnd = w.GetNativeWindow();
	// The low word is the hit test result and the high word the mouse message that caused the
	// question.
	EXPECT_NE(SendMessageW(hwnd, WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATEANDEAT);
	w.Disable();
	// This answer also discards the click, whereas the pop-up's MA_NOACTIVATE below lets the click
	// through and only refuses activation.
	EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEACTIVATE, (WPARAM)hwnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATEANDEAT);
	w.Enable();
	w.CloseWindow();

	OpenWindow p("p", Rect(300, 60, 360, 120));
	p.SetPopupFlag(true);
	EXPECT_EQ(SendMessageW(p.GetNativeWindow(), WM_MOUSEACTIVATE, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
	p.SetIgnoresMouse(true);
	// The point is in screen coordinates and lies inside the pop-up, 10 right of and 10 below its
	// corner, so only the ignore flag can explain the answer.
	EXPECT_EQ(SendMessageW(p.GetNativeWindow(), WM_NCHITTEST, 0, MAKELPARAM(310, 70)), HTTRANSPARENT);
	EXPECT_EQ(SendMessageW(p.GetNativeWindow(), WM_HELP, 0, 0), 1);
	// A nonzero answer tells the system that the background needs no further erasing.
	EXPECT_EQ(SendMessageW(p.GetNativeWindow(), WM_ERASEBKGND, 0, 0), 1);
}

TEST(WindowProc, TrackSizesAreTheCtrlsSizesAsWindowSizes) {
	EnsureWindowSystem();
	SizedWindow w;
	w.PlaceRect(Rect(60, 60, 260, 160));
	w.OpenUnowned();
	HWND hwnd = w.GetNativeWindow();
	MINMAXINFO info = {};
	// Arbitrary marks that show, at the end, whether the handler left this field alone.
	info.ptMaxPosition = POINT{7, 9};
	EXPECT_EQ(SendMessageW(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&info), 0);
	RECT min = {0, 0, 120, 80}, max = {0, 0, 600, 400};
	// AdjustWindowRectEx grows the client rectangle outwards and can make left and top negative,
	// so the sizes below are differences, not right and bottom. FALSE means the window has no
	// menu.
	for(RECT *r : {&min, &max})
		AdjustWindowRectEx(r, GetWindowLongA(hwnd, GWL_STYLE), FALSE, GetWindowLongA(hwnd, GWL_EXSTYLE));
	// Without a frame the comparisons below would also pass for a handler that returned the bare
	// client sizes.
	EXPECT_GT(min.right - min.left, 120); // the frame is added
	EXPECT_EQ(info.ptMinTrackSize.x, min.right - min.left);
	EXPECT_EQ(info.ptMinTrackSize.y, min.bottom - min.top);
	EXPECT_EQ(info.ptMaxTrackSize.x, max.right - max.left);
	EXPECT_EQ(info.ptMaxTrackSize.y, max.bottom - max.top);
	EXPECT_EQ(info.ptMaxPosition.x, 7); // the rest stays as the system filled it
	w.CloseWindow();
}
