// Tests of FindFile over a real folder tree (its own pattern filter over what the system
// lists), entry attributes and times, and shell links made with IShellLink inside the test.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

using namespace Qel;
using QelTest::Touch;

namespace {

std::set<std::string> Names(const String& path) {
	std::set<std::string> r;
	FindFile ff;
	for(bool more = ff.Search(path); more; more = ff.Next())
		r.insert(ff.GetName().Begin());
	return r;
}

// What the system itself lists for the path.
std::set<std::string> SystemNames(const String& path) {
	std::set<std::string> r;
	WIN32_FIND_DATAW fd;
	HANDLE h = FindFirstFileW(ToWide(path).Begin(), &fd);
	if(h == INVALID_HANDLE_VALUE)
		return r;
	do
		r.insert(WideToString(fd.cFileName).Begin());
	while(FindNextFileW(h, &fd));
	FindClose(h);
	return r;
}

// Saves a shell link to target at path through IShellLinkW and IPersistFile::Save.
bool SaveShellLink(const String& path, const String& target) {
	HRESULT com = CoInitialize(nullptr);
	bool saved = false;
	IShellLinkW *link = nullptr;
	if(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link))) {
		IPersistFile *file = nullptr;
		if(SUCCEEDED(link->SetPath(ToWide(target).Begin())) &&
		   SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file))) {
			saved = SUCCEEDED(file->Save(ToWide(path).Begin(), TRUE));
			file->Release();
		}
		link->Release();
	}
	if(SUCCEEDED(com))
		CoUninitialize();
	return saved;
}

class FindFileTree : public testing::Test {
protected:
	QelTest::TempFolder temp;

	void SetUp() override {
		for(const char *name : {"a", "ab", "abc", "a.txt", "b.TXT", "c.txt2", "readme", "d.dat", "x.y.z"})
			Touch(temp(name));
		ASSERT_TRUE(CreateFolder(temp("sub")));
		Touch(temp("sub\\inner.txt"));
	}
};

typedef std::set<std::string> Set;

} // namespace

TEST_F(FindFileTree, ListsDotEntriesAsDirectoriesButNotFolders) {
	FindFile ff;
	std::set<std::string> dots, folders, files;
	for(bool more = ff.Search(temp("*")); more; more = ff.Next()) {
		String name = ff.GetName();
		if(name == "." || name == "..") {
			EXPECT_TRUE(ff.IsDirectory());
			EXPECT_FALSE(ff.IsFolder());
			EXPECT_FALSE(ff.IsFile());
			dots.insert(name.Begin());
		}
		else if(ff.IsFolder()) {
			EXPECT_TRUE(ff.IsDirectory());
			folders.insert(name.Begin());
		}
		else {
			EXPECT_TRUE(ff.IsFile());
			files.insert(name.Begin());
		}
	}
	EXPECT_FALSE(ff.IsOpen()) << "running off the end closes the search";
	EXPECT_EQ(dots, (Set{".", ".."}));
	EXPECT_EQ(folders, Set{"sub"});
	EXPECT_EQ(files, (Set{"a", "ab", "abc", "a.txt", "b.TXT", "c.txt2", "readme", "d.dat", "x.y.z"}));
	EXPECT_FALSE(ff.Next());
}

TEST_F(FindFileTree, EntriesPassThroughTheFrameworksOwnMatcher) {
	// The system matches by its own rules (Wine lists "c.txt2" for "*.txt" and everything
	// for "*."); what FindFile gives is always what PatternMatch accepts.
	struct { const char *pattern; Set names; } cases[] = {
		{"*.txt", {"a.txt", "b.TXT"}},
		{"*.", {"a", "ab", "abc", "readme", "sub"}},
		{"a*.", {"a", "ab", "abc"}},
		{"readme.*", {"readme"}},
		{"a?", {"ab"}},
		{"a??", {"abc"}},
		{"x.*", {"x.y.z"}},
		{"*.y", {}},
		{"*.*", {".", "..", "a", "ab", "abc", "a.txt", "b.TXT", "c.txt2", "readme", "d.dat", "x.y.z", "sub"}},
		{"nothing*", {}},
		{"SUB", {"sub"}},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.pattern);
		EXPECT_EQ(Names(temp(c.pattern)), c.names);
		for(const std::string& name : SystemNames(temp(c.pattern)))
			EXPECT_EQ(c.names.count(name) != 0, PatternMatch(c.pattern, name.c_str())) << name;
	}
	// The first entry the system gives for "*." is "." (a name with a '.'), so the search
	// goes on to the next one that passes.
	FindFile ff;
	ASSERT_TRUE(ff.Search(temp("*.")));
	EXPECT_TRUE(PatternMatch("*.", ff.GetName()));
	EXPECT_EQ(ff.GetName().Find('.'), -1);
}

TEST_F(FindFileTree, NextRawSkipsTheFilter) {
	FindFile ff;
	ASSERT_TRUE(ff.Search(temp("a?")));
	EXPECT_EQ(ff.GetName(), "ab");
	// Whatever else the system lists for "a?" comes through NextRaw unfiltered.
	Set system = SystemNames(temp("a?")), raw{"ab"};
	while(ff.NextRaw())
		raw.insert(ff.GetName().Begin());
	EXPECT_EQ(raw, system);
	EXPECT_FALSE(ff.IsOpen());
	EXPECT_FALSE(ff.NextRaw());
}

