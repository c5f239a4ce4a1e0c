// Key and mouse codes of input messages, with the modifier keys set in the thread's keyboard
// state as the system sets them while it delivers a message.
#include "GdiFixtures.h"

using namespace Qel;

namespace {

// Single bits, so a case can combine them with |: CTRL | ALT | SHIFT is 7, and the constructor
// below tests each with &.
enum { CTRL = 1, ALT = 2, SHIFT = 4 };

// The thread's key state with exactly these modifiers down, restored at the end.
struct Modifiers {
	explicit Modifiers(int which) {
		// The whole table is saved first and the changed copy starts from it, so keys other than
		// these three keep their state.
		GetKeyboardState(saved);
		BYTE state[256];
		memcpy(state, saved, sizeof(state));
		// The high bit, 0x80, is the one that marks a key as down; 0 also clears a toggle bit left
		// by an earlier press.
		state[VK_CONTROL] = which & CTRL ? 0x80 : 0;
		state[VK_MENU] = which & ALT ? 0x80 : 0;
		state[VK_SHIFT] = which & SHIFT ? 0x80 : 0;
		SetKeyboardState(state);
	}
	~Modifiers() { SetKeyboardState(saved); }
	BYTE saved[256];
};

// A hidden window of a class registered in the ANSI or the wide form.
HWND MakeWindow(bool wide) {
	static bool registered;
	// A class name can be registered only once per process, so later calls skip this block and
	// just create windows.
	if(!registered) {
		WNDCLASSA a = {};
		a.lpfnWndProc = DefWindowProcA;
		a.hInstance = GetModuleHandleA(NULL);
		a.lpszClassName = "QelTestAnsi";
		RegisterClassA(&a);
		WNDCLASSW w = {};
		w.lpfnWndProc = DefWindowProcW;
		w.hInstance = GetModuleHandleA(NULL);
		w.lpszClassName = L"QelTestWide";
		RegisterClassW(&w);
		registered = true;
	}
	// The form in which the class was registered decides what IsWindowUnicode answers, which is
	// what separates the two windows.
	return wide ? CreateWindowExW(0, L"QelTestWide", L"", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL)
	            : CreateWindowExA(0, "QelTestAnsi", "", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
}

} // namespace

// The expected codes are sums: 0x10000 for a key that is not given as a plain character code,
// 0x20000 Ctrl, 0x40000 Shift, 0x80000 Alt, 0x100000 key up. Ctrl+A is 0x10000 + 0x20000 + 0x41 =
// 0x30041, while space, Tab and Return go without the 0x10000.
TEST(WindowInput, KeyMessageCodes) {
	struct Case {
		UINT  message;
		int   key;
		int   modifiers;
		dword code;
	} cases[] = {
		{WM_KEYDOWN, 'A', CTRL, 0x30041},
		{WM_KEYDOWN, 'A', 0, 0x10041},
		{WM_KEYDOWN, VK_SPACE, 0, 0},       // carried by its character
		{WM_KEYDOWN, VK_SPACE, CTRL, 0x20020},
		{WM_KEYDOWN, VK_SPACE, SHIFT, 0x40020},
		{WM_KEYUP, VK_SPACE, 0, 0x100020},
		{WM_KEYDOWN, VK_TAB, SHIFT, 0x40009},
		{WM_KEYDOWN, VK_RETURN, 0, 13},
		{WM_KEYDOWN, VK_CONTROL, CTRL, 0x10011}, // a modifier itself has no flags
		{WM_KEYUP, VK_SHIFT, SHIFT, 0x110010},
		{WM_SYSKEYDOWN, 'X', ALT, 0x90058},
		{WM_SYSKEYUP, VK_F4, ALT, 0x190073},
		{WM_KEYDOWN, VK_F5, CTRL | ALT | SHIFT, 0xF0074},
	};
	for(const Case& c : cases) {
		// Must live until the check is done, since the modifiers are not passed to KeyMessageCode;
		// its destructor restores the state before the next case.
		Modifiers m(c.modifiers);
		EXPECT_EQ(KeyMessageCode(c.message, c.key), c.code) << std::hex << c.message << " " << c.key;
	}
}

// A result of 0 means the character is dropped, because the key message has already delivered that
// key; otherwise one press would count twice.
TEST(WindowInput, CharMessageCodes) {
	HWND wide = MakeWindow(true), ansi = MakeWindow(false);
	ASSERT_TRUE(IsWindowUnicode(wide));
	ASSERT_FALSE(IsWindowUnicode(ansi));
	struct Case {
		HWND  window;
		int   chr;
		int   modifiers;
		dword code;
	} cases[] = {
		{wide, ' ', 0, ' '},
		{wide, ' ', SHIFT, 0}, // came as a key code
		{wide, ' ', CTRL, 0},
		{wide, 1, CTRL, 0},    // Ctrl+A
		{wide, 13, 0, 0},
		{wide, 127, 0, 0},
		{wide, 'a', 0, 'a'},
		{wide, 0x80, 0, 0x80},
		{wide, 0x161, 0, 0x161},
		{ansi, 'a', SHIFT, 'a'},
	};
	for(const Case& c : cases) {
		Modifiers m(c.modifiers);
		EXPECT_EQ(CharMessageCode(c.window, c.chr), c.code) << std::hex << c.chr;
	}
	// The byte of an ANSI window in the keyboard layout's code page.
	int cp = KeyboardAnsiCodePage();
	// The next check depends on this: byte 0x80 is 0x20AC in code page 1252, whereas the wide
	// window above keeps 0x80 as it is.
	EXPECT_EQ(cp, 1252);
	EXPECT_EQ(CharMessageCode(ansi, 0x80), 0x20ACu);
	DestroyWindow(wide);
	DestroyWindow(ansi);
}

// Values as Python's codecs read the bytes.
TEST(WindowInput, AnsiCharactersByCodePage) {
	// One byte for each page from 1250 to 1258, then three pages outside that range (437, 0 and
	// 1249), where the byte comes back unchanged.
	struct Case {
		int chr, codePage, code;
	} cases[] = {
		{0x9A, 1250, 0x161}, {0xC8, 1250, 0x10C}, {0xC0, 1251, 0x410}, {0x80, 1252, 0x20AC},
		{0xE1, 1253, 0x3B1}, {0xF0, 1254, 0x11F}, {0xE0, 1255, 0x5D0}, {0xC7, 1256, 0x627},
		{0xE0, 1257, 0x105}, {0xD2, 1258, 0x309}, {0x9A, 437, 0x9A}, {0x9A, 0, 0x9A}, {0x9A, 1249, 0x9A},
	};
	for(const Case& c : cases)
		EXPECT_EQ(AnsiCharToUnicode(c.chr, c.codePage), c.code) << c.codePage;
}

TEST(WindowInput, AltKeysForTheSystem) {
	for(int key : {VK_CLEAR, VK_SPACE, VK_PRIOR, VK_NEXT, VK_END, VK_HOME, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN,
	               VK_INSERT, VK_DELETE, VK_NUMPAD0, VK_NUMPAD9, VK_NUMLOCK, VK_SCROLL, 0xBA}) {
		EXPECT_TRUE(IsSystemAltKey(key, true)) << key;
		EXPECT_FALSE(IsSystemAltKey(key, false)) << key;
	}
	// F4 answers true even with false as second argument, unlike the keys in the loop above, whose
	// answer follows that argument.
	EXPECT_TRUE(IsSystemAltKey(VK_F4, false));
	// The list type is spelled out because 'A' is a char and the VK_ values are ints, so it could
	// not be deduced.
	for(int key : std::initializer_list<int>{'A', 'X', VK_F1, VK_F3, VK_F5, VK_RETURN, VK_ESCAPE, VK_SELECT, VK_MULTIPLY, VK_TAB})
		EXPECT_FALSE(IsSystemAltKey(key, true)) << key;
}

// Button codes add up from 0x80: plus 0 for middle, 1 for left, 2 for right, then 0x10 for up or
// 0x20 for a double click. Left up is 0x80 + 0x10 + 1 = 0x91.
TEST(WindowInput, MouseMessageCodesAndPoints) {
	struct Case {
		UINT message;
		int  code;
	} cases[] = {
		{WM_MOUSEMOVE, 0x20}, {WM_MOUSEWHEEL, 0x50}, {WM_LBUTTONDOWN, 0x81}, {WM_RBUTTONDOWN, 0x82},
		{WM_MBUTTONDOWN, 0x80}, {WM_LBUTTONUP, 0x91}, {WM_RBUTTONUP, 0x92}, {WM_MBUTTONUP, 0x90},
		{WM_LBUTTONDBLCLK, 0xA1}, {WM_RBUTTONDBLCLK, 0xA2}, {WM_MBUTTONDBLCLK, 0xA0}, {WM_KEYDOWN, 0},
		{WM_NCLBUTTONDOWN, 0},
	};
	for(const Case& c : cases)
		EXPECT_EQ(MouseMessageCode(c.message), c.code) << std::hex << c.message;
	// Each half is a signed 16-bit number: -5 travels as 0xFFFB and would read as 65531 without
	// sign extension.
	EXPECT_EQ(MouseMessagePoint(MAKELPARAM(-5, 7)), Point(-5, 7));
	EXPECT_EQ(MouseMessagePoint(MAKELPARAM(30000, -30000)), Point(30000, -30000));
	HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 50, 40, 40, NULL, NULL, NULL, NULL);
	POINT origin = {0, 0};
	// Wheel messages carry screen coordinates, so the expected point is relative to this origin:
	// origin.x + 3 becomes 3, and origin.y - 4 becomes -4, above the client area.
	ClientToScreen(w, &origin);
	EXPECT_EQ(WheelMessagePoint(w, MAKELPARAM(origin.x + 3, origin.y - 4)), Point(3, -4));
	DestroyWindow(w);
}
