// The key and mouse codes that the window procedure makes of Win32 input messages. Key codes
// are a character, or a virtual key + 0x10000, with the flags 0x20000 Ctrl, 0x40000 Shift,
// 0x80000 Alt and 0x100000 released; mouse codes join an action (0x20 move, 0x50 wheel, 0x80
// down, 0x90 up, 0xA0 double click) and a button (1 left, 2 right, 0 middle).
#pragma once

namespace Qel {

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP with the modifiers of the moment; 0 for a
// plain Space going down, which its character message carries.
dword KeyMessageCode(UINT message, WPARAM key);
// WM_CHAR: 0 for characters that arrive as key codes (below 33, and 127) but a plain Space.
// On an ANSI window the byte is read in the keyboard layout's code page.
dword CharMessageCode(HWND window, WPARAM chr);
int   KeyboardAnsiCodePage();              // of GetKeyboardLayout(0)
int   AnsiCharToUnicode(int chr, int codePage); // through windows-1250..1258, else unchanged
// An Alt key that no ctrl took: whether the default procedure gets it (Alt+F4 always; the
// system's keys only with a window of its own); the rest answers 0, so nothing beeps.
bool  IsSystemAltKey(int key, bool hasWindow);

int   MouseMessageCode(UINT message);      // 0 for messages that are no button, move or wheel
// The point of a button or move message (signed client words), and of a wheel message, whose
// lParam is in screen coordinates.
Point MouseMessagePoint(LPARAM lParam);
Point WheelMessagePoint(HWND window, LPARAM lParam);

} // namespace Qel
