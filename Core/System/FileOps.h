// Operations on single files and folders: existence and length, copy, move, delete, create,
// file times, creating a folder chain, and deleting or copying a folder tree.
#pragma once

struct _FILETIME;

namespace Qel {

bool   DirectoryExists(const char *path);
int64  GetFileLength(const char *path); // -1 when there is no such entry

// The Win32 results; the reason of a failure is left in the thread's last error.
bool   CopyFileTo(const char *source, const char *target); // an existing target is overwritten
bool   MoveFileTo(const char *source, const char *target);
bool   MoveFileReplacing(const char *source, const char *target); // target replaced in one step
bool   RemoveFile(const char *path);
bool   RemoveFolder(const char *path); // only an empty one
bool   CreateFolder(const char *path);

int         CompareFileTimes(const ::_FILETIME& a, const ::_FILETIME& b); // -1, 0 or 1
::_FILETIME GetFileWriteTime(const char *path);  // UTC; zero when the file cannot be read
Time        GetFileTimeAsTime(const char *path); // local time; Null on failure
bool        SetFileWriteTime(const char *path, const ::_FILETIME& t);
bool        SetFileWriteTime(const char *path, const Time& t); // t in local time
::_FILETIME TimeToFileTime(const Time& t);                    // t in local time

// Creates every missing folder of the path, from the one nearest the root.
bool   RealizeFolder(const char *path);
bool   RealizeFileFolder(const char *filePath);
// Deletes the folder with all it holds. A junction or symbolic link inside is removed as a
// link: what it points to is never entered.
bool   DeleteFolderDeep(const char *path);
// Copies the files and folders of source into destination, created as needed; folders whose
// names begin with '.' and linked folders are left out. Failures are not reported.
void   CopyFolder(const char *destination, const char *source);

} // namespace Qel
