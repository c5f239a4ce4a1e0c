// The application environment through a child program with the framework's entry sequence
// (tests/child/AppChild.cpp), each run from a copy in a folder of its own, so its ".tr", ".ini"
// and ".log" files next to the executable are the test's.
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

// A temporary folder with one renamed copy of AppChild.exe in it. The name matters, because the
// child derives file names such as its log's from its own. Calling the object with a file name
// gives the path of that file next to the copy.
class ChildFolder {
public:
	explicit ChildFolder(const char *name = "app.exe") : exe(folder(name)) {
		// A constructor cannot use ASSERT_TRUE, so a failed copy is recorded and the test goes on
		// to failing runs. AppChild.exe has to lie in the test program's folder.
		std::string source = TestProgramFolder() + "\\AppChild.exe";
		EXPECT_TRUE(CopyFileA(source.c_str(), exe, FALSE));
	}

	// The exit code; the output in out.
	int Run(const std::string& args, std::string& out, const wchar_t *environment = nullptr) {
		out.clear();
		// The program path is quoted here because a temporary path may hold spaces; args is passed
		// as it stands, so callers quote their own arguments.
		return RunProgram("\"" + std::string(exe) + "\" " + args, out, environment, exe);
	}
	String operator()(const char *name) const { return folder(name); }
	const TempFolder& Folder() const           { return folder; }

private:
	// Must stay declared before exe: members are initialized in declaration order, and exe is
	// built from folder.
	TempFolder folder;
	String     exe;
};

// The process's environment without the entries named (in any case) as one of names, then
// the extra entries.
std::wstring Environment(std::initializer_list<const wchar_t *> names,
                         std::initializer_list<const wchar_t *> extra) {
	std::wstring block;
	wchar_t *env = GetEnvironmentStringsW();
	// The block is a run of NUL-terminated entries ended by an empty one, so the step is the
	// entry's length plus its NUL.
	for(const wchar_t *s = env; *s; s += wcslen(s) + 1) {
		bool drop = false;
		// The character after the prefix must be '=', so QELTEST_E drops "QELTEST_E=1" but keeps
		// "QELTEST_E2=a". The s[...] read stays inside the entry, since it happens only once the
		// whole name has matched.
		for(const wchar_t *n : names)
			drop = drop || (_wcsnicmp(s, n, wcslen(n)) == 0 && s[wcslen(n)] == L'=');
		if(!drop)
			block.append(s, wcslen(s) + 1);
	}
	FreeEnvironmentStringsW(env);
	// Extras go in as given, neither sorted nor merged, which lets a test pass two spellings of
	// one name or an entry without '='.
	for(const wchar_t *e : extra)
		block.append(e, wcslen(e) + 1);
	// The empty entry that ends the block; each entry before it already carries its own NUL.
	block.push_back(0);
	return block;
}

} // namespace

TEST(AppEnvironment, ArgumentsAndExitCodes) {
	ChildFolder child;
	std::string out;
	// Four arguments reach the child: a plain one, one with a space, an empty one that is not
	// lost, and one with an escaped quote.
	EXPECT_EQ(child.Run("args a \"b c\" \"\" d\\\"e", out), 0);
	EXPECT_EQ(out, "arg:a\narg:b c\narg:\narg:d\"e\nmain returns\n");
	EXPECT_EQ(child.Run("exit 3", out), 3);
	EXPECT_EQ(out, ""); // Exit unwinds the main function
	EXPECT_EQ(child.Run("code 5", out), 5);
	EXPECT_EQ(out, "main returns\n");
	EXPECT_EQ(child.Run("running", out), 0);
	EXPECT_EQ(out, "running\nmain returns\n");
	EXPECT_EQ(child.Run("", out), 0);
}

TEST(AppEnvironment, TheExitWaitsForCountedThreads) {
	ChildFolder child;
	std::string out;
	EXPECT_EQ(child.Run("thread", out), 0);
	// The order of the lines is the proof: the thread writes after main has returned, so the
	// process was still waiting for it.
	EXPECT_EQ(out, "main returns\nthread ended\n");
}

TEST(AppEnvironment, EnvironmentMap) {
	ChildFolder child;
	// PATH and QELTEST_E are taken out of the inherited environment first, so the results depend
	// only on the entries listed here.
	std::wstring env = Environment({L"PATH", L"QELTEST_E"},
	                               {L"Path=x", L"PATH=y", L"=C:=C:\\dir", L"qeltest_e=low",
	                                L"QELTEST_NOVALUE", L"QELTEST_E2=a=b", L"QELTEST_L=caf\u00e9"});
	struct Case {
		const char *name, *out;
	} cases[] = {
		{"PATH", "env:y:1\n"},          // the later of two names that differ in case
		{"=C:", "env:C:\\dir:1\n"},      // the per-drive folder keeps its '='
		{"QELTEST_E", "env:low:1\n"},   // keys upper-cased, values as they are
		{"qeltest_e", "env:<none>:1\n"},
		{"QELTEST_NOVALUE", "env::1\n"},
		{"QELTEST_E2", "env:a=b:1\n"},
	};
	for(const Case& c : cases) {
		std::string out;
		EXPECT_EQ(child.Run(std::string("env ") + c.name, out, env.c_str()), 0);
		EXPECT_EQ(out, std::string(c.out) + "main returns\n") << c.name;
	}
	std::string out;
	EXPECT_EQ(child.Run("envsets QELTEST_L", out, env.c_str()), 0);
	// The same value in both sets: the last letter is C3 A9 as UTF-8 bytes in the first and the
	// single unit E9 in the second.
	EXPECT_EQ(out, "envsets:636166C3A9:636166E9:two maps\nmain returns\n");
}

