// Application paths, known folders and opening a URL with the system's handler.
#include <Core/Core.h>

#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>
#include <stdlib.h>

namespace Qel {

namespace {

// A fixed text setting; a text that does not fit is refused, never cut.
template <int N>
struct TextSetting {
	char text[N] = {};

	bool Set(const char *s) {
		size_t n = s ? strlen(s) : 0;
		// The length leaves out the terminator, so at most N - 1 bytes fit: with N = 260 a text of
		// 259 is taken and one of 260 is refused, leaving the previous text in place.
		if(n >= N)
			return false;
		// Copies the terminator along; a null s copies just the zero of "" and so clears the
		// setting.
		memcpy(text, s ? s : "", n + 1);
		return true;
	}
	bool IsEmpty() const { return !*text; }
};

TextSetting<260> sHome;
TextSetting<255> sAppName;
TextSetting<260> sConfigFolder;
TextSetting<255> sProductTag = {"qel"};
bool             sHomeConfig;
// Guards sHome alone, because GetHomeDirectory may fill it late and from more than one thread.
LazyMutex        sHomeLock;

// Built on the first call, so it can be used whatever the order in which static objects are
// initialised.
String& DataFolder() {
	static String folder;
	return folder;
}

} // namespace

String GetExeFilePath()                  { return GetModulePath(GetAppInstance()); }
String GetExeFolder()                    { return GetFileFolder(GetExeFilePath()); }
String GetExeTitle()                     { return GetFileTitle(GetExeFilePath()); }
String FileInExeFolder(const char *name) { return AppendFileName(GetExeFolder(), name); }

void   SetAppName(const String& name)    { sAppName.Set(name); }
String GetAppName()                      { return sAppName.IsEmpty() ? GetExeTitle() : String(sAppName.text); }
void   SetProductTag(const char *tag)    { sProductTag.Set(tag); }
String GetProductTag()                   { return sProductTag.text; }

void SetHomeDirectory(const char *folder) {
	Mutex::Lock __(sHomeLock);
	sHome.Set(folder);
}

String GetHomeDirectory() {
	Mutex::Lock __(sHomeLock);
	// The first non-empty result is kept, so later changes of the environment have no effect: "C:"
	// and "\Users\x" give "C:\Users\x". While sHome stays empty, each call asks the environment
	// again.
	if(sHome.IsEmpty())
		sHome.Set(GetEnvironmentText("HOMEDRIVE") + GetEnvironmentText("HOMEPATH"));
	return sHome.text;
}

String FileInHomeDirectory(const char *name) { return AppendFileName(GetHomeDirectory(), name); }

void SetConfigFolder(const String& folder) { sConfigFolder.Set(folder); }
void UseHomeConfigFolder(bool b)           { sHomeConfig = b; }

String ConfigFilePath(const char *name) {
	if(!sConfigFolder.IsEmpty())
		return AppendFileName(sConfigFolder.text, name);
	if(sHomeConfig) {
		String folder = AppendFileName(GetHomeDirectory(), GetAppName());
		static LazyMutex lock;
		// One flag for the whole process, not one per folder: only the folder of the first call is
		// created. The home folder and the application name must therefore be final before the
		// first path is asked for.
		static bool created;
		{
			Mutex::Lock __(lock);
			if(!created) {
				created = true;
				RealizeFolder(folder);
			}
		}
		return AppendFileName(folder, name);
	}
	return FileInExeFolder(name);
}

// The "x" is a placeholder that GetFileFolder cuts off again. In the per-user mode this call can
// also create the folder, as ConfigFilePath does.
String GetConfigFolder()       { return GetFileFolder(ConfigFilePath("x")); }
String DefaultConfigFilePath() { return ConfigFilePath(GetAppName() + ".cfg"); }

void SetDataFolder(const char *folder) { DataFolder() = folder ? folder : ""; }

String GetDataFilePath(const char *name) {
	if(!DataFolder().IsEmpty())
		return AppendFileName(DataFolder(), name);
	// Read on each call, so a change of the variable takes effect at once while no data folder is
	// set.
	String main = GetEnvironmentText("QEL_MAIN__");
	if(!main.IsEmpty())
		return AppendFileName(main, name);
	return FileInExeFolder(name);
}

String LoadDataFile(const char *name)     { return LoadFile(GetDataFilePath(name)); }
String FileInTempFolder(const char *name) { return AppendFileName(GetTempFolder(), name); }

String GetShellFolder(int csidl) {
	wchar h[MAX_PATH];
	// Only S_OK counts: S_FALSE, the answer for a valid folder number whose folder does not exist,
	// also gives the empty text.
	if(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, h) != S_OK)
		return String();
	return FromWString(h);
}

