// Key and mouse codes of Win32 input messages.
#include <WindowCore/WindowCore.h>

#include <windowsx.h>

namespace Qel {

// Turns the parameters of key, character and mouse messages into the codes and points that the
// window procedure dispatches. The functions keep no state between calls: what the message lacks,
// such as held modifiers, the keyboard layout or the window's position, is asked of the system at
// that moment. A code of 0 means there is nothing to dispatch.
enum { KEY_RELEASED = 0x100000, CHARSET_WIN1250 = 15 };

dword KeyMessageCode(UINT message, WPARAM key)
{
	dword code = KeyCodeWithModifiers((int)(key & 0xFFFF));
	if(message == WM_KEYUP || message == WM_SYSKEYUP)
		code |= KEY_RELEASED;
	else if(message == WM_KEYDOWN && code == VK_SPACE)
		return 0;
	return code;
}

int KeyboardAnsiCodePage()
{
	char buffer[20];
	LCID lang = LOWORD((DWORD_PTR)GetKeyboardLayout(0));
	// The code page comes back as decimal text, hence atoi. A failure gives 0, which
	// AnsiCharToUnicode answers by leaving the character unchanged.
	if(!GetLocaleInfoA(MAKELCID(lang, SORT_DEFAULT), LOCALE_IDEFAULTANSICODEPAGE, buffer, sizeof(buffer)))
		return 0;
	return atoi(buffer);
}

int AnsiCharToUnicode(int chr, int codePage)
{
	// Code page 1252, for example, selects charset 15 + 2 = 17.
	if(codePage >= 1250 && codePage <= 1258)
		return ByteToUnicode(chr & 0xFF, CHARSET_WIN1250 + codePage - 1250);
	return chr;
}

dword CharMessageCode(HWND window, WPARAM chr)
{
	int c = (int)(chr & 0xFFFF);
	if(c == ' ')
		return IsCtrlDown() || IsAltDown() || IsShiftDown() ? 0 : ' ';
	if(c < 33 || c == 127)
		return 0;
	if(window && !IsWindowUnicode(window))
		c = AnsiCharToUnicode(c, KeyboardAnsiCodePage());
	return c;
}

bool IsSystemAltKey(int key, bool hasWindow)
{
	if(key == VK_F4)
		return true;
	// VK_SPACE to VK_DOWN also spans the paging keys, End, Home and the arrows.
	return hasWindow && (key == VK_CLEAR || (key >= VK_SPACE && key <= VK_DOWN) || key == VK_INSERT ||
	                     key == VK_DELETE || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) || key >= VK_NUMLOCK);
}

int MouseMessageCode(UINT message)
{
	switch(message) {
	case WM_MOUSEMOVE:     return 0x20;
	case WM_MOUSEWHEEL:    return 0x50;
	case WM_LBUTTONDOWN:   return 0x81;
	case WM_RBUTTONDOWN:   return 0x82;
	case WM_MBUTTONDOWN:   return 0x80;
	case WM_LBUTTONUP:     return 0x91;
	case WM_RBUTTONUP:     return 0x92;
	case WM_MBUTTONUP:     return 0x90;
	case WM_LBUTTONDBLCLK: return 0xA1;
	case WM_RBUTTONDBLCLK: return 0xA2;
	case WM_MBUTTONDBLCLK: return 0xA0;
	}
	return 0;
}

Point MouseMessagePoint(LPARAM lParam)
{
	return Point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

Point WheelMessagePoint(HWND window, LPARAM lParam)
{
	// With the client origin at screen (100, 50), a wheel message at (130, 70) gives (30, 20).
	POINT origin = {0, 0};
	ClientToScreen(window, &origin);
	return Point(GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y);
}

} // namespace Qel
