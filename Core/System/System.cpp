// Windows version tests, the application instance and module paths, computer and user
// names, system folders, byte-order swaps and the message-filter list.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// GetVersionExA needs dwOSVersionInfoSize set beforehand. Since v starts zeroed, a failed call
// leaves major version 0 and the version tests below answer false.
static OSVERSIONINFOA GetWindowsVersion()
{
	OSVERSIONINFOA v = {};
	v.dwOSVersionInfoSize = sizeof(v);
	GetVersionExA(&v);
	return v;
}

bool IsWindows2000OrLater()
{
	return GetWindowsVersion().dwMajorVersion > 4;
}

bool IsWindowsXPOrLater()
{
	OSVERSIONINFOA v = GetWindowsVersion();
	// Windows 2000 is 5.0 and XP is 5.1, so within major version 5 the minor number decides.
	return v.dwMajorVersion > 5 || (v.dwMajorVersion == 5 && v.dwMinorVersion != 0);
}

bool IsWindowsVistaOrLater()
{
	return GetWindowsVersion().dwMajorVersion > 5;
}

// A reported 10.0 fails this on purpose: only a program with a Windows 10 manifest sees it.
bool IsWindows7OrLater()
{
	OSVERSIONINFOA v = GetWindowsVersion();
	return v.dwMajorVersion > 5 && v.dwMinorVersion != 0;
}

static HINSTANCE appInstance;

// The handle is looked up on first use and kept. A null passed to SetAppInstance empties the slot,
// so the next call here looks up the executable again.
HINSTANCE GetAppInstance()
{
	if(!appInstance)
		appInstance = GetModuleHandleA(nullptr);
	return appInstance;
}

HINSTANCE SetAppInstance(HINSTANCE instance)
{
	return appInstance = instance;
}

String GetModulePath(HINSTANCE module)
{
	wchar h[260];
	DWORD n = GetModuleFileNameW(module, h, 260);
	// A path that does not fit gives n == 260, so the terminator goes to index 259 and the path is
	// cut; a failure gives n == 0 and an empty string.
	h[n < 260 ? n : 259] = 0;
	return WideToString(h);
}

String GetComputerNameText()
{
	char h[256];
	DWORD n = 255;
	if(!GetComputerNameA(h, &n))
		return String();
	return FromAnsiCodePage(String(h, (int)n));
}

String GetUserNameText()
{
	char h[256];
	DWORD n = 255;
	if(!GetUserNameA(h, &n))
		return String();
	h[255] = 0;
	return FromAnsiCodePage(String(h)); // the count includes the NUL here
}

String GetPlatformName()
{
	return "windows";
}

String GetSystemFolder()
{
	char h[260];
	UINT n = GetSystemDirectoryA(h, 260);
	// When the buffer is too small the call returns the size it needs, so only 0 < n < 260 means
	// that h holds the folder.
	return n && n < 260 ? FromAnsiCodePage(String(h, (int)n)) : String();
}

String GetWindowsFolder()
{
	wchar h[260];
	UINT n = GetWindowsDirectoryW(h, 260);
	return n && n < 260 ? WideToString(h) : String();
}

String NarrowWideText(const wchar *s, int n)
{
	if(!s || n <= 0)
		return String();
	StringBuffer b(n);
	char *t = b.Begin();
	// The cast drops the high byte: U+0141 becomes 0x41, an 'A'. A NUL among the n units is copied
	// like any other unit.
	for(int i = 0; i < n; i++)
		t[i] = (char)s[i];
	return String(b);
}

String NarrowWideText(const wchar *s)
{
	return s ? NarrowWideText(s, WideLength(s)) : String();
}

String NarrowWideText(const wchar *b, const wchar *e)
{
	return NarrowWideText(b, b ? (int)(e - b) : 0);
}

int EndianSwap(word *v, int count)
{
	for(int i = 0; i < count; i++)
		v[i] = __builtin_bswap16(v[i]);
	return 0;
}

int EndianSwap(dword *v, int count)
{
	for(int i = 0; i < count; i++)
		v[i] = __builtin_bswap32(v[i]);
	return 0;
}

int EndianSwap(uint64 *v, int count)
{
	for(int i = 0; i < count; i++)
		v[i] = __builtin_bswap64(v[i]);
	return 0;
}

// The signed overloads use the unsigned one of the same width, because a swap moves bytes without
// regard to the sign.
int EndianSwap(int16_t *v, int count) { return EndianSwap((word *)v, count); }
int EndianSwap(int32_t *v, int count) { return EndianSwap((dword *)v, count); }
int EndianSwap(int64 *v, int count)   { return EndianSwap((uint64 *)v, count); }

// The GUI thread's filters: no lock.
static Vector<Ctrl *>      messageHooks;
static MessageFilterCaller messageFilterCaller;

void SetMessageFilterCaller(MessageFilterCaller caller)
{
	messageFilterCaller = caller;
}

void AddMessageHook(Ctrl *ctrl)
{
	messageHooks.Add(ctrl);
}

void RemoveMessageHook(Ctrl *ctrl)
{
	// Compacts in place: j never passes i, so no unread entry is overwritten. The order is kept
	// and every occurrence goes; removing A from A, B, A, C leaves B, C.
	int j = 0;
	for(int i = 0; i < messageHooks.GetCount(); i++)
		if(messageHooks[i] != ctrl)
			messageHooks[j++] = messageHooks[i];
	messageHooks.Trim(j);
}

bool CallMessageHooks(MSG *msg)
{
	if(!messageFilterCaller)
		return false;
	for(int i = 0; i < messageHooks.GetCount(); i++)
		if(messageFilterCaller(messageHooks[i], msg))
			return true;
	return false;
}

} // namespace Qel