String GetDesktopFolder()         { return GetShellFolder(CSIDL_DESKTOP); }
String GetDocumentsFolder()       { return GetShellFolder(CSIDL_PERSONAL); }
String GetMusicFolder()           { return GetShellFolder(CSIDL_MYMUSIC); }
String GetVideoFolder()           { return GetShellFolder(CSIDL_MYVIDEO); }
String GetTemplatesFolder()       { return GetShellFolder(CSIDL_TEMPLATES); }
String GetAppDataFolder()         { return GetShellFolder(CSIDL_APPDATA); }
String GetProgramFilesFolder()    { return GetShellFolder(CSIDL_PROGRAM_FILES); }
String GetPicturesFolder()        { return GetShellFolder(CSIDL_MYPICTURES); }
String GetProgramFilesX86Folder() { return GetShellFolder(CSIDL_PROGRAM_FILESX86); }

String GetDownloadsFolder() {
	// Looked up at run time, since a direct import would keep the program from loading on a
	// Windows whose shell32 lacks the function. The lookup happens once, and a null result is
	// remembered as well.
	typedef HRESULT (WINAPI *KnownFolderPath)(const GUID&, DWORD, HANDLE, PWSTR *);
	static LazyMutex lock;
	static KnownFolderPath fn;
	static bool bound;
	{
		Mutex::Lock __(lock);
		if(!bound) {
			fn = (KnownFolderPath)LoadDllFunction("shell32.dll", "SHGetKnownFolderPath");
			bound = true;
		}
	}
	static const GUID downloads = {0x374DE290, 0x123F, 0x4565,
	                               {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
	PWSTR path = nullptr;
	if(!fn || fn(downloads, 0, nullptr, &path) != S_OK || !path)
		return String();
	// The shell allocates the path with the COM task allocator, so it is copied first and then
	// released with CoTaskMemFree.
	String r = FromWString(path);
	CoTaskMemFree(path);
	return r;
}

static ShellOpener__ sShellOpen;

ShellOpener__ SetShellOpener__(ShellOpener__ opener) {
	ShellOpener__ previous = sShellOpen;
	sShellOpen = opener;
	return previous;
}

// The handler shows without taking the keyboard from the window the user works in: one that
// comes and goes (a console, say) would leave no window active, and under Wine without a
// window manager no window would get the keyboard back.
static intptr_t sOpen(const wchar *url) {
	if(sShellOpen)
		return sShellOpen(url);
	return (intptr_t)ShellExecuteW(nullptr, L"open", url, nullptr, L".", SW_SHOWNOACTIVATE);
}

// Owns the copied URL and frees it after the call. The result is dropped, as no further attempt
// follows.
static DWORD WINAPI sOpenAgain(void *arg) {
	wchar *url = (wchar *)arg;
	sOpen(url);
	free(url);
	return 0;
}

void OpenInBrowser(const String& url) {
	WString w = ToWide(url);
	// ShellExecuteW reports success by a value above 32; smaller values are error codes. A
	// replacement set by SetShellOpener__ is judged by the same rule.
	if(sOpen(w) > 32)
		return;
	// The retry thread runs without the framework heap: its copy comes from the C run time.
	size_t bytes = (w.GetLength() + 1) * sizeof(wchar);
	wchar *copy = (wchar *)malloc(bytes);
	if(!copy)
		return;
	memcpy(copy, w.Begin(), bytes);
	// The copy belongs to the thread once it has started; only when the start fails is it still
	// ours to free.
	if(!StartDetachedThread(sOpenAgain, copy))
		free(copy);
}

} // namespace Qel
