// Services of the operating system: processor features, Windows version, modules, names
// and folders, the registry, byte-order swaps, message filters and binding DLL functions.
#pragma once

// Win32 handle types, declared as <windows.h> declares them so the two agree.
struct HINSTANCE__;
struct HKEY__;
struct tagMSG;
typedef struct HINSTANCE__ *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct HKEY__ *HKEY;
typedef struct tagMSG MSG;

namespace Qel {

class Ctrl; // the window core's control

// Processor features, detected once per process.
bool CpuMMX();
bool CpuSSE();
bool CpuSSE2();
bool CpuSSE3();
bool CpuHypervisor();

// The cores this process may run on: the bits set in its affinity mask, counted once.
int  CpuCores();
bool HasLargePhysicalMemory(); // more than 500 MB

bool IsWindows2000OrLater();
bool IsWindowsXPOrLater();
bool IsWindowsVistaOrLater();
bool IsWindows7OrLater(); // 6.1 to 6.3 (a system without a manifest reports 6.2 at most)

HINSTANCE GetAppInstance(); // the executable's module until SetAppInstance
HINSTANCE SetAppInstance(HINSTANCE instance);
String    GetModulePath(HINSTANCE module);

// LoadLibraryA, then GetProcAddress; null when either fails. The library stays loaded.
void *LoadDllFunction(const char *dll, const char *function);
void  FreeDll(HINSTANCE module);

String GetComputerNameText();
String GetUserNameText();
String GetPlatformName();
String GetSystemFolder();
String GetWindowsFolder();

// The low 8 bits of each unit, without any character conversion; null gives "".
String NarrowWideText(const wchar *s);
String NarrowWideText(const wchar *s, int n);
String NarrowWideText(const wchar *b, const wchar *e);

// The registry, through the 8-bit functions. flags are ORed into every access mask
// (KEY_WOW64_32KEY, KEY_WOW64_64KEY).
String GetRegistryString(const char *value, const char *path, HKEY root, dword flags = 0);
int    GetRegistryInt(const char *value, const char *path, HKEY root, dword flags = 0);
bool   SetRegistryString(const String& data, const char *value, const char *path, HKEY root,
                         dword flags = 0);
bool   SetRegistryExpandString(const String& data, const char *value, const char *path,
                               HKEY root, dword flags = 0);
bool   SetRegistryInt(int data, const char *value, const char *path, HKEY root, dword flags = 0);
// Deletes the key with its whole tree; the Win32 result code (0 on success).
long   DeleteRegistryKey(const String& path, HKEY root, dword flags = 0);

// Byte order of count elements, in place; always 0.
int EndianSwap(word *v, int count);
int EndianSwap(int16_t *v, int count);
int EndianSwap(dword *v, int count);
int EndianSwap(int32_t *v, int count);
int EndianSwap(uint64 *v, int count);
int EndianSwap(int64 *v, int count);

// Controls that see window messages before they are dispatched. The list belongs to the
// GUI thread; the window core adds its hosts and supplies the caller, which asks one
// control (Ctrl::PreFilterMessage).
typedef bool (*MessageFilterCaller)(Ctrl *ctrl, MSG *msg);
void SetMessageFilterCaller(MessageFilterCaller caller);
void AddMessageHook(Ctrl *ctrl);
void RemoveMessageHook(Ctrl *ctrl);
// True at the first control that consumed the message; the later ones are not asked.
bool CallMessageHooks(MSG *msg);

// A view of a loaded module's PE headers; it owns nothing.
class PeImage {
public:
	PeImage() = default;
	explicit PeImage(const void *base) { Open(base); }

	bool        Open(const void *base);
	int         FindSection(const char *name) const;
	int         GetExportCount() const;
	const char *GetExportName(int i) const;
	// The export that is name itself, or its stdcall (name@N) or cdecl (_name, _name@N)
	// decoration; null when none is.
	const char *FindExportName(const char *name, bool case_sensitive = true) const;

private:
	const byte *base = nullptr;
	const void *headers = nullptr;
	const void *sections = nullptr;
	const void *exports = nullptr;
};

// Loads dll and binds the names (ended by null) into addresses; a leading '?' marks an
// optional function, whose address may be null. Null when the DLL does not load or a
// required function is missing; the DLL is then released.
HINSTANCE BindDllImportsFrom(const char *dll, const char *const *names, Vector<void *>& addresses);
// Tries the ';'-separated DLLs of list in turn; at the first that binds, fills the slots
// (slot i gets the address of name i), sets list to that DLL's name and answers its module.
HINSTANCE BindDllImports(String& list, const char *const *names, void **const *slots);

} // namespace Qel
