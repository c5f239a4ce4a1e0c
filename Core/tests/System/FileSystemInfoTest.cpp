// Tests of FileSystemInfo: folder listings with their flags and times, drives, FolderExists
// and CreateFolder.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>

using namespace Qel;
using QelTest::Touch;

// Checks the listing and folder calls of the shared FileSystemInfo against a temporary folder and
// the machine's own drives. The first test builds one read-only file and one subfolder, tells the
// entries of Find apart by name, then tries the count limit, FolderExists and CreateFolder on the
// same tree. The second gets the drives by passing an empty path, with and without unmounted ones,
// and compares the two lists.
TEST(FileSystemInfo, ListsEntriesAndFolders) {
	QelTest::TempFolder temp;
	Touch(temp("file.txt"), "12345");
	ASSERT_TRUE(CreateFolder(temp("folder")));
	ASSERT_TRUE(SetFileAttributesW(ToWide(temp("file.txt")).Begin(), FILE_ATTRIBUTE_READONLY));
	FileSystemInfo& fs = DefaultFileSystemInfo();
	EXPECT_EQ(&fs, &DefaultFileSystemInfo());
	EXPECT_EQ(fs.GetStyle(), FileSystemInfo::STYLE_DRIVES);

	OwnerArray<FileSystemInfo::FileInfo> all = fs.Find(temp("*"));
	int dots = 0;
	bool sawFile = false, sawFolder = false;
	for(const FileSystemInfo::FileInfo& f : all) {
		EXPECT_EQ(f.rootStyle, 1);
		EXPECT_EQ(f.rootDescription, "");
		// The dot entries carry the directory attribute but are not folders, so a recursive walk
		// must test isFolder; with isDirectory it would re-enter the folder itself or its parent.
		if(f.fileName == "." || f.fileName == "..") {
			dots++;
			EXPECT_TRUE(f.isDirectory);
			EXPECT_FALSE(f.isFolder);
		}
		else if(f.fileName == "file.txt") {
			sawFile = true;
			EXPECT_TRUE(f.isFile);
			EXPECT_FALSE(f.isDirectory);
			EXPECT_EQ(f.length, 5);
			EXPECT_TRUE(f.readOnly);
			EXPECT_TRUE(f.isReadOnly);
			EXPECT_FALSE(f.lastWriteTime.IsNull());
			EXPECT_TRUE(f.lastWriteTime == GetFileTimeAsTime(temp("file.txt")));
		}
		else if(f.fileName == "folder") {
			sawFolder = true;
			EXPECT_TRUE(f.isFolder);
			EXPECT_TRUE(f.isDirectory);
			EXPECT_FALSE(f.isFile);
		}
	}
	EXPECT_EQ(dots, 2);
	EXPECT_TRUE(sawFile && sawFolder);
	EXPECT_EQ(fs.Find(temp("*"), 2).GetCount(), 2);
	EXPECT_EQ(fs.Find(temp("*"), 0).GetCount(), 1) << "the first entry is always taken";
	EXPECT_EQ(fs.Find(temp("nothing*")).GetCount(), 0);
	// Windows refuses to delete a read-only file, so the attribute goes before temp does.
	SetFileAttributesW(ToWide(temp("file.txt")).Begin(), FILE_ATTRIBUTE_NORMAL);

	EXPECT_TRUE(fs.FolderExists(""));
	EXPECT_TRUE(fs.FolderExists(temp("folder")));
	EXPECT_FALSE(fs.FolderExists(temp("file.txt")));
	// The pattern would match "folder", yet only a literal name counts as an existing folder.
	EXPECT_FALSE(fs.FolderExists(temp("fold*")));
	EXPECT_FALSE(fs.FolderExists(temp("missing")));
	EXPECT_FALSE(fs.FolderExists("c:\\*"));

	String error;
	EXPECT_TRUE(fs.CreateFolder(temp("made"), error));
	EXPECT_EQ(error, "");
	EXPECT_FALSE(fs.CreateFolder(temp("made"), error));
	EXPECT_EQ(error, GetSystemErrorText(ERROR_ALREADY_EXISTS));
}

TEST(FileSystemInfo, ListsDrives) {
	FileSystemInfo& fs = DefaultFileSystemInfo();
	OwnerArray<FileSystemInfo::FileInfo> drives = fs.Find("", INT_MAX, true);
	bool sawC = false;
	for(const FileSystemInfo::FileInfo& d : drives) {
		SCOPED_TRACE(d.fileName.Begin());
		ASSERT_EQ(d.fileName.GetLength(), 3);
		EXPECT_EQ(d.fileName.Mid(1), ":\\");
		// Types 2 to 6 pass through unchanged, while 0 (unknown) and 1 (no such root) are both
		// expected as 0. Style 1 is what entries of a folder carry.
		EXPECT_EQ((int)d.rootStyle, GetDriveTypeA(d.fileName) >= 2 && GetDriveTypeA(d.fileName) <= 6 ? (int)GetDriveTypeA(d.fileName) : 0);
		EXPECT_TRUE(d.rootDescription.IsEmpty() || d.rootDescription[0] == ' ' || d.rootDescription == "Empty drive");
		if(d.fileName == "C:\\")
			sawC = true;
	}
	EXPECT_TRUE(sawC);
	// Without unmounted, drives without a medium are left out, nothing else.
	OwnerArray<FileSystemInfo::FileInfo> mounted = fs.Find("", INT_MAX, false);
	// With four drives and one of them empty, the mounted list must have three.
	int empty = 0;
	for(const FileSystemInfo::FileInfo& d : drives)
		empty += d.rootDescription == "Empty drive";
	EXPECT_EQ(mounted.GetCount(), drives.GetCount() - empty);
	for(const FileSystemInfo::FileInfo& d : mounted)
		EXPECT_NE(d.rootDescription, "Empty drive");
}
