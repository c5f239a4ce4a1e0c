// Key and button states as the system reports them for the message being handled, and the
// flag that is set while a window paints its controls.
#pragma once

namespace Qel {

bool IsCtrlDown();
bool IsAltDown();
bool IsShiftDown();
bool IsLeftButtonDown();
bool IsRightButtonDown();
bool IsMiddleButtonDown();
int  GetKeyStateOf(int key);   // the raw 16-bit state, sign-extended
int  GetCapsLockState();       // pressed (high byte) and toggled (bit 0)
int  KeyCodeWithModifiers(int key); // a virtual key as a key code with the modifier flags

bool IsPaintingFlag();
void SetPaintingFlag(bool on);
void ClearPaintingFlag();

} // namespace Qel
