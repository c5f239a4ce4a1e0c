// Key-state queries and the painting flag.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Key codes: a character, or a virtual key + 0x10000, with the flags 0x20000 Ctrl, 0x40000
// Shift and 0x80000 Alt.
enum { KEY_DELTA = 0x10000, KEY_CTRL = 0x20000, KEY_SHIFT = 0x40000, KEY_ALT = 0x80000 };

static bool Down(int key) { return GetKeyState(key) & 0x8000; }

bool IsCtrlDown()         { return Down(VK_CONTROL); }
bool IsAltDown()          { return Down(VK_MENU); }
bool IsShiftDown()        { return Down(VK_SHIFT); }
bool IsLeftButtonDown()   { return Down(VK_LBUTTON); }
bool IsRightButtonDown()  { return Down(VK_RBUTTON); }
bool IsMiddleButtonDown() { return Down(VK_MBUTTON); }
int  GetKeyStateOf(int key) { return GetKeyState(key); }
int  GetCapsLockState()   { return GetKeyState(VK_CAPITAL) & 0xFF01; }

// Tab, Return and Space keep their character codes; Shift, Ctrl and Alt themselves carry no
// modifier flags.
int KeyCodeWithModifiers(int key)
{
	int code = key == VK_TAB || key == VK_RETURN || key == VK_SPACE ? key : key + KEY_DELTA;
	if(key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) {
		if(IsCtrlDown())
			code |= KEY_CTRL;
		if(IsAltDown())
			code |= KEY_ALT;
		if(IsShiftDown())
			code |= KEY_SHIFT;
	}
	return code;
}

static bool sPainting;

bool IsPaintingFlag()          { return sPainting; }
void SetPaintingFlag(bool on)  { sPainting = on; }
void ClearPaintingFlag()       { sPainting = false; }

} // namespace Qel
