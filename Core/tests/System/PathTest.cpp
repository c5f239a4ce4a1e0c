// Tests of the path functions: splitting, joining, normalising (against Python's ntpath where
// the rules agree), the system folders, FindFileInPaths, and wildcard matching (against
// Python's fnmatch on upper-cased texts, and against the literal recursive rule).
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

using namespace Qel;
using QelTest::Touch;

namespace {

// Restores the process's current folder.
struct CurrentFolderScope {
	wchar_t saved[MAX_PATH * 4];
	CurrentFolderScope() { GetCurrentDirectoryW(MAX_PATH * 4, saved); }
	~CurrentFolderScope() { SetCurrentDirectoryW(saved); }
};

} // namespace

TEST(Path, NamePartsOfAPath) {
	// Name, title and extension agree with ntpath.basename and ntpath.splitext except where
	// marked; the folder of ntpath.dirname keeps a root's separator the same way.
	struct { const char *path, *name, *title, *extension, *directory, *folder; } cases[] = {
		{"c:\\x", "x", "x", "", "c:\\", "c:\\"},
		{"c:/x", "x", "x", "", "c:/", "c:/"},
		{"c:\\x\\y", "y", "y", "", "c:\\x\\", "c:\\x"},
		{"x", "x", "x", "", "", ""},
		{"/x", "x", "x", "", "/", ""},
		{"dir.d\\file", "file", "file", "", "dir.d\\", "dir.d"},
		{"a.b.txt", "a.b.txt", "a.b", ".txt", "", ""},
		{".profile", ".profile", "", ".profile", "", ""},         // ntpath: title ".profile"
		{"c:\\dir\\name.ext", "name.ext", "name", ".ext", "c:\\dir\\", "c:\\dir"},
		{"c:name", "name", "name", "", "c:", "c"},
		{"a\\b\\", "", "", "", "a\\b\\", "a\\b"},
		{"file.", "file.", "file", ".", "", ""},
		{"\\\\srv\\share\\f.txt", "f.txt", "f", ".txt", "\\\\srv\\share\\", "\\\\srv\\share"},
		{"c:/a/b.c", "b.c", "b", ".c", "c:/a/", "c:/a"},
		{"", "", "", "", "", ""},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.path);
		EXPECT_STREQ(FindFileName(c.path), c.name);
		EXPECT_EQ(GetFileNamePart(c.path), c.name);
		EXPECT_EQ(GetFileTitle(c.path), c.title);
		EXPECT_EQ(GetFileExtension(c.path), c.extension);
		EXPECT_STREQ(FindFileExtension(c.path), c.extension);
		EXPECT_EQ(HasFileExtension(c.path), *c.extension != 0);
		EXPECT_EQ(GetFileDirectory(c.path), c.directory);
		EXPECT_EQ(GetFileFolder(c.path), c.folder);
	}
}

TEST(Path, FullPathsAndWildcards) {
	struct { const char *path; bool full; } cases[] = {
		{"1:", true}, {"c", false}, {"\\x", false}, {"c:\\x", true}, {"c:x", true}, {"\\\\s\\x", true},
		{"//s/x", true}, {"/x", false}, {"\\/x", false}, {"", false}, {"x:", true}, {"ab:", false},
	};
	for(auto c : cases)
		EXPECT_EQ(IsFullPath(c.path), c.full) << c.path;
	EXPECT_TRUE(HasWildcards("a*"));
	EXPECT_TRUE(HasWildcards("dir\\?"));
	EXPECT_FALSE(HasWildcards("c:\\[a]"));
	EXPECT_FALSE(HasWildcards(""));
}

TEST(Path, JoiningAndConverting) {
	struct { const char *folder, *name, *joined; } joins[] = {
		{"", "b", "b"}, {"a", "b", "a\\b"}, {"a\\", "b", "a\\b"}, {"a/", "b", "a/\\b"},
		{"a\\", "\\b", "a\\\\b"}, {"a", "\\b", "a\\b"}, {"a", "/b", "a\\/b"}, {"a", "", "a\\"},
		{"c:\\", "x.txt", "c:\\x.txt"},
	};
	for(auto c : joins)
		EXPECT_EQ(AppendFileName(c.folder, c.name), c.joined) << c.folder << " + " << c.name;

	EXPECT_EQ(NativePath("a/b\\c/"), "a\\b\\c\\");
	EXPECT_EQ(UnixPath("a/b\\c\\"), "a/b/c/");
	const char both[] = "x/y\0z/w";
	EXPECT_EQ(NativePath(both, both + sizeof(both) - 1), "x\\y") << "the range form stops at a NUL";
	EXPECT_EQ(UnixPath(both, both + 2), "x/");

	struct { const char *path, *extension, *defaulted, *replaced; } extensions[] = {
		{"a/b", ".txt", "a\\b.txt", "a\\b.txt"},
		{"a/b.c", ".txt", "a\\b.c", "a\\b.txt"},
		{"a.d/b", ".txt", "a.d\\b.txt", "a.d\\b.txt"},
		{"b.", ".txt", "b.", "b.txt"},
		{"b.tar.gz", ".zip", "b.tar.gz", "b.tar.zip"},
		{"x", "", "x", "x"},
	};
	for(auto c : extensions) {
		SCOPED_TRACE(c.path);
		EXPECT_EQ(DefaultExtension(c.path, c.extension), c.defaulted);
		EXPECT_EQ(ReplaceExtension(c.path, c.extension), c.replaced);
	}
}

