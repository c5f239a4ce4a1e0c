// What TopWindow's Win32 half offers beside its methods: the owner window over which windows
// open centred on the screen instead, and a diagnostic text of window styles.
#pragma once

namespace Qel {

HWND GetScreenCenterOwner();
void SetScreenCenterOwner(HWND hwnd);

// The names of the style bits set joined by '|', a space, then those of the extended style.
String WindowStyleText(dword style, dword exStyle);

} // namespace Qel
