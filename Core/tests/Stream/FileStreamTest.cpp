// Tests of BlockStream (over a recording memory device) and FileStream (real files).
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

using namespace Qel;

namespace {

// A BlockStream over a std::string, recording every device transfer. It fails as a file
// does where told to: a write from failWriteAt on is short (code -1), a read from
// failReadAt on fails with a system error; and it transfers nothing in the error state.
class MemoryDevice : public BlockStream {
public:
	struct Call {
		char  op;
		int64 at;
		dword size;
		bool operator==(const Call& c) const { return op == c.op && at == c.at && size == c.size; }
		friend void PrintTo(const Call& c, std::ostream *os) { *os << c.op << " " << c.at << " " << c.size; }
	};
	std::string       data;
	std::vector<Call> calls;
	int64             failWriteAt = -1;
	int64             failReadAt = -1;

	void Open(dword mode) { OpenInit(mode, (int64)data.size()); }
	bool IsOpen() const override { return true; }

protected:
	dword Read(int64 at, void *p, dword size) override {
		calls.push_back({ 'R', at, size });
		if(IsError())
			return 0;
		if(failReadAt >= 0 && at + size > failReadAt) {
			::SetLastError(ERROR_READ_FAULT);
			SetLastError();
			return 0;
		}
		dword n = at < (int64)data.size() ? (dword)std::min<int64>(size, data.size() - at) : 0;
		memcpy(p, data.data() + at, n);
		return n;
	}
	void Write(int64 at, const void *p, dword size) override {
		calls.push_back({ 'W', at, size });
		if(IsError())
			return;
		if(failWriteAt >= 0 && at + size > failWriteAt) {
			SetError(-1);
			return;
		}
		if(at + size > data.size())
			data.resize(at + size);
		memcpy(data.data() + at, p, size);
	}
	void SetStreamSize(int64 size) override {
		calls.push_back({ 'S', size, 0 });
		data.resize(size);
	}
};

std::string Pattern(int n, int seed = 0) {
	std::string s(n, 0);
	for(int i = 0; i < n; i++)
		s[i] = char(i * 31 + seed + (i >> 8));
	return s;
}

int64 FileSize(const String& path) {
	WIN32_FILE_ATTRIBUTE_DATA a;
	if(!GetFileAttributesExA(path, GetFileExInfoStandard, &a))
		return -1;
	return (int64)a.nFileSizeHigh << 32 | a.nFileSizeLow;
}

std::string ReadAll(const String& path) {
	String s = LoadFile(path);
	return std::string(s.Begin(), s.GetLength());
}

} // namespace

TEST(BlockStream, ALargeWriteMovesTheMiddlePagesDirectly) {
	// From inside a page: the head completes the buffered page, the whole pages go
	// straight from the caller's memory, the tail stays in the buffer.
	MemoryDevice d;
	d.Open(FILEMODE_CREATE);
	std::string block = Pattern(10000);
	d.Put(block.data(), 100);
	d.Put(block.data() + 100, 9900);
	std::vector<MemoryDevice::Call> expect = { { 'W', 0, 4096 }, { 'W', 4096, 4096 } };
	EXPECT_EQ(d.calls, expect);
	d.Flush();
	expect.push_back({ 'W', 8192, 1808 });
	EXPECT_EQ(d.calls, expect);
	EXPECT_EQ(d.data, block);

	// From a page start the whole pages need no buffer at all.
	MemoryDevice a;
	a.Open(FILEMODE_CREATE);
	a.Put(block.data(), 10000);
	expect = { { 'W', 0, 8192 } };
	EXPECT_EQ(a.calls, expect);
	a.Flush();
	expect.push_back({ 'W', 8192, 1808 });
	EXPECT_EQ(a.calls, expect);
	EXPECT_EQ(a.data, block);
}

TEST(BlockStream, ReadingAcrossPagesReadsTheMiddleStraightIntoTheCaller) {
	MemoryDevice d;
	d.data = Pattern(3 * 4096);
	d.Open(FILEMODE_READ);
	d.Seek(100);
	std::string b(3 * 4096 - 200, 0);
	EXPECT_EQ(d.Get(b.data(), (int64)b.size()), (int64)b.size());
	EXPECT_EQ(b, d.data.substr(100, b.size()));
	std::vector<MemoryDevice::Call> expect = { { 'R', 0, 4096 }, { 'R', 4096, 4096 }, { 'R', 8192, 4096 } };
	EXPECT_EQ(d.calls, expect);
	EXPECT_EQ(d.GetPos(), 3 * 4096 - 100);
	EXPECT_EQ(d.Get(b.data(), 1000), 100);
}

