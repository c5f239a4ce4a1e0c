// Operations on single files and folders over the UTF-16 Win32 functions, file times, and the
// folder-tree operations RealizeFolder, DeleteFolderDeep and CopyFolder.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

bool DirectoryExists(const char *path) {
	FindFile ff;
	return ff.Search(String(path) + "/*");
}

int64 GetFileLength(const char *path) {
	FindFile ff;
	return ff.Search(path) ? ff.GetLength() : -1;
}

bool CopyFileTo(const char *source, const char *target) {
	return CopyFileW(ToWide(source).Begin(), ToWide(target).Begin(), FALSE);
}

bool MoveFileTo(const char *source, const char *target) {
	return MoveFileW(ToWide(source).Begin(), ToWide(target).Begin());
}

bool MoveFileReplacing(const char *source, const char *target) {
	return MoveFileExW(ToWide(source).Begin(), ToWide(target).Begin(),
	                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool RemoveFile(const char *path) {
	return DeleteFileW(ToWide(path).Begin());
}

bool RemoveFolder(const char *path) {
	return RemoveDirectoryW(ToWide(path).Begin());
}

bool CreateFolder(const char *path) {
	return CreateDirectoryW(ToWide(path).Begin(), nullptr);
}

int CompareFileTimes(const FILETIME& a, const FILETIME& b) {
	return CompareFileTime(&a, &b);
}

static HANDLE sOpenForTime(const char *path, DWORD access) {
	return CreateFileW(ToWide(path).Begin(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
	                   OPEN_EXISTING, 0, nullptr);
}

FILETIME GetFileWriteTime(const char *path) {
	FILETIME t = {};
	HANDLE h = sOpenForTime(path, GENERIC_READ);
	if(h == INVALID_HANDLE_VALUE)
		return t;
	if(!GetFileTime(h, nullptr, nullptr, &t))
		t = FILETIME{};
	CloseHandle(h);
	return t;
}

Time GetFileTimeAsTime(const char *path) {
	FILETIME t = {};
	HANDLE h = sOpenForTime(path, GENERIC_READ);
	if(h == INVALID_HANDLE_VALUE)
		return Time();
	bool ok = GetFileTime(h, nullptr, nullptr, &t);
	CloseHandle(h);
	return ok ? TimeFromFileTime(t) : Time();
}

bool SetFileWriteTime(const char *path, const FILETIME& t) {
	HANDLE h = sOpenForTime(path, GENERIC_READ | GENERIC_WRITE);
	if(h == INVALID_HANDLE_VALUE)
		return false;
	bool ok = SetFileTime(h, nullptr, nullptr, &t);
	CloseHandle(h);
	return ok;
}

bool SetFileWriteTime(const char *path, const Time& t) {
	return SetFileWriteTime(path, TimeToFileTime(t));
}

FILETIME TimeToFileTime(const Time& t) {
	SYSTEMTIME st = {};
	st.wYear = (WORD)t.year;
	st.wMonth = t.month;
	st.wDay = t.day;
	st.wHour = t.hour;
	st.wMinute = t.minute;
	st.wSecond = t.second;
	FILETIME local = {}, utc = {};
	SystemTimeToFileTime(&st, &local);
	LocalFileTimeToFileTime(&local, &utc);
	return utc;
}

bool RealizeFolder(const char *path) {
	String p = NormalizePathFromCurrent(path);
	Vector<String> missing;
	while(p.GetLength() > 3 && !DirectoryExists(p)) { // a drive root is never created
		missing.Add(p);
		p = GetFileFolder(p);
	}
	for(int i = missing.GetCount() - 1; i >= 0; i--)
		if(!CreateFolder(missing[i]))
			return false;
	return true;
}

bool RealizeFileFolder(const char *filePath) {
	return RealizeFolder(GetFileFolder(filePath));
}

static bool sIsDotName(const String& name) {
	return name == "." || name == "..";
}

// The path the system resolves a file or folder to, with every link on the way followed;
// empty where it cannot be opened.
static WString sFinalPath(const char *path) {
	HANDLE h = CreateFileW(ToWide(path).Begin(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
	                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
	if(h == INVALID_HANDLE_VALUE)
		return WString();
	wchar_t buffer[MAX_PATH + 8];
	DWORD n = GetFinalPathNameByHandleW(h, buffer, MAX_PATH + 8, FILE_NAME_NORMALIZED);
	WString r;
	if(n > MAX_PATH + 8) {
		RawBuffer<wchar_t> large(n);
		n = GetFinalPathNameByHandleW(h, large, n, FILE_NAME_NORMALIZED);
		r = WString(large, n);
	}
	else
		r = WString(buffer, n);
	CloseHandle(h);
	return r;
}

// The entries of one folder, each told apart as a link or not. A reparse point is a link;
// so is an entry the system resolves to a path other than its own, which is how a Unix
// link to a file shows under Wine (plain attributes, its target's path when opened).
struct FolderLinks {
	WString folder; // the folder's own resolved path, with a separator at the end

	explicit FolderLinks(const char *path) {
		folder = sFinalPath(path);
		if(folder.GetLength() && folder[folder.GetLength() - 1] != '\\')
			folder.Cat('\\');
	}
	bool IsLink(const FindFile& ff, const char *full) const {
		if(ff.IsReparsePoint())
			return true;
		if(folder.IsEmpty())
			return false;
		WString own = folder + ToWide(ff.GetName()), resolved = sFinalPath(full);
		return resolved.GetLength() && CompareStringOrdinal(own.Begin(), own.GetLength(), resolved.Begin(),
		                                                   resolved.GetLength(), TRUE) != CSTR_EQUAL;
	}
};

bool DeleteFolderDeep(const char *path) {
	// A path that is itself a link is removed as the links inside are, never entered.
	DWORD a = GetFileAttributesW(ToWide(path).Begin());
	if(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT))
		return (a & FILE_ATTRIBUTE_DIRECTORY) ? RemoveFolder(path) : RemoveFile(path);
	{
		FolderLinks links(path);
		FindFile ff;
		for(bool more = ff.Search(AppendFileName(path, "*.*")); more; more = ff.Next()) {
			String name = ff.GetName();
			if(sIsDotName(name))
				continue;
			String full = AppendFileName(path, name);
			if(ff.IsReparsePoint()) {
				// A junction or a symbolic link: entering it would delete what it points
				// to, which may lie anywhere (or be this folder again). Remove the link.
				if(ff.IsDirectory())
					RemoveDirectoryW(ToWide(full).Begin());
				else
					RemoveFile(full);
			}
			else if(links.IsLink(ff, full)) {
				// A link the system shows as its target: deleting it would delete the
				// target, so it stays (and so does this folder).
			}
			else if(ff.IsDirectory() && !ff.IsSymLink())
				DeleteFolderDeep(full);
			else
				RemoveFile(full);
		}
	} // the search is closed before the folder goes
	return RemoveFolder(path);
}

void CopyFolder(const char *destination, const char *source) {
	RealizeFolder(destination);
	FolderLinks links(source);
	FindFile ff;
	for(bool more = ff.Search(String(source) + "/*.*"); more; more = ff.Next()) {
		String name = ff.GetName();
		if(sIsDotName(name))
			continue;
		String from = AppendFileName(source, name);
		String to = AppendFileName(destination, name);
		// A link is not copied: its content lies elsewhere, and a linked folder that leads
		// back into the source would never end.
		if(links.IsLink(ff, from))
			continue;
		if(ff.IsDirectory()) {
			if(name[0] != '.')
				CopyFolder(to, from);
		}
		else {
			FileIn in(from);
			if(in.IsOpen()) { // an unreadable source leaves the destination alone
				FileOut out(to);
				CopyStream(out, in, INT64_MAX);
			}
		}
	}
}

} // namespace Qel
