// FindFile over FindFirstFileW and FindNextFileW, and shell links through COM.
#include <Core/Core.h>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

namespace Qel {

// Walks a folder with the system's find handle and filters each entry a second time through
// PatternMatch. A search stores the pattern, the normalised folder and the first entry in the
// object; the accessors then read whatever entry the shared data block holds, so they describe the
// search result only after a successful search or step. The handle is closed at the end of the
// entries, on a new search and on destruction. Shell links are opened through COM, separately from
// the iteration.
static_assert(sizeof(WIN32_FIND_DATAW) == 592);

// The header keeps the entry as plain bytes aligned to 4; these casts rely on the size checked
// above.
static WIN32_FIND_DATAW& sEntry(byte *data)             { return *(WIN32_FIND_DATAW *)data; }
static const WIN32_FIND_DATAW& sEntry(const byte *data) { return *(const WIN32_FIND_DATAW *)data; }

FindFile::FindFile() : handle(INVALID_HANDLE_VALUE) {
	// Before a search the accessors read a zeroed entry: an empty name, length 0 and no
	// attributes.
	memset(data, 0, sizeof(data));
}

FindFile::~FindFile() {
	Close();
}

void FindFile::Close() {
	if(handle != INVALID_HANDLE_VALUE)
		FindClose(handle);
	handle = INVALID_HANDLE_VALUE;
}

bool FindFile::Matches() const {
	return PatternMatch(pattern, GetName());
}

bool FindFile::Search(const char *path) {
	pattern = GetFileNamePart(path);
	// Normalised now, so GetPath still names the right folder if the process changes its current
	// folder during the iteration.
	folder = NormalizePathFromCurrent(GetFileDirectory(path));
	Close();
	handle = FindFirstFileW(ToWide(path).Begin(), &sEntry(data));
	if(handle == INVALID_HANDLE_VALUE)
		return false;
	// The system has already delivered the first entry, so it is tested before Next moves on and
	// overwrites it.
	return Matches() || Next();
}

bool FindFile::NextRaw() {
	if(handle == INVALID_HANDLE_VALUE)
		return false;
	if(FindNextFileW(handle, &sEntry(data)))
		return true;
	// Closing here makes further calls return false without asking the system again.
	Close();
	return false;
}

bool FindFile::Next() {
	while(NextRaw())
		if(Matches())
			return true;
	return false;
}

String FindFile::GetName() const {
	return WideToString(sEntry(data).cFileName);
}

String FindFile::GetPath() const {
	return AppendFileName(folder, GetName());
}

int64 FindFile::GetLength() const {
	// The high half is widened before the shift: high 1 and low 5 give 4294967301.
	return (int64)sEntry(data).nFileSizeHigh << 32 | sEntry(data).nFileSizeLow;
}

static bool sIsDotName(const wchar *s) {
	return s[0] == '.' && (s[1] == 0 || (s[1] == '.' && s[2] == 0));
}

bool FindFile::IsFolder() const {
	return IsDirectory() && !sIsDotName(sEntry(data).cFileName);
}

bool FindFile::IsExecutable() const {
	return !IsDirectory() && ToLower(GetName(), CHARSET_DEFAULT).EndsWith(".exe");
}

FILETIME FindFile::GetCreationTime() const   { return sEntry(data).ftCreationTime; }
FILETIME FindFile::GetLastAccessTime() const { return sEntry(data).ftLastAccessTime; }
FILETIME FindFile::GetLastWriteTime() const  { return sEntry(data).ftLastWriteTime; }

// Loads the link at path; with target, also its target from the ANSI code page. COM is
// started for the calling thread around the use.
static bool sLoadShellLink(const char *path, String *target) {
	HRESULT com = CoInitialize(nullptr);
	bool loaded = false;
	IShellLinkA *link = nullptr;
	if(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
	                              (void **)&link))) {
		IPersistFile *file = nullptr;
		if(SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file))) {
			if(SUCCEEDED(file->Load(ToWide(path).Begin(), STGM_READ))) {
				loaded = true;
				if(target) {
					char buffer[MAX_PATH] = {};
					// When the link has no path to give, the zeroed buffer turns into an empty
					// target while the link still counts as loaded.
					link->GetPath(buffer, MAX_PATH, nullptr, 0);
					buffer[MAX_PATH - 1] = 0;
					*target = FromAnsiCodePage(buffer);
				}
			}
			file->Release();
		}
		// Both interfaces must be released before CoUninitialize.
		link->Release();
	}
	if(SUCCEEDED(com)) // a thread that runs COM in another mode keeps it as it was
		CoUninitialize();
	return loaded;
}

bool FindFile::IsSymLink() const {
	// The extension is tested first, so COM is started only for names that can be links.
	return GetFileExtension(GetName()) == ".lnk" && sLoadShellLink(GetPath(), nullptr);
}

String ResolveShellLink(const char *path) {
	String target;
	return sLoadShellLink(path, &target) ? target : String();
}

} // namespace Qel
