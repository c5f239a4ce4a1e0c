// Whole streams and files into and out of Strings, and copying between streams.
#pragma once

namespace Qel {

// The loads give the null-marker String when the source is missing or fails.
String LoadStream(Stream& in);
String LoadFile(const char *path);
bool   SaveStream(Stream& out, const String& data);
bool   SaveFile(const char *path, const String& data);

// Writes a new file beside target, under a name of its own, and puts it in the target's
// place only when Commit succeeds: a write that fails, is cancelled or is abandoned leaves
// the target as it was, and its own file is removed when the object goes.
class ReplacingFileOut : public FileOut {
public:
	explicit ReplacingFileOut(const char *target);
	~ReplacingFileOut();

	// Writes the data through to the disk, closes the file and moves it over the target;
	// false (and the file removed) when the stream has an error or a step fails.
	bool Commit();

private:
	String target;
	String temp;
	bool   pending; // the file beside exists and has not been put in place
};

// The number of bytes copied; -1 when dest fails or progress (done, total) asks to cancel.
int64  CopyStream(Stream& dest, Stream& src, int64 count);
int64  CopyStream(Stream& dest, Stream& src, int64 count, Function<bool (int64, int64)> progress,
                  int blockSize = 65536);

} // namespace Qel