TEST(AppEnvironment, IniFileCandidates) {
	ChildFolder child;
	SaveFile(child("q.ini"), "QELTEST_K=next to the executable\n");
	SaveFile(child("comments.ini"), "// nothing but comments\n");
	SaveFile(child("set.ini"), "QELTEST_K=set\n");
	std::string out;
	child.Run("ini-file \"" + std::string(child("set.ini")) + "\" QELTEST_K", out);
	EXPECT_EQ(out, "ini:set\nmain returns\n");
	// A file that yields no entries does not count as found, so the search goes on to q.ini next
	// to the executable.
	child.Run("ini-file \"" + std::string(child("comments.ini")) + "\" QELTEST_K", out);
	EXPECT_EQ(out, "ini:next to the executable\nmain returns\n");
	child.Run("ini-file \"\" QELTEST_K", out); // the configuration folder: the executable's
	EXPECT_EQ(out, "ini:next to the executable\nmain returns\n");
}

TEST(AppEnvironment, LogNamedAfterTheExecutable) {
	// With or without an extension the log is app.log: ".exe" is replaced, and a bare name just
	// gets ".log".
	for(const char *name : {"app.exe", "app"}) {
		ChildFolder child(name);
		std::string out;
		EXPECT_EQ(child.Run("logpath", out), 0);
		EXPECT_EQ(out, "log:" + std::string(child("app.log")) + "\nmain returns\n") << name;
		EXPECT_EQ(LoadFile(child("app.log")).Mid(0, 2), "* ");
	}
}

// Four letters choose the language and an optional fifth the charset: DEDEA gives iso8859-1, DEDE
// alone UTF-8. Without a language, or with six letters, the export goes to all.tr.
TEST(AppEnvironment, ExportTranslations) {
	struct Case {
		const char *args, *file, *language;
	} cases[] = {
		{"--export-tr DEDEA", "DEDEA.tr", "DE-DE iso8859-1"},
		{"--export-tr DEDE", "DEDE.tr", "DE-DE UTF-8"},
		{"--export-tr de-DE", "de-DE.tr", "DE-DE iso8859-5"}, // the fifth character is E
		{"--export-tr CSCZ0 ENUS", "CSCZ0.tr", "CS-CZ windows-1250"},
		{"first --export-tr", "all.tr", "CS-CZ UTF-8"},
		{"--export-tr ABCDEF", "all.tr", "CS-CZ UTF-8"},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.args);
		ChildFolder child;
		std::string out;
		EXPECT_EQ(child.Run(c.args, out), 0);
		// Not even "main returns" is printed, so the export takes the place of the main function.
		EXPECT_EQ(out, "");
		String text = LoadFile(child(c.file));
		// ASSERT leaves the whole test, not just this case, so the remaining cases do not run
		// after a failure here.
		ASSERT_FALSE(text.IsNullMarker());
		EXPECT_NE(text.Find(String("LANGUAGE \"") + c.language + "\";\r\n"), -1) << text.Mid(0, 200);
		EXPECT_TRUE(LoadTranslationFile(child(c.file)));
	}
	ChildFolder child;
	std::string out;
	EXPECT_EQ(child.Run("--EXPORT-TR DEDE", out), 0); // the option is case-sensitive
	EXPECT_EQ(out, "main returns\n");
	// The listing puts a space after each name; the executable alone means that no file was
	// exported.
	EXPECT_EQ(child.Folder().Names(), "app.exe ");
}

TEST(AppEnvironment, ExportIncludesTheFilesNextToTheExecutable) {
	ChildFolder child;
	SaveFile(child("extra.tr"), "LANGUAGE \"DE-DE\";\r\n\"Aborted by user.\",\r\n\t\"Vom Test abgebrochen.\";\r\n");
	// The semicolon after the language is absent, and the export must still succeed with the texts
	// of extra.tr.
	SaveFile(child("broken.tr"), "LANGUAGE \"DE-DE\"\r\n"); // skipped
	std::string out;
	EXPECT_EQ(child.Run("--export-tr DEDE", out), 0);
	String text = LoadFile(child("DEDE.tr"));
	EXPECT_NE(text.Find("\"Aborted by user.\",\r\n\t\"Vom Test abgebrochen.\";\r\n"), -1);
}

TEST(AppEnvironment, ExportThatCannotWriteFails) {
	ChildFolder child;
	// A folder of that name keeps the file from being created, whatever rights the user has.
	CreateDirectoryA(child("DEDE.tr"), nullptr); // in the file's way
	std::string out;
	EXPECT_EQ(child.Run("--export-tr DEDE", out), 1);
	EXPECT_EQ(out, "--export-tr: cannot write " + std::string(child("DEDE.tr")) + "\r\n");
}