TEST_F(FindFileTree, PathsComeFromTheNormalisedFolder) {
	FindFile ff;
	ASSERT_TRUE(ff.Search(UnixPath(temp("sub")) + String("/../sub/./*.txt")));
	EXPECT_EQ(ff.GetName(), "inner.txt");
	EXPECT_EQ(ff.GetPath(), temp("sub\\inner.txt"));
	EXPECT_TRUE(IsSamePath(ff.GetPath(), temp("sub/inner.txt")));
	// A new search closes the old one and starts over.
	ASSERT_TRUE(ff.Search(temp("readme")));
	EXPECT_EQ(ff.GetPath(), temp("readme"));
	EXPECT_FALSE(ff.Next());
	EXPECT_FALSE(ff.Search(temp("missing\\*")));
	EXPECT_FALSE(ff.IsOpen());
	ff.Close();
	ff.Close();
}

TEST_F(FindFileTree, SizesAttributesAndTimes) {
	Touch(temp("size"), "12345");
	FILETIME t;
	t.dwLowDateTime = 0x12345678; // 2013
	t.dwHighDateTime = 0x01CE0000;
	ASSERT_TRUE(SetFileWriteTime(temp("size"), t));
	FindFile ff;
	ASSERT_TRUE(ff.Search(temp("size")));
	EXPECT_EQ(ff.GetLength(), 5);
	EXPECT_EQ(CompareFileTimes(ff.GetLastWriteTime(), t), 0);
	EXPECT_FALSE(ff.IsReadOnly());
	EXPECT_FALSE(ff.IsReparsePoint());

	ASSERT_TRUE(SetFileAttributesW(ToWide(temp("size")).Begin(), FILE_ATTRIBUTE_READONLY));
	ASSERT_TRUE(ff.Search(temp("size")));
	EXPECT_TRUE(ff.IsReadOnly());
	EXPECT_EQ(ff.GetAttributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
	SetFileAttributesW(ToWide(temp("size")).Begin(), FILE_ATTRIBUTE_NORMAL);

	// Sizes beyond 32 bits come from both halves (a sparse file where the system allows).
	{
		FileStream big(temp("big"), FILEMODE_CREATE);
		big.SetSize(((int64)5 << 30) + 3);
	}
	if(GetFileLength(temp("big")) > 0) {
		ASSERT_TRUE(ff.Search(temp("big")));
		EXPECT_EQ(ff.GetLength(), ((int64)5 << 30) + 3);
	}
	RemoveFile(temp("big"));
}

TEST_F(FindFileTree, ExecutablesAndNamesOutsideAscii) {
	Touch(temp("prog.EXE"));
	Touch(temp("prog.exe.txt"));
	ASSERT_TRUE(CreateFolder(temp("dir.exe")));
	const char *unicode = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80.txt";
	Touch(temp(unicode));
	Set executables;
	FindFile ff;
	for(bool more = ff.Search(temp("*")); more; more = ff.Next())
		if(ff.IsExecutable())
			executables.insert(ff.GetName().Begin());
	EXPECT_EQ(executables, Set{"prog.EXE"});
	EXPECT_EQ(Names(temp("*\xE2\x82\xAC*")), Set{unicode});
	EXPECT_EQ(Names(temp("\xC3\x89T\xC3\x89*")), Set{}) << "bytes above 127 compare as Latin-1, not as UTF-8";
}

TEST_F(FindFileTree, ShellLinks) {
	String target = temp("target.txt");
	Touch(target);
	if(!SaveShellLink(temp("plain.lnk"), target))
		GTEST_SKIP() << "no IShellLink to save links with";
	ASSERT_TRUE(SaveShellLink(temp("upper.LNK"), target));
	Touch(temp("fake.lnk"), "not a link");
	struct { const char *name; bool link; } cases[] = {
		{"plain.lnk", true}, {"upper.LNK", false}, {"fake.lnk", false}, {"target.txt", false},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.name);
		FindFile ff;
		ASSERT_TRUE(ff.Search(temp(c.name)));
		EXPECT_EQ(ff.IsSymLink(), c.link);
	}
	EXPECT_TRUE(IsSamePath(ResolveShellLink(temp("plain.lnk")), target));
	EXPECT_TRUE(IsSamePath(ResolveShellLink(temp("upper.LNK")), target)) << "resolving looks at the content only";
	EXPECT_EQ(ResolveShellLink(temp("fake.lnk")), "");
	EXPECT_EQ(ResolveShellLink(temp("missing.lnk")), "");
	// DeleteFolderDeep removes a link, never its target.
	ASSERT_TRUE(CreateFolder(temp("links")));
	ASSERT_TRUE(SaveShellLink(temp("links\\to.lnk"), target));
	EXPECT_TRUE(DeleteFolderDeep(temp("links")));
	EXPECT_TRUE(FileExists(target));
}
