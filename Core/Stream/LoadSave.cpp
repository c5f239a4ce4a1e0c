// LoadStream, LoadFile, SaveStream, SaveFile, CopyStream and Stream::CopyFrom.
#include <Core/Core.h>

#include <algorithm>
#include <atomic>
#include <stdio.h>

#include <windows.h>

namespace Qel {

namespace {
// A heap block released on every way out, a throwing callback included.
struct sCopyBlock {
	byte *ptr;
	explicit sCopyBlock(size_t n) : ptr((byte *)MemAllocate(n)) {}
	~sCopyBlock() { MemRelease(ptr); }
	sCopyBlock(const sCopyBlock&) = delete;
	sCopyBlock& operator=(const sCopyBlock&) = delete;
};
}

String LoadStream(Stream& in) {
	if(!in.IsOpen())
		return String::GetNullMarker();
	in.ClearError();
	int64 n = in.GetSize() - in.GetPos();
	if(n < 0 || n > 2147483646)
		return String::GetNullMarker();
	StringBuffer b;
	b.SetLength((int)n);
	int got = (int)in.Get(b.Begin(), n);
	if(in.IsError())
		return String::GetNullMarker();
	b.SetLength(got); // a stream that delivers less gives only what it delivered
	return String(b);
}

String LoadFile(const char *path) {
	DWORD a = GetFileAttributesW(ToWide(path).Begin());
	if(a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))
		return String::GetNullMarker();
	FileIn in;
	if(!in.Open(path))
		return String::GetNullMarker();
	return LoadStream(in);
}

bool SaveStream(Stream& out, const String& data) {
	if(!out.IsOpen() || out.IsError())
		return false;
	out.Put(data);
	out.Close();
	return !out.IsError();
}

bool SaveFile(const char *path, const String& data) {
	FileOut out;
	if(!out.Open(path) || out.IsError())
		return false;
	out.Put(data);
	out.Close();
	return !out.IsError();
}

int64 CopyStream(Stream& dest, Stream& src, int64 count) {
	return CopyStream(dest, src, count, Function<bool (int64, int64)>(), 65536);
}

int64 CopyStream(Stream& dest, Stream& src, int64 count, Function<bool (int64, int64)> progress,
                 int blockSize) {
	if(count <= 0)
		return 0;
	blockSize = std::max(blockSize, 1);
	int bs = (int)std::min<int64>(count, blockSize);
	sCopyBlock block(bs);
	int64 done = 0;
	while(done < count) {
		int n = (int)std::min<int64>(count - done, bs);
		int got = (int)src.Get(block.ptr, (int64)n);
		if(got <= 0)
			return done;
		dest.Put(block.ptr, got);
		if(dest.IsError())
			return -1;
		done += got;
		if(progress && progress(done, count))
			return -1;
	}
	return done;
}

// The process and a count make the name unique: two writers of one target never share it.
static String sNameBeside(const char *target) {
	static std::atomic<dword> serial;
	char h[32];
	snprintf(h, sizeof(h), ".%lx-%lx.tmp", (unsigned long)GetCurrentProcessId(), (unsigned long)++serial);
	return String(target) + h;
}

ReplacingFileOut::ReplacingFileOut(const char *target)
:	target(target), temp(sNameBeside(target)) {
	pending = Open(temp);
}

ReplacingFileOut::~ReplacingFileOut() {
	if(!pending)
		return;
	Close();
	RemoveFile(temp);
}

// The data reach the disk before the rename: after a crash the target is the old file or
// the whole new one, never an empty one.
bool ReplacingFileOut::Commit() {
	if(!pending)
		return false;
	pending = false;
	if(IsOpen()) {
		Flush();
		if(!IsError() && !FlushFileBuffers(handle))
			SetLastError();
	}
	Close();
	if(!IsError() && MoveFileReplacing(temp, target))
		return true;
	RemoveFile(temp);
	return false;
}

void Stream::CopyFrom(Stream& src, int64 count, dword bufferSize) {
	if(count <= 0)
		return;
	int bs = (int)std::min<int64>(count, std::max<dword>(std::min<dword>(bufferSize, INT_MAX), 1));
	sCopyBlock block(bs);
	while(count > 0) {
		int got = (int)src.Get(block.ptr, std::min<int64>(count, bs));
		if(got <= 0)
			break;
		Put(block.ptr, got);
		count -= got;
	}
}

} // namespace Qel