TEST(BlockStream, SmallOperationsTouchOnePageAtATime) {
	MemoryDevice d;
	d.data = Pattern(10000);
	d.Open(FILEMODE_APPEND + 1); // read and write, positioned at 0
	for(int i = 0; i < 5000; i++)
		EXPECT_EQ(d.Get(), (byte)d.data[i]);
	std::vector<MemoryDevice::Call> expect = { { 'R', 0, 4096 }, { 'R', 4096, 4096 } };
	EXPECT_EQ(d.calls, expect);
	d.Put('x'); // changes the loaded page in the buffer only
	EXPECT_EQ(d.calls.size(), 2u);
	d.Seek(9000);
	EXPECT_EQ(d.Get(), (byte)d.data[9000]);
	expect.push_back({ 'W', 4096, 4096 });
	expect.push_back({ 'R', 8192, 1808 });
	EXPECT_EQ(d.calls, expect);
	EXPECT_EQ(d.data[5000], 'x');
}

TEST(BlockStream, BufferSizesArePowersOfTwo) {
	struct { dword asked; int page; } cases[] = {
		{ 5000, 4096 }, { 4096, 4096 }, { 1, 2 }, { 0, 2 }, { 3, 2 }, { 65537, 65536 }, { (1 << 20) + 5, 1 << 20 },
	};
	for(auto& c : cases) {
		MemoryDevice d;
		d.SetBufferSize(c.asked);
		EXPECT_EQ(d.GetBufferSize(), c.page) << c.asked;
	}
}

// Random reads, writes, seeks and resizes through small pages, against a plain model.
TEST(BlockStream, RandomAccessMatchesAModel) {
	for(dword pagesize : { 2u, 16u, 4096u }) {
		std::mt19937 rnd(pagesize);
		MemoryDevice d;
		d.data = Pattern(3000, 5);
		d.SetBufferSize(pagesize);
		d.Open(FILEMODE_APPEND + 1);
		std::string model = d.data;
		int64 at = 0;
		for(int i = 0; i < 4000; i++) {
			int op = rnd() % 12;
			if(op < 3) {
				int n = rnd() % 3 ? rnd() % 40 : rnd() % 9000;
				std::string block = Pattern(n, i);
				d.Put(block.data(), n);
				if(at + n > (int64)model.size())
					model.resize(at + n);
				model.replace(at, n, block);
				at += n;
			}
			else if(op < 5) {
				char c = char(rnd());
				d.Put(c);
				if(at >= (int64)model.size())
					model.resize(at + 1);
				model[at++] = c;
			}
			else if(op < 7) {
				int n = rnd() % 3 ? rnd() % 40 : rnd() % 9000;
				std::string b(n, 0);
				int got = (int)d.Get(b.data(), (int64)n);
				int expect = (int)std::clamp<int64>((int64)model.size() - at, 0, n);
				ASSERT_EQ(got, expect) << pagesize << " " << i;
				ASSERT_EQ(b.substr(0, got), model.substr(at, got)) << pagesize << " " << i;
				at += got;
			}
			else if(op < 9) {
				int c = d.Get();
				ASSERT_EQ(c, at < (int64)model.size() ? (byte)model[at] : -1) << pagesize << " " << i;
				if(c >= 0)
					at++;
			}
			else if(op < 11) {
				at = rnd() % (model.size() + 200);
				d.Seek(at);
				if(at > (int64)model.size())
					model.resize(at);
			}
			else {
				int64 n = rnd() % (model.size() + 100);
				d.SetSize(n);
				model.resize(n);
				at = std::min(at, n);
			}
			ASSERT_FALSE(d.IsError()) << pagesize << " " << i;
			ASSERT_EQ(d.GetPos(), at) << pagesize << " " << i;
			ASSERT_EQ(d.GetSize(), (int64)model.size()) << pagesize << " " << i;
		}
		d.Flush();
		EXPECT_EQ(d.data, model) << pagesize;
	}
}

