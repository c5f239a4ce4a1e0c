// Win32 clipboard format numbers of format names: "text", "wtext", "dib" and "files" are the
// standard formats, any other name is registered once; a number below 65,535 passed in place
// of a name (a pointer-sized integer) is the format itself.
#pragma once

namespace Qel {

int GetClipboardFormatCode(const char *name);
int ClipboardFormatOf(const char *name);

inline const char *ClipboardFormatNumber(int format) { return (const char *)(uintptr_t)format; }

} // namespace Qel
