// Paths and file names: the name-part functions, joining and converting, normalising, the
// current and temporary folders, temporary names and the lookup of a file along folders.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Splits, joins and normalises paths as text, and asks the system for the current and temporary
// folders, full paths and whether a file exists. The name-part functions share one scan for the
// last separator, so they agree on where the name begins. Comparison and lookup normalise relative
// paths against a folder, by default the process's current one, so their results can change when
// that folder does.
static bool sIsNameSeparator(int c) { return c == '/' || c == '\\' || c == ':'; }
static bool sIsSeparator(int c)     { return c == '/' || c == '\\'; }

const char *FindFileName(const char *path) {
	const char *name = path;
	for(const char *s = path; *s; s++)
		if(sIsNameSeparator(*s))
			name = s + 1;
	return name;
}

const char *FindFileExtension(const char *path) {
	// Starting at the name part keeps dots in folder names out: "a.b/c" has no extension, and
	// "x.tar.gz" has ".gz".
	const char *s = FindFileName(path);
	const char *dot = nullptr;
	for(; *s; s++)
		if(*s == '.')
			dot = s;
	return dot ? dot : s;
}

bool HasFileExtension(const char *path) {
	return *FindFileExtension(path) == '.';
}

String GetFileNamePart(const char *path) {
	return FindFileName(path);
}

String GetFileTitle(const char *path) {
	const char *name = FindFileName(path);
	return String(name, FindFileExtension(name));
}

String GetFileExtension(const char *path) {
	return FindFileExtension(path);
}

String GetFileDirectory(const char *path) {
	return String(path, FindFileName(path));
}

String GetFileFolder(const char *path) {
	const char *name = FindFileName(path);
	if(name == path)
		return String();
	// For "c:\x" the name starts at 3, and cutting the separator as below would leave "c:", which
	// is not the root.
	if(name - path == 3 && path[1] == ':')
		return String(path, 3); // "c:\" stays a root
	return String(path, name - 1);
}

bool HasWildcards(const char *path) {
	return strpbrk(path, "*?");
}

bool IsFullPath(const char *path) {
	if(!path[0] || !path[1])
		return false;
	return path[1] == ':' || (path[0] == '\\' && path[1] == '\\') || (path[0] == '/' && path[1] == '/');
}

String AppendFileName(const char *folder, const char *name) {
	String r = folder;
	if(!r.IsEmpty() && r.Last() != '\\' && *name != '\\')
		r.Cat('\\');
	r.Cat(name);
	return r;
}

static String sReplaceChar(const char *begin, const char *end, char from, char to) {
	StringBuffer b;
	for(const char *s = begin; s < end && *s; s++)
		b.Cat(*s == from ? to : *s);
	return String(b);
}

String NativePath(const char *begin, const char *end) {
	return sReplaceChar(begin, end, '/', '\\');
}

String NativePath(const char *path) {
	return NativePath(path, path + strlen(path));
}

String UnixPath(const char *begin, const char *end) {
	return sReplaceChar(begin, end, '\\', '/');
}

String UnixPath(const char *path) {
	return UnixPath(path, path + strlen(path));
}

String DefaultExtension(const char *path, const char *extension) {
	String r = NativePath(path);
	// A name that ends in '.' counts as having an extension, so "notes." stays as it is.
	if(!HasFileExtension(r))
		r.Cat(extension);
	return r;
}

String ReplaceExtension(const char *path, const char *extension) {
	String r = NativePath(path);
	// The extension is looked up in r itself, so the pointer difference is the length to keep: 3
	// for "a\b.txt".
	r.Trim(int(FindFileExtension(r) - r.Begin()));
	r.Cat(extension);
	return r;
}

// Calls ask(buffer, size) as the Win32 path queries take it: the length written, the size
// needed when the buffer is too small, 0 on failure. A path that does not fit 260 units is
// asked again with the size the system named, so long paths come back whole.
template <class F>
static String sAskSystemPath(F ask) {
	wchar fixed[MAX_PATH];
	DWORD n = ask(fixed, MAX_PATH);
	// On success n leaves out the NUL and so stays below MAX_PATH; a failure gives 0 and ends here
	// as an empty string.
	if(n < MAX_PATH)
		return FromWString(fixed, (int)n, CHARSET_DEFAULT, CHARSET_UNMAPPED);
	// The upper bound keeps the conversion of n to int in range, and the retries end after four.
	for(int attempt = 0; attempt < 4 && n < 0x10000000; attempt++) {
		Vector<wchar> buffer;
		buffer.SetCount((int)n + 1);
		DWORD m = ask(buffer.begin(), n + 1);
		// For a path of 300 units the first call names 301 with the NUL; this one gets room for
		// 302 and returns 300, which is the length.
		if(m <= n)
			return FromWString(buffer.begin(), (int)m, CHARSET_DEFAULT, CHARSET_UNMAPPED);
		n = m; // the text grew in between
	}
	return String();
}

