// Tests of the file operations on real files: copy, move, delete, create, file times,
// RealizeFolder, and DeleteFolderDeep and CopyFolder, also over directory links.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

using namespace Qel;
using QelTest::Touch;

namespace {

// Looks at the attributes of the path itself, so a junction or symbolic link answers for itself
// and not for its target. The test against INVALID_FILE_ATTRIBUTES has to stay: that value has
// every bit set, so a missing path would otherwise pass as a link.
bool IsDirectoryLink(const String& path) {
	DWORD a = GetFileAttributesW(ToWide(path).Begin());
	return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Wine's own functions, present only under Wine.
typedef char *(CDECL *WineUnixFileName)(const wchar_t *);

// Null on real Windows, which callers take as "no Unix fallback". A path returned by the function
// found here is allocated on the process heap, so each caller frees it with HeapFree.
WineUnixFileName GetWineUnixFileName() {
	if(!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
		return nullptr;
	return (WineUnixFileName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
}

// A 32-bit Wine process is a Linux process: this calls the Linux kernel directly.
int LinuxSystemCall(int number, const char *a, const char *b) {
	int r;
	// The i386 convention: call number in eax, arguments in ebx and ecx, result back in eax,
	// negative on error. The "memory" clobber makes the compiler write the path strings out before
	// the kernel reads them.
	__asm__ volatile("int $0x80" : "=a"(r) : "a"(number), "b"(a), "c"(b) : "memory");
	return r;
}

// These are the numbers of the 32-bit x86 table, matching int 0x80; the 64-bit table numbers the
// same calls differently.
enum { LINUX_UNLINK = 10, LINUX_SYMLINK = 83 };

// The layout FSCTL_SET_REPARSE_POINT expects for a junction. Offsets and lengths are in bytes, and
// offsets count from the start of path. A target of n characters needs 2n + 6 characters there
// (both names, a four-character prefix, two terminators), so a target of 260 takes 526 of the 528.
struct MountPointReparseBuffer {
	DWORD tag;
	WORD  dataLength;
	WORD  reserved;
	WORD  substituteOffset, substituteLength, printOffset, printLength;
	WCHAR path[2 * MAX_PATH + 8];
};

// Makes link a directory link to target. Windows makes a junction (FSCTL_SET_REPARSE_POINT),
// or a symbolic link where the privilege allows. Wine 8 makes neither (the first fails and
// CreateSymbolicLinkW reports success without making anything), but lists a Unix symbolic
// link as a directory with the reparse-point attribute, so there the link is a Unix one.
bool MakeDirectoryLink(const String& link, const String& target) {
	WString wlink = ToWide(link), wtarget = ToWide(target);
	// A junction is set on an existing empty directory, so the directory comes first.
	if(CreateDirectoryW(wlink.Begin(), nullptr)) {
		// Backup semantics are required to open a directory at all; the reparse-point flag opens
		// the directory itself and not whatever it may lead to.
		HANDLE h = CreateFileW(wlink.Begin(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
		                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
		if(h != INVALID_HANDLE_VALUE) {
			MountPointReparseBuffer b = {};
			// The system follows the substitute name, which must be in the NT form with this
			// prefix; the print name is only for display.
			WString substitute = WString(L"\\??\\") + wtarget;
			// Byte counts without terminators. For the target C:\v (4 characters) the substitute
			// has 8, so sn = 16 and pn = 8, the print name starts at 18, dataLength is 8 + 16 + 2
			// + 8 + 2 = 36, and 44 bytes are sent.
			int sn = 2 * substitute.GetLength(), pn = 2 * wtarget.GetLength();
			b.tag = IO_REPARSE_TAG_MOUNT_POINT;
			b.substituteLength = (WORD)sn;
			b.printOffset = (WORD)(sn + 2);
			b.printLength = (WORD)pn;
			// Both terminators come from the zero-initialised buffer: the copies leave two zero
			// bytes after each name.
			memcpy(b.path, substitute.Begin(), sn);
			memcpy((char *)b.path + sn + 2, wtarget.Begin(), pn);
			// Counts what follows the 8-byte header: the four WORD fields and both names with
			// their terminators. The call below adds the header back.
			b.dataLength = (WORD)(8 + sn + 2 + pn + 2);
			DWORD done;
			DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, &b, b.dataLength + 8, nullptr, 0, &done, nullptr);
			CloseHandle(h);
		}
		if(IsDirectoryLink(link))
			return true;
		// An ordinary directory is left when the junction was not set. It has to go, or its name
		// would block the two attempts below.
		RemoveDirectoryW(wlink.Begin());
	}
	if(CreateSymbolicLinkW(wlink.Begin(), wtarget.Begin(), SYMBOLIC_LINK_FLAG_DIRECTORY) && IsDirectoryLink(link))
		return true;
	WineUnixFileName unix = GetWineUnixFileName();
	if(!unix)
		return false;
	char *ulink = unix(wlink.Begin()), *utarget = unix(wtarget.Begin());
	// The call takes the target first and the link second. Its result is not needed, since the
	// attribute check at the end decides.
	if(ulink && utarget)
		LinuxSystemCall(LINUX_SYMLINK, utarget, ulink);
	HeapFree(GetProcessHeap(), 0, ulink);
	HeapFree(GetProcessHeap(), 0, utarget);
	return IsDirectoryLink(link);
}

// Wine 8 cannot remove a Unix link through Win32 either.
void RemoveDirectoryLink(const String& link) {
	// A path that is not a link is left alone, so a real folder is never removed here.
	// RemoveDirectoryW takes away the link and not its target; the Unix way is tried only after it
	// fails.
	if(!IsDirectoryLink(link) || RemoveDirectoryW(ToWide(link).Begin()))
		return;
	if(WineUnixFileName unix = GetWineUnixFileName()) {
		char *ulink = unix(ToWide(link).Begin());
		if(ulink)
			LinuxSystemCall(LINUX_UNLINK, ulink, nullptr);
		HeapFree(GetProcessHeap(), 0, ulink);
	}
}

// False for a Unix link under Wine, which has no reparse attribute, so this also tells which kind
// of link MakeFileLink made.
bool IsFileReparsePoint(const String& path) {
	DWORD a = GetFileAttributesW(ToWide(path).Begin());
	return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Makes link a file link (a symbolic link) to target. Where the system lets a program make
// one it shows as a reparse point; Wine 8 makes none, so there the link is a Unix one, which
// looks like a plain file (attributes 0x20) to Win32 programs.
bool MakeFileLink(const String& link, const String& target) {
	WString wlink = ToWide(link), wtarget = ToWide(target);
	const DWORD unprivileged = 2; // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
	// The unprivileged flag works where developer mode is on. Systems that don't know the flag
	// reject the call, hence the second try without it, which needs the privilege.
	if(!CreateSymbolicLinkW(wlink.Begin(), wtarget.Begin(), unprivileged))
		CreateSymbolicLinkW(wlink.Begin(), wtarget.Begin(), 0);
	if(IsFileReparsePoint(link))
		return true;
	WineUnixFileName unix = GetWineUnixFileName();
	if(!unix)
		return false;
	char *ulink = unix(wlink.Begin()), *utarget = unix(wtarget.Begin());
	if(ulink && utarget)
		LinuxSystemCall(LINUX_SYMLINK, utarget, ulink);
	HeapFree(GetProcessHeap(), 0, ulink);
	HeapFree(GetProcessHeap(), 0, utarget);
	// A Unix link can't be told by its attributes, so it is proved by reading through it. That
	// needs a target with content, as the callers' "keep" and "P" files have.
	return LoadFile(link) == LoadFile(target);
}

// Removes a file link. Through Win32, Wine 8 deletes (or moves) a Unix link's target instead.
void RemoveFileLink(const String& link) {
	if(IsFileReparsePoint(link)) {
		RemoveFile(link);
		return;
	}
	// Unlink removes whatever file has this name, so under Wine the caller must pass only a path
	// that MakeFileLink made. A name already gone just makes the call fail.
	if(WineUnixFileName unix = GetWineUnixFileName()) {
		char *ulink = unix(ToWide(link).Begin());
		if(ulink)
			LinuxSystemCall(LINUX_UNLINK, ulink, nullptr);
		HeapFree(GetProcessHeap(), 0, ulink);
	}
}

// The links a test made, removed when it ends however it ends (before its temporary folder).
struct DirectoryLinks {
	Vector<String> links;
	bool Make(const String& link, const String& target) {
		// Recorded before the attempt, so a link is cleaned up even if the test stops right after.
		// A failed attempt does no harm in the list, because RemoveDirectoryLink skips what is not
		// a link.
		links.Add(link);
		return MakeDirectoryLink(link, target);
	}
	void RemoveAll() {
		for(const String& link : links)
			RemoveDirectoryLink(link);
		// Lets a test call RemoveAll early; the destructor then finds nothing left to do.
		links.Clear();
	}
	~DirectoryLinks() { RemoveAll(); }
};

// A folder outside the tree under test that links must not lead into.
struct Victim {
	String folder;
	explicit Victim(const String& path) : folder(path) {
		CreateFolder(folder);
		Touch(AppendFileName(folder, "keep.txt"), "keep");
		CreateFolder(AppendFileName(folder, "inner"));
		Touch(AppendFileName(folder, "inner\\deep.txt"), "deep");
	}
	// Compares contents, not mere existence, so a truncated or overwritten file counts as damage
	// too. Added files go unnoticed.
	bool IsWhole() const {
		return LoadFile(AppendFileName(folder, "keep.txt")) == "keep" &&
		       LoadFile(AppendFileName(folder, "inner\\deep.txt")) == "deep";
	}
};

} // namespace

TEST(FileOps, SingleFilesAndFolders) {
	QelTest::TempFolder temp;
	Touch(temp("a"), "alpha");
	Touch(temp("b"), "b");
	EXPECT_EQ(GetFileLength(temp("a")), 5);
	// -1 keeps a missing file apart from an empty one, whose length is 0.
	EXPECT_EQ(GetFileLength(temp("missing")), -1);

	EXPECT_TRUE(CopyFileTo(temp("a"), temp("b")));
	EXPECT_EQ(LoadFile(temp("b")), "alpha") << "an existing target is overwritten";
	EXPECT_FALSE(CopyFileTo(temp("missing"), temp("c")));
	EXPECT_TRUE(MoveFileTo(temp("b"), temp("c")));
	EXPECT_FALSE(FileExists(temp("b")));
	EXPECT_EQ(LoadFile(temp("c")), "alpha");
	EXPECT_FALSE(MoveFileTo(temp("c"), temp("a"))) << "MoveFileW does not replace";
	// Succeeds only if the refused move above left its source in place; the repeat then shows that
	// removing a missing file fails.
	EXPECT_TRUE(RemoveFile(temp("c")));
	EXPECT_FALSE(RemoveFile(temp("c")));

	EXPECT_TRUE(CreateFolder(temp("d")));
	EXPECT_FALSE(CreateFolder(temp("d")));
	EXPECT_TRUE(DirectoryExists(temp("d")));
	EXPECT_TRUE(DirectoryExists(temp("d\\")));
	EXPECT_FALSE(DirectoryExists(temp("a")));
	EXPECT_FALSE(DirectoryExists(temp("missing")));
	Touch(temp("d\\f"));
	EXPECT_FALSE(RemoveFolder(temp("d"))) << "only an empty folder";
	EXPECT_TRUE(RemoveFile(temp("d\\f")));
	EXPECT_TRUE(RemoveFolder(temp("d")));
	EXPECT_FALSE(DirectoryExists(temp("d")));

	const char *unicode = "\xE2\x82\xAC \xC3\xA9";
	EXPECT_TRUE(CreateFolder(temp(unicode)));
	EXPECT_TRUE(DirectoryExists(temp(unicode)));
	// A four-byte UTF-8 sequence becomes a surrogate pair in UTF-16, which a conversion handling
	// one unit per character would break.
	EXPECT_TRUE(CopyFileTo(temp("a"), temp("\xF0\x9F\x98\x80")));
	EXPECT_EQ(GetFileLength(temp("\xF0\x9F\x98\x80")), 5);
}

TEST(FileOps, FileTimes) {
	QelTest::TempFolder temp;
	Touch(temp("f"));
	// The initialisers are low half, then high half.
	FILETIME early = {0x11111111, 0x01C00000}, late = {0x22222222, 0x01D00000};
	EXPECT_EQ(CompareFileTimes(early, late), -1);
	EXPECT_EQ(CompareFileTimes(late, early), 1);
	EXPECT_EQ(CompareFileTimes(late, late), 0);

	ASSERT_TRUE(SetFileWriteTime(temp("f"), late));
	FILETIME t = GetFileWriteTime(temp("f"));
	EXPECT_EQ(CompareFileTimes(t, late), 0);
	FILETIME none = GetFileWriteTime(temp("missing"));
	// The two halves OR to zero only if both are zero, so a missing file gives an all-zero time.
	EXPECT_EQ(none.dwLowDateTime | none.dwHighDateTime, 0u);
	EXPECT_FALSE(SetFileWriteTime(temp("missing"), late));
	EXPECT_TRUE(GetFileTimeAsTime(temp("missing")).IsNull());

	// Local times far from any daylight-saving change go there and back.
	for(Time local : {Time(2021, 1, 15, 12, 30, 45), Time(1999, 7, 1, 0, 0, 1), Time(2037, 12, 31, 23, 59, 59)}) {
		SCOPED_TRACE(local.year);
		ASSERT_TRUE(SetFileWriteTime(temp("f"), local));
		EXPECT_TRUE(GetFileTimeAsTime(temp("f")) == local);
		FILETIME u = TimeToFileTime(local);
		EXPECT_EQ(CompareFileTimes(GetFileWriteTime(temp("f")), u), 0);
		// TimeToFileTime takes the time as local: back through the system's own conversion.
		FILETIME back;
		SYSTEMTIME st;
		// FileTimeToLocalFileTime applies the offset in force now, not the one on the given date.
		// The hour below therefore matches only if TimeToFileTime used that same offset.
		ASSERT_TRUE(FileTimeToLocalFileTime(&u, &back) && FileTimeToSystemTime(&back, &st));
		EXPECT_EQ(st.wYear, local.year);
		EXPECT_EQ(st.wHour, local.hour);
		EXPECT_EQ(st.wSecond, local.second);
		EXPECT_EQ(st.wMilliseconds, 0);
	}
}

TEST(FileOps, RealizeFolderCreatesTheMissingChain) {
	QelTest::TempFolder temp;
	EXPECT_TRUE(RealizeFolder(temp.GetPath())) << "an existing folder";
	ASSERT_TRUE(CreateFolder(temp("a")));
	EXPECT_TRUE(RealizeFolder(temp("a\\b\\c")));
	EXPECT_TRUE(DirectoryExists(temp("a\\b")));
	EXPECT_TRUE(DirectoryExists(temp("a\\b\\c")));
	// The dots are resolved before anything is created: x/./y/../z becomes x\z, so y must not
	// appear.
	EXPECT_TRUE(RealizeFolder(UnixPath(temp("x/./y/../z"))));
	EXPECT_TRUE(DirectoryExists(temp("x\\z")));
	EXPECT_FALSE(DirectoryExists(temp("x\\y")));
	// Only the folders before the last name are made; the file itself is not.
	EXPECT_TRUE(RealizeFileFolder(temp("f1\\f2\\file.txt")));
	EXPECT_TRUE(DirectoryExists(temp("f1\\f2")));
	EXPECT_FALSE(FileExists(temp("f1\\f2\\file.txt")));
	Touch(temp("file"));
	EXPECT_FALSE(RealizeFolder(temp("file\\sub"))) << "a file stands in the way";
	// A drive root can't be created, so it has to be accepted as already there.
	EXPECT_TRUE(RealizeFolder("c:\\"));
}

TEST(FileOps, DeleteFolderDeepDeletesEverythingInside) {
	QelTest::TempFolder temp;
	String tree = temp("tree");
	ASSERT_TRUE(RealizeFolder(AppendFileName(tree, "a\\b\\c")));
	Touch(AppendFileName(tree, "top.txt"));
	Touch(AppendFileName(tree, "a\\mid.txt"));
	Touch(AppendFileName(tree, "a\\b\\c\\low.txt"));
	// Names beginning with '.' get no exemption here, unlike folders in CopyFolder.
	Touch(AppendFileName(tree, "a\\.hidden"));
	ASSERT_TRUE(CreateFolder(AppendFileName(tree, "empty")));
	EXPECT_TRUE(DeleteFolderDeep(tree));
	EXPECT_FALSE(DirectoryExists(tree));
	EXPECT_FALSE(DeleteFolderDeep(tree)) << "a missing folder";
	ASSERT_TRUE(CreateFolder(tree));
	EXPECT_TRUE(DeleteFolderDeep(UnixPath(tree)));
	EXPECT_FALSE(DirectoryExists(tree));
}

TEST(FileOps, DeleteFolderDeepRemovesLinksWithoutEnteringThem) {
	QelTest::TempFolder temp;
	Victim victim(temp("victim"));
	String tree = temp("tree");
	ASSERT_TRUE(RealizeFolder(AppendFileName(tree, "sub")));
	Touch(AppendFileName(tree, "sub\\f.txt"));
	String out = AppendFileName(tree, "sub\\out"), loop = AppendFileName(tree, "loop");
	// Declared after temp, so it is destroyed first and the links are gone before the temporary
	// folder is cleaned up.
	DirectoryLinks links;
	if(!links.Make(out, victim.folder))
		GTEST_SKIP() << "no directory links on this system";
	// This link leads to its own ancestor: a delete that entered it would come round to tree again
	// and again.
	ASSERT_TRUE(links.Make(loop, tree));
	// Without a link that really resolves, an untouched victim would prove nothing.
	ASSERT_TRUE(FileExists(AppendFileName(out, "keep.txt"))) << "the link leads to the victim";

	bool deleted = DeleteFolderDeep(tree);
	EXPECT_TRUE(victim.IsWhole());
	// Holds whether or not the links could be removed: a link that stays must not stop the
	// deletion of the files beside it.
	EXPECT_FALSE(FileExists(AppendFileName(tree, "sub\\f.txt")));
	if(!IsDirectoryLink(out) && !IsDirectoryLink(loop)) {
		EXPECT_TRUE(deleted);
		EXPECT_FALSE(DirectoryExists(tree));
	}
	else {
		// Wine 8 cannot remove a link through Win32: it stays, and so do its folders.
		EXPECT_FALSE(deleted);
	}
	links.RemoveAll();
	// With the links gone only plain folders remain, so a second call must finish the job.
	if(DirectoryExists(tree)) {
		EXPECT_TRUE(DeleteFolderDeep(tree));
	}
	EXPECT_TRUE(victim.IsWhole());
}

TEST(FileOps, DeleteFolderDeepOfALinkRemovesOnlyTheLink) {
	QelTest::TempFolder temp;
	Victim victim(temp("victim"));
	String link = temp("link");
	DirectoryLinks links;
	if(!links.Make(link, victim.folder))
		GTEST_SKIP() << "no directory links on this system";
	bool deleted = DeleteFolderDeep(link);
	EXPECT_TRUE(victim.IsWhole());
	EXPECT_TRUE(DirectoryExists(victim.folder));
	// Wine 8 cannot remove a link through Win32: it stays, and the call says so.
	EXPECT_EQ(deleted, !IsDirectoryLink(link));
	// Does nothing if DeleteFolderDeep already removed the link. Otherwise the check after it
	// shows that this removal spared the target as well.
	links.RemoveAll();
	EXPECT_TRUE(victim.IsWhole());
}

TEST(FileOps, CopyFolderCopiesFilesAndPlainFolders) {
	QelTest::TempFolder temp;
	String src = temp("src"), dst = temp("out\\dst");
	ASSERT_TRUE(RealizeFolder(AppendFileName(src, "sub\\deeper")));
	ASSERT_TRUE(CreateFolder(AppendFileName(src, ".git")));
	Touch(AppendFileName(src, ".git\\config"));
	Touch(AppendFileName(src, "a.txt"), "A");
	Touch(AppendFileName(src, ".hidden"), "H");
	Touch(AppendFileName(src, "sub\\b.txt"), "B");
	String large;
	// The period of 23 divides no power of two, so a block repeated or misplaced by a buffer size
	// shows. For example, 65536 % 23 is 9, so the byte at 65536 is 'j' and not 'a'.
	for(int i = 0; i < 300000; i++)
		large.Cat('a' + i % 23);
	ASSERT_TRUE(SaveFile(AppendFileName(src, "sub\\deeper\\large.bin"), large));
	ASSERT_TRUE(CreateFolder(AppendFileName(src, "empty")));
	RealizeFolder(dst);
	// Longer than the new "A", so a copy that overwrote without truncating would leave a tail
	// behind.
	Touch(AppendFileName(dst, "a.txt"), "old content, longer");

	// The destination is the first argument, the source the second.
	CopyFolder(dst, src);
	EXPECT_EQ(LoadFile(AppendFileName(dst, "a.txt")), "A");
	EXPECT_EQ(LoadFile(AppendFileName(dst, ".hidden")), "H") << "only folders beginning with '.' are left out";
	EXPECT_EQ(LoadFile(AppendFileName(dst, "sub\\b.txt")), "B");
	EXPECT_EQ(LoadFile(AppendFileName(dst, "sub\\deeper\\large.bin")), large);
	EXPECT_TRUE(DirectoryExists(AppendFileName(dst, "empty")));
	EXPECT_FALSE(DirectoryExists(AppendFileName(dst, ".git")));
	EXPECT_FALSE(FileExists(AppendFileName(dst, ".git\\config")));
	EXPECT_FALSE(FileExists(AppendFileName(dst, ".")));

	CopyFolder(temp("fresh\\a\\b"), src);
	EXPECT_EQ(LoadFile(temp("fresh\\a\\b\\sub\\b.txt")), "B") << "the destination chain is created";
}

TEST(FileOps, CopyFolderDoesNotFollowLinks) {
	QelTest::TempFolder temp;
	Victim victim(temp("victim"));
	String src = temp("src"), dst = temp("dst");
	ASSERT_TRUE(RealizeFolder(AppendFileName(src, "sub")));
	Touch(AppendFileName(src, "sub\\f.txt"), "F");
	// loop leads back to src from inside it, so a copy that followed it would nest
	// sub\loop\sub\loop without end.
	String out = AppendFileName(src, "out"), loop = AppendFileName(src, "sub\\loop");
	DirectoryLinks links;
	if(!links.Make(out, victim.folder))
		GTEST_SKIP() << "no directory links on this system";
	ASSERT_TRUE(links.Make(loop, src));

	CopyFolder(dst, src);
	EXPECT_EQ(LoadFile(AppendFileName(dst, "sub\\f.txt")), "F");
	EXPECT_FALSE(FileExists(AppendFileName(dst, "out\\keep.txt")));
	// Not even an empty folder may stand in for a skipped link.
	EXPECT_FALSE(DirectoryExists(AppendFileName(dst, "out")));
	EXPECT_FALSE(DirectoryExists(AppendFileName(dst, "sub\\loop")));
	EXPECT_TRUE(victim.IsWhole());
}

TEST(FileOps, CopyFolderSkipsFileLinks) {
	QelTest::TempFolder temp;
	Victim victim(temp("victim"));
	String src = temp("src"), dst = temp("dst");
	ASSERT_TRUE(CreateFolder(src));
	Touch(AppendFileName(src, "plain.txt"), "P");
	if(!MakeFileLink(AppendFileName(src, "outside.txt"), AppendFileName(victim.folder, "keep.txt")))
		GTEST_SKIP() << "no file links a program can see on this system";
	CopyFolder(dst, src);
	EXPECT_EQ(LoadFile(AppendFileName(dst, "plain.txt")), "P");
	// Under Wine the link has no reparse attribute, so passing there takes more than an attribute
	// check in CopyFolder.
	EXPECT_FALSE(FileExists(AppendFileName(dst, "outside.txt"))) << "its content lies outside the tree";
	RemoveFileLink(AppendFileName(src, "outside.txt"));
	EXPECT_TRUE(victim.IsWhole());
}

TEST(FileOps, DeleteFolderDeepRemovesFileLinksNotTheirTargets) {
	QelTest::TempFolder temp;
	Victim victim(temp("victim"));
	String tree = temp("tree");
	ASSERT_TRUE(RealizeFolder(AppendFileName(tree, "sub")));
	Touch(AppendFileName(tree, "plain.txt"), "P");
	// One link leads out of the tree, the other to a file within it that is itself due for
	// deletion.
	String out = AppendFileName(tree, "sub\\outside.txt"), in = AppendFileName(tree, "inside.txt");
	if(!MakeFileLink(out, AppendFileName(victim.folder, "keep.txt")) || !MakeFileLink(in, AppendFileName(tree, "plain.txt")))
		GTEST_SKIP() << "no file links on this system";
	// Read before the deletion, since a removed link has no attributes left to ask for.
	bool links = IsFileReparsePoint(out);
	bool deleted = DeleteFolderDeep(tree);
	EXPECT_TRUE(victim.IsWhole());
	EXPECT_FALSE(FileExists(AppendFileName(tree, "plain.txt")));
	// Wine 8 cannot remove a Unix link through Win32 (it would delete the target): the
	// link stays, and so do its folders, and the call says so.
	EXPECT_EQ(deleted, links);
	// On Windows these do nothing once the links are gone. Under Wine they clear the Unix links
	// that would keep the folders from being deleted below.
	RemoveFileLink(out);
	RemoveFileLink(in);
	if(DirectoryExists(tree)) {
		EXPECT_TRUE(DeleteFolderDeep(tree));
	}
	EXPECT_TRUE(victim.IsWhole());
}
