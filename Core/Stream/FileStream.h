// FileStream over a Win32 file handle, and its openers FileIn, FileOut and FileAppend.
#pragma once

struct _FILETIME;

namespace Qel {

// The low bits select the mode; the flags narrow or widen the sharing.
enum {
	FILEMODE_READ         = 0,
	FILEMODE_CREATE       = 1, // an existing file is truncated
	FILEMODE_APPEND       = 2,
	FILEMODE_NOWRITESHARE = 0x10,
	FILEMODE_DELETESHARE  = 0x20,
	FILEMODE_NOREADSHARE  = 0x40,
};

class FileStream : public BlockStream {
public:
	FileStream() {}
	FileStream(const char *path, dword mode) { Open(path, mode); }
	~FileStream();

	bool   Open(const char *path, dword mode);
	::_FILETIME GetTime() const;            // last write
	void   SetTime(const ::_FILETIME& t);

	void   Close() override;
	bool   IsOpen() const override           { return handle != (void *)-1; }

protected:
	dword  Read(int64 at, void *data, dword size) override;
	void   Write(int64 at, const void *data, dword size) override;
	void   SetStreamSize(int64 size) override;

	void  *handle = (void *)-1;

private:
	bool   MoveFilePointer(int64 at);

	int64  filepos = -1; // where the system's file pointer is; -1 when not known
};

class FileIn : public FileStream {
public:
	FileIn() {}
	FileIn(const char *path)                 { Open(path); }
	bool   Open(const char *path)            { return FileStream::Open(path, FILEMODE_READ); }
};

class FileOut : public FileStream {
public:
	FileOut() {}
	FileOut(const char *path)                { Open(path); }
	bool   Open(const char *path)            { return FileStream::Open(path, FILEMODE_CREATE | FILEMODE_NOWRITESHARE); }
};

class FileAppend : public FileStream {
public:
	FileAppend() {}
	FileAppend(const char *path)             { Open(path); }
	bool   Open(const char *path)            { return FileStream::Open(path, FILEMODE_APPEND | FILEMODE_NOWRITESHARE); }
};

} // namespace Qel
