// FileSystemInfo: the replaceable query object through which the file selector lists drives
// and folder entries, and its process-wide default instance.
#pragma once

namespace Qel {

class FileSystemInfo {
public:
	enum { STYLE_DRIVES = 1 }; // drive letters and roots such as "c:\"

	struct FileInfo {
		String fileName;         // for a drive its root, as "C:\"
		String secondName;
		String rootDescription;  // a drive's " volume name", or the text for an empty drive
		int64  length = INT64_MIN;
		Time   lastAccessTime;   // local times
		Time   lastWriteTime;
		Time   creationTime;
		bool   readOnly = false;
		bool   isDirectory = false;
		bool   isFolder = false; // a directory other than "." and ".."
		bool   isFile = false;
		bool   reservedFlag = false;
		bool   isArchive = false;
		bool   isCompressed = false;
		bool   isHidden = false;
		bool   isReadOnly = false;
		bool   isSystem = false;
		bool   isTemporary = false;
		byte   rootStyle = 1;    // a drive's GetDriveType kind; 1 for other entries
		int    reservedValue = 0;
	};

	virtual int  GetStyle() const;
	// The entries that match mask, at most maximumCount of them but at least the first;
	// an empty mask lists the drives, those without a medium only when unmounted is set.
	virtual OwnerArray<FileInfo> Find(String mask, int maximumCount = INT_MAX, bool unmounted = false) const;
	virtual bool CreateFolder(String path, String& error) const;
	virtual ~FileSystemInfo() {}

	bool FolderExists(String path) const;
};

FileSystemInfo& DefaultFileSystemInfo();

} // namespace Qel