TEST(BlockStream, TheFirstErrorCodeStaysAndTheDamagedPageIsNotWrittenBack) {
	MemoryDevice d;
	d.data = Pattern(3 * 4096);
	d.Open(FILEMODE_CREATE + 1);
	d.Put("abc", 3); // page 0 changed
	d.failWriteAt = 0;
	::SetLastError(0);
	d.Seek(8192);
	EXPECT_EQ(d.Get(), -1) << "writing page 0 back failed";
	EXPECT_TRUE(d.IsError());
	EXPECT_EQ(d.GetError(), -1) << "the short write's code, not that of the load after it";
	d.calls.clear();
	d.failWriteAt = -1;
	d.Put('x');
	d.Seek(0);
	EXPECT_EQ(d.Get(), -1);
	char h[10];
	EXPECT_EQ(d.Get(h, 10), 0);
	EXPECT_EQ(d.GetSize(), 0);
	d.Flush();
	EXPECT_TRUE(d.calls.empty()) << "nothing reaches the device in the error state";
	EXPECT_EQ(d.data, Pattern(3 * 4096));

	// A failed load keeps its system code; the write that comes next does not replace it.
	MemoryDevice r;
	r.data = Pattern(3 * 4096);
	r.Open(FILEMODE_CREATE + 1);
	r.failReadAt = 4096;
	r.Seek(5000);
	EXPECT_EQ(r.Get(), -1);
	EXPECT_EQ(r.GetError(), ERROR_READ_FAULT);
	r.Put('y');
	r.Seek(0);
	r.Put('z');
	EXPECT_EQ(r.GetError(), ERROR_READ_FAULT);
	r.Flush();
	EXPECT_EQ(r.data, Pattern(3 * 4096)) << "the page that did not load is never written";
}

TEST(FileStream, AClosedStreamReadsNothing) {
	QelTest::TempFolder dir;
	String path = dir("closed.bin");
	ASSERT_TRUE(SaveFile(path, String(Pattern(100).c_str(), 100)));
	char h[8];
	struct { const char *what; void (*end)(FileIn& in, const String& dir); } cases[] = {
		{"Close", [](FileIn& in, const String&) { in.Close(); }},
		{"failed Open", [](FileIn& in, const String& dir) { EXPECT_FALSE(in.Open(AppendFileName(dir, "missing"))); }},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.what);
		FileIn in(path);
		ASSERT_EQ(in.Get(), (byte)Pattern(100)[0]); // page 0 is in the buffer
		c.end(in, dir.GetPath());
		EXPECT_FALSE(in.IsOpen());
		EXPECT_EQ(in.Get(), -1);
		EXPECT_EQ(in.Peek(), -1);
		EXPECT_EQ(in.Get32(), -1);
		EXPECT_EQ(in.Get(h, 8), 0);
		EXPECT_TRUE(in.GetLine().IsNullMarker());
	}
}

TEST(FileStream, AShortPageReadStopsTheStream) {
	QelTest::TempFolder dir;
	String path = dir("cut.bin");
	std::string data = Pattern(3 * 4096);
	ASSERT_TRUE(SaveFile(path, String(data.c_str(), (int)data.size())));
	FileIn f(path);
	ASSERT_TRUE(f.IsOpen());
	EXPECT_EQ(f.Get(), (byte)data[0]);
	{ // another writer cuts the file to one page behind the stream's back
		FileStream cut(path, FILEMODE_APPEND + 1);
		cut.SetSize(4096);
	}
	f.Seek(8200);
	EXPECT_EQ(f.Get(), -1);
	EXPECT_TRUE(f.IsError());
	// The error state: nothing reads, seeks or sizes until the stream opens again.
	int code = f.GetError();
	f.Seek(0);
	EXPECT_EQ(f.GetPos(), 8200);
	EXPECT_EQ(f.Get(), -1);
	char h[16];
	EXPECT_EQ(f.Get(h, 16), 0);
	EXPECT_EQ(f.GetSize(), 0);
	EXPECT_EQ(f.GetError(), code);
	EXPECT_EQ(f.Get32(), -1); // a load error besides
	EXPECT_TRUE(f.Open(path));
	EXPECT_FALSE(f.IsError());
	EXPECT_EQ(f.GetSize(), 4096);
	EXPECT_EQ(f.Get(), (byte)data[0]);
}

