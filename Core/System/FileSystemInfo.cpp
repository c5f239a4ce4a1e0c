// FileSystemInfo over FindFile and the Win32 drive and volume queries.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Turns Win32 drive queries and FindFile results into one kind of record, so a caller handles
// drives and folder entries alike. An empty mask takes the drive path; any other mask runs a
// search whose current entry is copied field by field. The folder test goes through the same
// virtual listing, so a derived class that replaces the listing also decides which folders exist.
int FileSystemInfo::GetStyle() const {
	return STYLE_DRIVES;
}

static void sListDrives(OwnerArray<FileSystemInfo::FileInfo>& r, bool unmounted) {
	for(char letter = 'A'; letter <= 'Z'; letter++) {
		char root[4] = {letter, ':', '\\', 0};
		int kind = GetDriveTypeA(root);
		if(kind == DRIVE_NO_ROOT_DIR)
			continue;
		FileSystemInfo::FileInfo& f = r.Add();
		f.fileName = root;
		// Floppy drives and remote or unknown drives are not asked: that can take long.
		if(letter != 'A' && letter != 'B' && kind != DRIVE_UNKNOWN && kind != DRIVE_REMOTE) {
			char volume[256], system[256];
			DWORD serial, length, flags;
			if(GetVolumeInformationA(root, volume, sizeof(volume), &serial, &length, &flags,
			                         system, sizeof(system))) {
				if(*volume)
					f.rootDescription = " " + FromAnsiCodePage(volume);
			}
			else if(kind == DRIVE_REMOVABLE || kind == DRIVE_CDROM) {
				if(!unmounted) {
					// Drop takes back the entry added above and leaves f referring to nothing, so
					// the loop must go on at once.
					r.Drop();
					continue;
				}
				f.rootDescription = TranslateText("Empty drive");
			}
		}
		// An unknown drive has kind 0 and stays 0, so no drive carries the default 1 of ordinary
		// entries.
		f.rootStyle = kind >= DRIVE_REMOVABLE && kind <= DRIVE_RAMDISK ? kind : 0;
	}
}

OwnerArray<FileSystemInfo::FileInfo> FileSystemInfo::Find(String mask, int maximumCount, bool unmounted) const {
	OwnerArray<FileInfo> r;
	if(mask.IsEmpty()) {
		sListDrives(r, unmounted);
		return r;
	}
	FindFile ff;
	// The count is tested before Next: with maximumCount 1 the first entry is stored, 1 < 1 fails
	// and the search ends.
	for(bool more = ff.Search(mask); more; more = r.GetCount() < maximumCount && ff.Next()) {
		FileInfo& f = r.Add();
		f.fileName = ff.GetName();
		f.length = ff.GetLength();
		FILETIME t = ff.GetCreationTime();
		f.creationTime = TimeFromFileTime(t);
		t = ff.GetLastAccessTime();
		f.lastAccessTime = TimeFromFileTime(t);
		t = ff.GetLastWriteTime();
		f.lastWriteTime = TimeFromFileTime(t);
		f.readOnly = f.isReadOnly = ff.IsReadOnly();
		f.isDirectory = ff.IsDirectory();
		f.isFolder = ff.IsFolder();
		f.isFile = ff.IsFile();
		f.isArchive = ff.IsArchive();
		f.isCompressed = ff.IsCompressed();
		f.isHidden = ff.IsHidden();
		f.isSystem = ff.IsSystem();
		f.isTemporary = ff.IsTemporary();
	}
	return r;
}

// Makes only the last folder of the path, and fails when it already exists; error is written only
// on failure.
bool FileSystemInfo::CreateFolder(String path, String& error) const {
	if(CreateDirectoryW(ToWide(path).Begin(), nullptr))
		return true;
	error = GetSystemErrorText(GetLastError());
	return false;
}

bool FileSystemInfo::FolderExists(String path) const {
	if(path.IsEmpty())
		return true;
	if(HasWildcards(path))
		return false;
	OwnerArray<FileInfo> f = Find(path, 1, false);
	for(const FileInfo& e : f)
		if(e.isDirectory)
			return true;
	return false;
}

FileSystemInfo& DefaultFileSystemInfo() {
	static FileSystemInfo info; // made on first use, under the compiler's once-only guard
	return info;
}

} // namespace Qel