String GetFullPath(const char *path) {
	// The lambda refers to w and may be called several times, so the converted path is held in a
	// local that outlives them.
	WString w = ToWide(NativePath(path));
	return sAskSystemPath([&](wchar *t, DWORD n) { return GetFullPathNameW(w.Begin(), n, t, nullptr); });
}

String GetCurrentFolder() {
	return sAskSystemPath([](wchar *t, DWORD n) { return GetCurrentDirectoryW(n, t); });
}

String GetTempFolder() {
	return sAskSystemPath([](wchar *t, DWORD n) { return GetTempPathW(n, t); });
}

String MakeTempFileName(const char *prefix) {
	Uuid id;
	// Only a name is made, no file; that it is new rests on the fresh Uuid.
	id.Generate();
	String name = prefix;
	name.Cat(id.ToString());
	name.Cat(".tmp");
	return AppendFileName(GetTempFolder(), name);
}

String NormalizePath(const char *path, const char *currentFolder) {
	if(!currentFolder)
		currentFolder = "";
	String joined;
	if(!IsFullPath(path)) {
		joined = AppendFileName(currentFolder, path);
		path = joined;
	}
	String r;
	const char *s = path;
	// The '\' after the colon is put in whether or not the path has one, so "c:x" and "c:\x" both
	// give "c:\x".
	if(s[0] && s[1] == ':') {
		r.Cat(s[0]);
		r.Cat(":\\");
		s += 2;
		if(sIsSeparator(*s))
			s++;
	}
	else if(sIsSeparator(s[0]) && s[1] == s[0]) { // "\\server" (and "//server", also full)
		r.Cat("\\\\");
		s += 2;
	}
	else if(sIsSeparator(s[0])) {
		if(*currentFolder) {
			r.Cat(*currentFolder);
			r.Cat(":\\");
		}
		else
			r.Cat('\\');
		s++;
	}
	int root = r.GetLength(); // ".." never goes below it
	for(;;) {
		while(sIsSeparator(*s))
			s++;
		if(!*s)
			break;
		// The separator is added only when another part follows, so "C:\a\" comes out as "C:\a".
		if(r.IsEmpty() || r.Last() != '\\')
			r.Cat('\\');
		const char *b = s;
		while(*s && !sIsSeparator(*s))
			s++;
		int n = int(s - b);
		if(n == 1 && b[0] == '.')
			continue;
		if(n == 2 && b[0] == '.' && b[1] == '.') {
			// For "C:\a\b\..\c", r is "C:\a\b\" here and root is 3: the last '\' is passed over,
			// then "b", and the cut leaves "C:\a\" for "c" to follow.
			int len = r.GetLength();
			// With root 0, r can be a lone "\"; the + 1 keeps that separator.
			if(len > root + 1 && r[len - 1] == '\\')
				len--;
			while(len > root && r[len - 1] != '\\')
				len--;
			r.Trim(len);
			continue;
		}
		r.Cat(b, n);
	}
	return r;
}

String NormalizePathFromCurrent(const char *path) {
	return NormalizePath(path, GetCurrentFolder());
}

bool IsSamePath(const char *a, const char *b) {
	// Only the texts are compared: one file reached through a link or a short 8.3 name counts as
	// two paths.
	return ToLower(NormalizePathFromCurrent(a), CHARSET_DEFAULT) ==
	       ToLower(NormalizePathFromCurrent(b), CHARSET_DEFAULT);
}

bool FileExists(const char *path) {
	FindFile ff;
	return ff.Search(path) && !ff.IsDirectory();
}

String FindFileInPaths(const char *file, const char *folders, bool tryCurrent, const char *currentFolder) {
	String name = NativePath(file);
	if(IsFullPath(name))
		return name;
	String folder = currentFolder && *currentFolder ? String(currentFolder) : GetCurrentFolder();
	String result;
	bool found = false;
	if(tryCurrent) {
		// Without a folder list this path is returned even when no such file exists, so the caller
		// must check.
		result = NormalizePath(name, folder);
		found = FileExists(result);
	}
	if(folders && *folders && !found) {
		result.Clear();
		for(const char *s = folders; *s;) {
			const char *e = strchr(s, ';');
			if(!e)
				e = s + strlen(s);
			// Empty pieces, as in "a;;b", are skipped.
			if(e > s) {
				// A relative folder in the list is taken against the same folder as the file, not
				// against the list entry before it.
				String candidate = NormalizePath(AppendFileName(NativePath(s, e), name), folder);
				if(FileExists(candidate))
					return candidate;
			}
			s = *e ? e + 1 : e;
		}
	}
	return result;
}

} // namespace Qel