// Wine shows the host's root as Z:, so its /dev/full is a file whose writes find the disk full.
TEST(FileStream, AWriteToAFullDiskKeepsTheSystemCode) {
	FileOut out("Z:\\dev\\full");
	if(!out.IsOpen())
		GTEST_SKIP() << "no full device on this system";
	std::string block = Pattern(10000);
	out.Put(block.data(), 10000);
	EXPECT_TRUE(out.IsError());
	int code = out.GetError();
	EXPECT_TRUE(code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) << code;
	out.Put(block.data(), 100);
	out.Close();
	EXPECT_EQ(out.GetError(), code);
}

TEST(FileStream, OpenModesStylesAndPositions) {
	QelTest::TempFolder dir;
	String path = dir("modes.txt");
	ASSERT_TRUE(SaveFile(path, "0123456789"));

	FileOut out(path); // truncates
	ASSERT_TRUE(out.IsOpen());
	EXPECT_EQ(out.GetStyle(), STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	EXPECT_TRUE(out.IsStoring());
	EXPECT_EQ(out.GetSize(), 0);
	out.Put("abc", 3);
	out.Close();
	EXPECT_FALSE(out.IsOpen());
	EXPECT_EQ(ReadAll(path), "abc");

	FileAppend app(path);
	EXPECT_EQ(app.GetPos(), 3);
	app.Put("de", 2);
	app.Close();
	EXPECT_EQ(ReadAll(path), "abcde");

	FileIn in(path);
	EXPECT_EQ(in.GetStyle(), STREAM_LOADING | STREAM_READ | STREAM_SEEK);
	EXPECT_TRUE(in.IsLoading());
	EXPECT_EQ(in.GetSize(), 5);
	in.Seek(100);
	EXPECT_EQ(in.GetPos(), 5); // a read-only file does not grow
	in.Seek(1);
	EXPECT_EQ(in.Get(), 'b');

	FileStream rw(path, FILEMODE_APPEND + 1);
	EXPECT_EQ(rw.GetPos(), 0);
	EXPECT_EQ(rw.Get(), 'a');
}

TEST(FileStream, MissingFilesAndFoldersFailWithTheSystemCode) {
	QelTest::TempFolder dir;
	FileIn in(dir("missing.txt"));
	EXPECT_FALSE(in.IsOpen());
	EXPECT_TRUE(in.IsError());
	EXPECT_EQ(in.GetError(), ERROR_FILE_NOT_FOUND);
	EXPECT_EQ(in.Get(), -1);
	FileOut out(dir("no\\folder.txt"));
	EXPECT_FALSE(out.IsOpen());
	EXPECT_EQ(out.GetError(), ERROR_PATH_NOT_FOUND);
	out.Put("x", 1);
	EXPECT_TRUE(out.IsError());

	FileOut closed;
	closed.Put('x'); // a write into a closed stream must not pass for success
	EXPECT_EQ(closed.GetError(), -1);
}

TEST(FileStream, SharingFollowsTheModeFlags) {
	QelTest::TempFolder dir;
	String path = dir("shared.txt");
	ASSERT_TRUE(SaveFile(path, "data"));
	struct { dword first; dword second; bool opens; } cases[] = {
		{ FILEMODE_READ, FILEMODE_READ,                          true },
		{ FILEMODE_READ, FILEMODE_APPEND + 1,                    true },
		{ FILEMODE_CREATE | FILEMODE_NOWRITESHARE, FILEMODE_READ, true },
		{ FILEMODE_CREATE | FILEMODE_NOWRITESHARE, FILEMODE_APPEND | FILEMODE_NOWRITESHARE, false },
		{ FILEMODE_READ | FILEMODE_NOREADSHARE, FILEMODE_READ,   false },
		{ FILEMODE_APPEND + 1, FILEMODE_READ | FILEMODE_NOWRITESHARE, false }, // the first writes
	};
	for(auto& c : cases) {
		FileStream a(path, c.first);
		ASSERT_TRUE(a.IsOpen());
		FileStream b(path, c.second);
		EXPECT_EQ(b.IsOpen(), c.opens) << c.first << " " << c.second;
		if(!c.opens) {
			EXPECT_EQ(b.GetError(), ERROR_SHARING_VIOLATION);
		}
	}
	{
		FileIn a(path);
		EXPECT_FALSE(DeleteFileA(path)); // no delete sharing
	}
	FileStream a(path, FILEMODE_READ | FILEMODE_DELETESHARE);
	EXPECT_TRUE(DeleteFileA(path));
}

TEST(FileStream, AWriteOfTenThousandBytesLandsExactly) {
	QelTest::TempFolder dir;
	String path = dir("big.bin");
	std::string block = Pattern(10000);
	FileOut out(path);
	out.Put(block.data(), 10000);
	EXPECT_EQ(FileSize(path), 8192); // the last 1,808 bytes wait in the page
	out.Close();
	EXPECT_FALSE(out.IsError());
	EXPECT_EQ(ReadAll(path), block);
}

TEST(FileStream, SeekGrowsAWritableFileAndSetSizeCuts) {
	QelTest::TempFolder dir;
	String path = dir("grow.bin");
	FileOut out(path);
	out.Put("ab", 2);
	out.Seek(5000);
	EXPECT_EQ(FileSize(path), 5000);
	out.Put('z');
	out.Close();
	std::string expect = "ab" + std::string(4998, '\0') + "z";
	EXPECT_EQ(ReadAll(path), expect);

	FileStream rw(path, FILEMODE_APPEND + 1);
	rw.Seek(4000);
	rw.SetSize(0);
	EXPECT_EQ(rw.GetPos(), 0);
	EXPECT_EQ(rw.GetSize(), 0);
	EXPECT_EQ(FileSize(path), 0);
	rw.Put("new", 3);
	rw.Close();
	EXPECT_EQ(ReadAll(path), "new");
}

TEST(FileStream, ReadingAcrossThreePages) {
	QelTest::TempFolder dir;
	String path = dir("pages.bin");
	std::string data = Pattern(3 * 4096 + 77);
	ASSERT_TRUE(SaveFile(path, String(data.data(), (int)data.size())));
	for(dword page : { 4096u, 512u, 2u }) {
		FileIn in(path);
		in.SetBufferSize(page);
		in.Seek(10);
		std::string b(3 * 4096, 0);
		EXPECT_EQ(in.Get(b.data(), (int64)b.size()), (int64)b.size());
		EXPECT_EQ(b, data.substr(10, b.size())) << page;
		EXPECT_EQ(in.Get(), (byte)data[10 + 3 * 4096]);
	}
}

TEST(FileStream, ChangingTheBufferSizeKeepsThePositionAndTheData) {
	QelTest::TempFolder dir;
	String path = dir("resize.bin");
	FileOut out(path);
	out.Put("abcdef", 6);
	out.SetBufferSize(2);
	EXPECT_EQ(out.GetPos(), 6);
	out.Put("gh", 2);
	out.SetBufferSize(100000);
	out.Put('i');
	out.Close();
	EXPECT_EQ(ReadAll(path), "abcdefghi");
}

TEST(FileStream, TimesAndRoundTrips) {
	QelTest::TempFolder dir;
	String path = dir("time.bin");
	FileOut out(path);
	out.Put("x", 1);
	FILETIME t;
	t.dwHighDateTime = 0x01D00000;
	t.dwLowDateTime = 0x12345678;
	out.SetTime(t);
	EXPECT_FALSE(out.IsError());
	auto seconds = [](const FILETIME& t) { return ((int64)t.dwHighDateTime << 32 | t.dwLowDateTime) / 10000000; };
	EXPECT_EQ(seconds(out.GetTime()), seconds(t));
	out.Close();
	FileIn in(path);
	EXPECT_EQ(seconds(in.GetTime()), seconds(t));
}

// A sparse file past 4 GB: positions and sizes must keep all 64 bits.
TEST(FileStream, PositionsPastFourGigabytes) {
	QelTest::TempFolder dir;
	String path = dir("sparse.bin");
	const int64 beyond = 5LL << 30;
	{
		FileOut out(path);
		out.Seek(beyond);
		out.Put("end", 3);
		out.Close();
		ASSERT_FALSE(out.IsError()) << out.GetErrorText().Begin();
	}
	EXPECT_EQ(FileSize(path), beyond + 3);
	FileIn in(path);
	EXPECT_EQ(in.GetSize(), beyond + 3);
	in.Seek(beyond + 1);
	EXPECT_EQ(in.GetPos(), beyond + 1);
	EXPECT_EQ(in.Get(), 'n');
	in.Seek(beyond - 2);
	char b[5];
	EXPECT_EQ(in.Get(b, 5), 5);
	EXPECT_EQ(std::string(b, 5), std::string("\0\0end", 5));
	in.Seek(4096);
	EXPECT_EQ(in.Get(), 0);
}
