// Clipboard format numbers of format names.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

int GetClipboardFormatCode(const char *name) {
	EnterGuiLock();
	int r;
	intptr_t number = (intptr_t)name;
	// This test has to come before the strcmp calls, which would read from the number as an
	// address. Null falls in the range too and gives 0.
	if(number >= 0 && number <= 0xFFFE)
		r = (int)number;
	else if(!strcmp(name, "text"))
		r = CF_TEXT;
	else if(!strcmp(name, "wtext"))
		r = CF_UNICODETEXT;
	else if(!strcmp(name, "dib"))
		r = CF_DIB;
	else if(!strcmp(name, "files"))
		r = CF_HDROP;
	else {
		static LazyMutex lock;
		static HashMap<String, int> cache;
		Mutex::Lock __(lock);
		// Keys are compared as spelled; a name found here skips the registration call.
		String key = name;
		int i = cache.Find(key);
		r = i >= 0 ? cache[i] : cache.Add(key, (int)RegisterClipboardFormatA(name));
	}
	LeaveGuiLock();
	return r;
}

int ClipboardFormatOf(const char *name) { return GetClipboardFormatCode(name); }

} // namespace Qel
