// FileStream: opening modes and sharing, and the device operations over a Win32 handle.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Closing here lets the buffered bytes go out while Write can still be reached; after this
// destructor it no longer can.
FileStream::~FileStream() {
	Close();
}

bool FileStream::Open(const char *path, dword mode) {
	Close();
	// Without the sharing flags m can be compared with the plain modes: FileOut passes 0x11, which
	// leaves 1, FILEMODE_CREATE.
	dword m = mode & ~dword(FILEMODE_NOWRITESHARE | FILEMODE_DELETESHARE | FILEMODE_NOREADSHARE);
	dword share = FILE_SHARE_READ | FILE_SHARE_WRITE;
	if(mode & FILEMODE_NOWRITESHARE)
		share &= ~FILE_SHARE_WRITE;
	if(mode & FILEMODE_NOREADSHARE)
		share &= ~FILE_SHARE_READ;
	if(mode & FILEMODE_DELETESHARE)
		share |= FILE_SHARE_DELETE;
	WString w = ToWide(path);
	HANDLE h = CreateFileW(w.Begin(), m == FILEMODE_READ ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
	                       share, NULL,
	                       m == FILEMODE_READ ? OPEN_EXISTING : m == FILEMODE_CREATE ? CREATE_ALWAYS : OPEN_ALWAYS,
	                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
	if(h == INVALID_HANDLE_VALUE) {
		SetLastError();
		return false;
	}
	handle = h;
	// A new handle's file pointer stands at 0, so a first transfer there needs no
	// SetFilePointerEx.
	filepos = 0;
	LARGE_INTEGER size;
	if(!GetFileSizeEx(h, &size))
		size.QuadPart = 0;
	OpenInit(m, size.QuadPart);
	return true;
}

void FileStream::Close() {
	if(!IsOpen())
		return;
	Flush();
	if(!CloseHandle(handle))
		SetLastError();
	handle = INVALID_HANDLE_VALUE;
	// The page stays allocated for the next Open, but the window no longer shows it.
	cursor = readLimit = writeLimit = buffer;
}

// Sequential transfers find the file pointer where they need it and skip the call.
bool FileStream::MoveFilePointer(int64 at) {
	if(at == filepos)
		return true;
	LARGE_INTEGER d;
	d.QuadPart = at;
	if(!SetFilePointerEx(handle, d, NULL, FILE_BEGIN)) {
		SetLastError();
		// After a failure the pointer's place is unknown; -1 matches no valid position, so the
		// next transfer sets it anew.
		filepos = -1;
		return false;
	}
	filepos = at;
	return true;
}

dword FileStream::Read(int64 at, void *data, dword size) {
	MoveFilePointer(at);
	// This also catches an error left by an earlier operation: until it is cleared, nothing more
	// is read.
	if(IsError())
		return 0;
	DWORD n = 0;
	if(!ReadFile(handle, data, size, &n, NULL)) {
		SetLastError();
		filepos = -1;
		return 0;
	}
	filepos += n;
	return n;
}

void FileStream::Write(int64 at, const void *data, dword size) {
	MoveFilePointer(at);
	if(IsError())
		return;
	DWORD n = 0;
	if(!WriteFile(handle, data, size, &n, NULL)) {
		SetLastError();
		filepos = -1;
		return;
	}
	filepos += n;
	// WriteFile can succeed with fewer bytes than asked, which counts as an error here.
	if(n != size)
		SetError(-1);
}

void FileStream::SetStreamSize(int64 size) {
	// SetEndOfFile cuts or extends the file at its file pointer, so the pointer has to move first.
	if(MoveFilePointer(size) && !SetEndOfFile(handle)) {
		SetLastError();
		filepos = -1;
	}
}

FILETIME FileStream::GetTime() const {
	FILETIME t = {};
	GetFileTime(handle, NULL, NULL, &t);
	return t;
}

void FileStream::SetTime(const FILETIME& t) {
	// Bytes written after SetFileTime could change the last write time again, so they go out
	// before it.
	Flush();
	if(!SetFileTime(handle, NULL, NULL, &t))
		SetLastError();
}

} // namespace Qel
