// FindFile, the directory iterator that filters the system's entries through PatternMatch,
// and the resolution of shell links.
#pragma once

struct _FILETIME;

namespace Qel {

class FindFile : NoCopy {
public:
	FindFile();
	explicit FindFile(const char *path) : FindFile() { Search(path); }
	~FindFile();

	// The path may hold wildcards in its name part; true when an entry matches.
	bool   Search(const char *path);
	bool   Next();    // the next matching entry; false and closed at the end
	bool   NextRaw(); // the next entry, unfiltered
	void   Close();
	bool   IsOpen() const         { return handle != (void *)-1; }

	// The current entry.
	String GetName() const;
	String GetPath() const;       // the entry in the normalised folder of the search
	int64  GetLength() const;
	dword  GetAttributes() const  { dword a; memcpy(&a, data, 4); return a; }
	bool   IsDirectory() const    { return GetAttributes() & 0x10; }
	bool   IsFile() const         { return !IsDirectory(); }
	bool   IsFolder() const;      // a directory other than "." and ".."
	bool   IsReadOnly() const     { return GetAttributes() & 0x1; }
	bool   IsHidden() const       { return GetAttributes() & 0x2; }
	bool   IsSystem() const       { return GetAttributes() & 0x4; }
	bool   IsArchive() const      { return GetAttributes() & 0x20; }
	bool   IsTemporary() const    { return GetAttributes() & 0x100; }
	// A junction, a symbolic link or another reparse point: its target is elsewhere.
	bool   IsReparsePoint() const { return GetAttributes() & 0x400; }
	bool   IsCompressed() const   { return GetAttributes() & 0x800; }
	bool   IsExecutable() const;  // a file whose name ends in ".exe", in any case
	bool   IsSymLink() const;     // a file "*.lnk" that loads as a shell link
	::_FILETIME GetCreationTime() const;
	::_FILETIME GetLastAccessTime() const;
	::_FILETIME GetLastWriteTime() const;

private:
	alignas(4) byte data[592]; // WIN32_FIND_DATAW
	void  *handle;
	String pattern;
	String folder;

	bool   Matches() const;
};

// The target of a shell link file; empty when it does not load.
String ResolveShellLink(const char *path);

} // namespace Qel