TEST(Path, NormalizePathResolvesDotsAndSeparators) {
	// Where ntpath.normpath(ntpath.join(current, path)) gives the same, python is empty.
	struct { const char *path, *current, *normal, *python; } cases[] = {
		{"..\\b\\.\\c", "c:\\x\\y", "c:\\x\\b\\c", ""},
		{"d:/a//b", "c:\\x", "d:\\a\\b", ""},
		{"c:\\..", "", "c:\\", ""},
		{"c:\\a\\.\\b\\\\", "", "c:\\a\\b", ""},
		{"c:\\a\\..\\..\\b", "", "c:\\b", ""},
		{"x/./y/../z", "c:\\cur", "c:\\cur\\x\\z", ""},
		{"\\\\srv\\share\\..\\x", "", "\\\\srv\\x", "\\\\srv\\share\\x"},
		{"c:\\a\\b\\..", "", "c:\\a\\", "c:\\a"},
		{"c:\\a\\b\\c\\..\\..", "", "c:\\a\\", "c:\\a"},
		{"c:a", "", "c:\\a", "c:a"},
		{"c:", "", "c:\\", "c:"},
		{"c:\\a\\.", "", "c:\\a\\", "c:\\a"},
		{"//srv/share/x", "c:\\cur", "\\\\srv\\share\\x", ""},
		{"\\x", "c:\\cur", "c:\\cur\\x", "c:\\x"},   // not full: appended to the current folder
		{"/x", "c:\\cur", "c:\\cur\\x", "c:\\x"},
		{"/x", "", "\\x", ""},
		{"/x", nullptr, "\\x", ""},
		{"a\\..\\..\\b", "", "\\b", "..\\b"},
		{"", "c:\\cur\\", "c:\\cur", ""},
		{"sub", "c:\\cur\\", "c:\\cur\\sub", ""},
		{"\\\\..\\..\\x", "", "\\\\x", "\\\\..\\..\\x"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(std::string(c.path) + " in " + (c.current ? c.current : "(null)"));
		EXPECT_EQ(NormalizePath(c.path, c.current), c.normal);
	}
}

TEST(Path, SystemFolders) {
	String temp = GetTempFolder();
	ASSERT_GT(temp.GetLength(), 3);
	EXPECT_EQ(temp.Last(), '\\');
	EXPECT_TRUE(DirectoryExists(temp));

	QelTest::TempFolder folder;
	CurrentFolderScope scope; // left before the folder goes: a current folder cannot be removed
	ASSERT_TRUE(SetCurrentDirectoryW(ToWide(folder.GetPath()).Begin()));
	EXPECT_TRUE(IsSamePath(GetCurrentFolder(), folder.GetPath()));
	EXPECT_EQ(NormalizePathFromCurrent("a\\..\\b"), NormalizePath("b", GetCurrentFolder()));
	EXPECT_TRUE(IsSamePath("b", AppendFileName(folder.GetPath(), "B")));
	EXPECT_TRUE(IsSamePath("x/./y", folder("X\\Y")));
	EXPECT_FALSE(IsSamePath("x", "y"));
	EXPECT_TRUE(IsSamePath(GetFullPath("sub/f.txt"), folder("sub\\f.txt")));

	// A temporary name: nothing is created, and every name is new.
	String a = MakeTempFileName("qel"), b = MakeTempFileName("qel");
	EXPECT_NE(a, b);
	EXPECT_EQ(GetFileDirectory(a), temp);
	String name = GetFileNamePart(a);
	ASSERT_EQ(name.GetLength(), 3 + 32 + 4);
	EXPECT_TRUE(name.StartsWith("qel"));
	EXPECT_TRUE(name.EndsWith(".tmp"));
	for(int i = 3; i < 35; i++)
		EXPECT_TRUE(isxdigit(name[i])) << name.Begin();
	EXPECT_FALSE(FileExists(a));
	EXPECT_EQ(GetFileNamePart(MakeTempFileName()).GetLength(), 36);

	// Longer than the 260 units of the system buffer: the whole text comes back.
	std::string longName(300, 'n');
	String full = GetFullPath(longName.c_str());
	EXPECT_EQ(full.GetLength(), GetCurrentFolder().GetLength() + 1 + 300);
	EXPECT_TRUE(full.EndsWith(longName.c_str()));
}

TEST(Path, FindFileInPathsLooksAlongTheFolders) {
	QelTest::TempFolder temp;
	String a = temp("a"), b = temp("b"), here = temp("here");
	ASSERT_TRUE(CreateFolder(a) && CreateFolder(b) && CreateFolder(here));
	Touch(AppendFileName(b, "f.txt"));
	Touch(AppendFileName(a, "g.txt"));
	Touch(AppendFileName(b, "g.txt"));
	Touch(AppendFileName(here, "h.txt"));
	String list = a + ";;" + UnixPath(b) + ";";

	EXPECT_EQ(FindFileInPaths("f.txt", list, true, here), AppendFileName(b, "f.txt"));
	EXPECT_EQ(FindFileInPaths("g.txt", list, true, here), AppendFileName(a, "g.txt")) << "the first folder that has it";
	EXPECT_EQ(FindFileInPaths("h.txt", list, true, here), AppendFileName(here, "h.txt"));
	EXPECT_EQ(FindFileInPaths("h.txt", list, false, here), "") << "the current folder only with tryCurrent";
	EXPECT_EQ(FindFileInPaths("missing", list, true, here), "");
	// Without a list the current folder's candidate comes back, found or not.
	EXPECT_EQ(FindFileInPaths("missing", nullptr, true, here), AppendFileName(here, "missing"));
	EXPECT_EQ(FindFileInPaths("missing", nullptr, false, here), "");
	EXPECT_EQ(FindFileInPaths("sub/../h.txt", nullptr, true, here), AppendFileName(here, "h.txt"));
	// A full path is not looked up at all.
	EXPECT_EQ(FindFileInPaths("c:/nowhere/x", list, true, here), "c:\\nowhere\\x");
	// Relative list elements are taken against the current folder.
	EXPECT_EQ(FindFileInPaths("f.txt", "..\\b", false, here), AppendFileName(b, "f.txt"));

	CurrentFolderScope scope;
	ASSERT_TRUE(SetCurrentDirectoryW(ToWide(here).Begin()));
	EXPECT_TRUE(IsSamePath(FindFileInPaths("h.txt", list), AppendFileName(here, "h.txt")));
}

TEST(Path, FileExistsOnlyForFiles) {
	QelTest::TempFolder temp;
	Touch(temp("file.txt"));
	ASSERT_TRUE(CreateFolder(temp("folder")));
	EXPECT_TRUE(FileExists(temp("file.txt")));
	EXPECT_TRUE(FileExists(temp("FILE.TXT")));
	EXPECT_FALSE(FileExists(temp("folder")));
	EXPECT_FALSE(FileExists(temp("missing")));
	EXPECT_TRUE(FileExists(temp("*.txt"))) << "a pattern is searched like any path";
	EXPECT_FALSE(FileExists(temp("fold*")));
	EXPECT_FALSE(FileExists(""));
}

TEST(Wildcard, MatchesAsFnmatchDoes) {
	// fnmatch.fnmatchcase(name.upper(), pattern.upper()) of Python 3.11 for each pair.
	struct { const char *pattern, *name; bool match; } cases[] = {
		{"A*c", "abC", true}, {"a?", "a", false}, {"*?.txt", "b.txt", true}, {"*", "", true},
		{"", "", true}, {"", "a", false}, {"?", "", false}, {"*.txt", "readme.TXT", true},
		{"*.txt", "readme.txt.bak", false}, {"r*e*.t?t", "readme.txt", true}, {"*a*b", "aaab", true},
		{"*a*b", "aaba", false}, {"a*", "a", true}, {"**a**", "xa", true}, {"a*b*c", "abbbc", true},
		{"a*b*c", "acb", false}, {"?*?", "ab", true}, {"?*?", "a", false}, {"*x", "x", true},
		{"x*x", "x", false}, {"x*x", "xx", true}, {"\xE9*", "\xC9t\xE9", true}, {"*.*", "readme", false},
		{"*.*", "a.b", true}, {"abc", "abcd", false}, {"abcd", "abc", false}, {"*ab", "ababab", true},
		{"*aab", "aaaab", true}, {"d?r*", "dir.d", true},
	};
	for(auto c : cases)
		EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
	// The upper-case mapping of Latin-1, also where it leaves the byte range.
	EXPECT_TRUE(WildcardMatch("\xFF", "\xFF"));
	EXPECT_FALSE(WildcardMatch("\xFF", "Y"));
	EXPECT_FALSE(WildcardMatch("\xD7", "\xF7"));
	EXPECT_TRUE(WildcardMatch("\xFE", "\xDE"));
}

TEST(Wildcard, PatternMatchExtensionRules) {
	struct { const char *pattern, *name; bool match; } cases[] = {
		{"*.*", "readme", true},   // "*" alone matches the whole name
		{"*.*", "a.txt", true},
		{"readme.*", "readme", true},
		{"readme.*", "README.TXT", true},
		{"readme.*", "readme2", false},
		{"*.", "readme", true},
		{"*.", "a.txt", false},
		{"abc.", "abc", true},
		{"abc.", "abc.", false},   // the name has a '.'
		{"abc.", "abcd", false},
		{"a.b.*", "a.b", false},   // the first '.' is not followed by "*" alone
		{"a.b.*", "a.b.c", true},
		{"a.*b", "a", false},
		{"*.txt", "a.txt", true},
		{"*.txt", "a.txt2", false},
		{"x", "x", true},
		{".*", "", true},
		{".*", ".profile", true},
		{".", "", true},
		{".", "a", false},
	};
	for(auto c : cases)
		EXPECT_EQ(PatternMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Wildcard, MatchAnyOfSeveralPatterns) {
	struct { const char *patterns, *name; bool match; } cases[] = {
		{"*.c; *.h", "x.h", true},
		{"*.c; *.h", "x.c", true},
		{"*.c; *.h", "x.cpp", false},
		{"", "x", false},
		{"", "", false},
		{"*.c,,*.h", "y.h", true},
		{"a b c", "b", true},
		{";x", "", true},          // the empty pattern before the separator
		{"x;", "", false},         // an empty last pattern is not tried
		{"  ", "", true},
		{"readme.*;*.txt", "README", true},
	};
	for(auto c : cases)
		EXPECT_EQ(MatchAnyPattern(c.patterns, c.name), c.match) << '"' << c.patterns << "\" ~ " << c.name;
}

namespace {

// The matching rule word for word: each '*' retried at every later position by recursion.
bool RecursiveMatch(const char *p, const char *n) {
	for(;;) {
		if(!*p)
			return !*n;
		if(*p == '*') {
			while(*p == '*')
				p++;
			for(;; n++) {
				if((*p == '?' ? *n != 0 : toupper(*p) == toupper(*n)) && RecursiveMatch(p, n))
					return true;
				if(!*n)
					return false;
			}
		}
		if(*p == '?') {
			if(!*n)
				return false;
		}
		else if(toupper(*p) != toupper(*n))
			return false;
		p++;
		n++;
	}
}

} // namespace

TEST(Wildcard, SameResultsAsTheRecursiveRule) {
	// Every pattern of up to five characters of "aB*?" against every name of up to five
	// characters of "ab".
	std::string patterns[1 + 4 + 16 + 64 + 256 + 1024];
	int np = 0;
	patterns[np++] = "";
	for(int from = 0, to = 1; to < 1365; from = to, to = np)
		for(int i = from; i < to; i++)
			for(char c : {'a', 'B', '*', '?'})
				patterns[np++] = patterns[i] + c;
	std::string names[63];
	int nn = 0;
	names[nn++] = "";
	for(int from = 0, to = 1; to < 63; from = to, to = nn)
		for(int i = from; i < to; i++)
			for(char c : {'a', 'b'})
				names[nn++] = names[i] + c;
	ASSERT_EQ(np, 1365);
	ASSERT_EQ(nn, 63);
	int failures = 0;
	for(auto& p : patterns)
		for(auto& n : names)
			if(WildcardMatch(p.c_str(), n.c_str()) != RecursiveMatch(p.c_str(), n.c_str()) && ++failures < 10)
				ADD_FAILURE() << p << " ~ " << n;
}

TEST(Wildcard, ManyStarsOnALongNameDoNotBacktrackWithoutEnd) {
	// Retrying every '*' by recursion takes time exponential in the stars here: years for
	// these patterns on a 5000-character name.
	std::string name(5000, 'a');
	const char *pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*b";
	EXPECT_FALSE(WildcardMatch(pattern, name.c_str()));
	EXPECT_FALSE(PatternMatch(pattern, name.c_str()));
	EXPECT_FALSE(MatchAnyPattern((std::string("x ") + pattern).c_str(), name.c_str()));
	EXPECT_TRUE(WildcardMatch(pattern, (name + "b").c_str()));
	EXPECT_FALSE(WildcardMatch("*?*?*?*?*?*?*?*?*?*?*?*?*c", name.c_str()));
	EXPECT_TRUE(WildcardMatch("*a*a*a*a*a*a*a*a*a*a*a*a*", name.c_str()));
}
