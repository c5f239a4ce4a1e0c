// The file selector's runs without a user: the prompts go to a hook that counts them, and a
// timed call acts inside the modal loop. A base folder that cannot be read ends the run
// before it opens; several chosen files are checked together, one question for all; names
// that cannot be files are refused and the others come back in normal form, as the system
// opens or makes them; the recent folders keep eight accepted full paths.
#include "WidgetFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using QelTest::TempFolder;
using QelTest::Touch;

namespace {

struct Prompts {
	int calls = 0;
	std::vector<std::string> texts;
} sPrompts;

int CountingHook(const Function<void(const String&)>&, const char *, const Image&, const char *qtf,
                 bool, const char *, const char *, const char *, int, const Image&, const Image&,
                 const Image&)
{
	sPrompts.calls++;
	sPrompts.texts.push_back(qtf);
	return 1; // OK
}

// The window system up and the prompts counted, for one test.
struct PromptScope {
	PromptScope()  { InitWindowSystem(GetModuleHandleA(nullptr)); sPrompts = Prompts(); InstallPromptHook(CountingHook); }
	~PromptScope() { InstallPromptHook(nullptr); }
};

// The dialog with the parts a test acts on in reach.
struct Dialog : FileSel {
	using FileSel::list;
	using FileSel::lru;
	using FileSel::CheckNames;
	using FileSel::mode;

	// One run in folder d that the loop ends with code at once.
	bool RunIn(const String& d, int code) {
		ActiveDir(d);
		static int id;
		SetTimedCall(0, [this, code] { EndModal(code); }, &id);
		bool accepted = ExecuteOpen();
		KillTimedCalls(&id);
		return accepted;
	}
};

} // namespace

TEST(FileSelRun, UnreadableBaseFolderEndsTheRunUnopened)
{
	PromptScope prompts;
	TempFolder tmp;
	FileSel fs;
	fs.BaseDir(tmp("missing"));
	bool opened = false;
	static int id;
	SetTimedCall(500, [&] { opened = true; fs.EndModal(IDOK); }, &id);
	bool accepted = fs.ExecuteOpen();
	KillTimedCalls(&id);
	EXPECT_FALSE(accepted);
	EXPECT_FALSE(opened);
	EXPECT_FALSE(fs.IsWindowOpen());
	EXPECT_EQ(sPrompts.calls, 1); // the warning that the folder cannot be read
}

TEST(FileSelRun, ChosenFilesAreCheckedOnce)
{
	PromptScope prompts;
	TempFolder tmp;
	for(const char *n : { "a.txt", "b.txt", "c.txt", "d.txt" })
		Touch(tmp(n));
	Dialog fs;
	fs.Multi();
	fs.AddAllFilesType();
	fs.ActiveDir(tmp.GetPath());
	static int id, stop;
	// Three entries chosen (one named twice); two of them vanish before OK: one question
	// names both, each once.
	SetTimedCall(300, [&] {
		FileList& list = fs.list;
		list.Clear();
		for(const char *n : { "a.txt", "b.txt", "c.txt", "d.txt" })
			list.Add(n);
		for(int i = 0; i < 3; i++)
			list.SelectOne(i, true);
		fs.file.PutValue(Value(String("a.txt b.txt c.txt b.txt")));
		RemoveFile(tmp("b.txt"));
		RemoveFile(tmp("c.txt"));
		fs.ok.RunAction();
	}, &id);
	SetTimedCall(5000, [&] { fs.EndModal(IDCANCEL); }, &stop);
	bool accepted = fs.ExecuteOpen();
	KillTimedCalls(&id);
	KillTimedCalls(&stop);
	ASSERT_TRUE(accepted);
	ASSERT_EQ(sPrompts.calls, 1);
	String q = sPrompts.texts[0].c_str();
	int b = q.Find(PlainToQtf(tmp("b.txt")));
	EXPECT_GE(b, 0);
	EXPECT_LT(q.Find(PlainToQtf(tmp("b.txt")), b + 1), 0);   // a name given twice: named once
	EXPECT_GE(q.Find(PlainToQtf(tmp("c.txt"))), 0);
	EXPECT_GE(q.Find("do not exist."), 0);
	ASSERT_EQ(fs.GetCount(), 4);
	EXPECT_EQ(fs.GetFile(0), AppendFileName(tmp.GetPath(), "a.txt"));
	EXPECT_EQ(fs.GetFile(2), AppendFileName(tmp.GetPath(), "c.txt"));
}

// What the system makes of a path: in open mode whether it opens a disk file there (through
// CreateFileW and _wfopen), in save mode whether it makes one under the name the path ends
// in (through CreateFileW; the file is removed again).
static bool SystemHasDiskFile(const String& path, int mode)
{
	WString w = ToWide(path);
	bool save = mode == FileSel::SAVE_MODE;
	HANDLE h = CreateFileW(w.Begin(), save ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, nullptr,
	                       save ? CREATE_NEW : OPEN_EXISTING, 0, nullptr);
	if(h == INVALID_HANDLE_VALUE)
		return false;
	bool disk = GetFileType(h) == FILE_TYPE_DISK;
	CloseHandle(h);
	if(save) {
		WIN32_FIND_DATAW d;
		HANDLE f = disk ? FindFirstFileW(w.Begin(), &d) : INVALID_HANDLE_VALUE;
		disk = f != INVALID_HANDLE_VALUE && WideToString(d.cFileName) == GetFileNamePart(path);
		if(f != INVALID_HANDLE_VALUE)
			FindClose(f);
		DeleteFileW(w.Begin());
		return disk;
	}
	FILE *r = disk ? _wfopen(w.Begin(), L"rb") : nullptr;
	if(r)
		fclose(r);
	return r != nullptr;
}

TEST(FileSelRun, NamesThatCannotBeFilesAreRefusedOthersComeBackNormal)
{
	PromptScope prompts;
	TempFolder tmp;
	Touch(tmp("a.txt"));
	ASSERT_TRUE(CreateFolder(tmp("sub")));
	String base = GetFileNamePart(tmp.GetPath());
	std::string longest(255, 'x'), over(256, 'x'), issue(300, 'y');
	std::string longestEnd = longest + ". ", longestTxt = std::string(251, 'x') + ".txt";
	issue += ".txt";
	// What the system does with the path: opens or makes a disk file there (ours), makes none
	// (none), or makes one though Windows keeps the name for itself or reads it otherwise
	// (rule: Wine does not follow it).
	enum { OURS, NONE, RULE };
	// What the run gives: the chosen path, with no question asked, or the refusal's text
	// ending in the reason.
	struct Case { int mode; const char *typed; const char *path; const char *refusal; int system; } cases[] = {
		{ FileSel::OPEN_MODE, "CON", "CON", " is not a valid file name.", NONE },
		{ FileSel::OPEN_MODE, "nul", "nul", " is not a valid file name.", NONE },
		{ FileSel::OPEN_MODE, "CONIN$", "CONIN$", " is not a valid file name.", NONE },
		{ FileSel::OPEN_MODE, "conout$.txt", "conout$.txt", " is not a valid file name.", NONE },
		{ FileSel::OPEN_MODE, "Clock$", "Clock$", " is not a valid file name.", RULE },
		{ FileSel::OPEN_MODE, "...", "...", " is not a valid file name.", NONE },
		{ FileSel::OPEN_MODE, ". .", ". .", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "aux .txt", "aux .txt", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "Com1.log", "Com1.log", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "lpt9", "lpt9", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "CONOUT$ .log", "CONOUT$ .log", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "clock$.txt", "clock$.txt", " is not a valid file name.", RULE },
		{ FileSel::SAVE_MODE, "a<b.txt", "a<b.txt", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "a|b.txt", "a|b.txt", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "sub\\a:b.txt", "sub\\a:b.txt", " is not a valid file name.", RULE },
		{ FileSel::SAVE_MODE, over.c_str(), over.c_str(), " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, issue.c_str(), issue.c_str(), " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "...", "...", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "sub\\....", "sub\\....", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "   ", "   ", " is not a valid file name.", NONE },
		{ FileSel::SAVE_MODE, "x:y.txt", "x:\\", " does not exist.", NONE },
		{ FileSel::OPEN_MODE, "q:\\data\\a.txt", "q:\\data", " does not exist.", NONE },
		{ FileSel::SAVE_MODE, "nowhere\\new.txt", "nowhere", " does not exist.", NONE },
		{ FileSel::SAVE_MODE, "COM0.txt", "COM0.txt", nullptr, OURS },   // no device has these names
		{ FileSel::SAVE_MODE, "CONSOLE.txt", "CONSOLE.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "CONIN.txt", "CONIN.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "sub\\..\\new.txt", "new.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "sub\\.\\new.txt", "sub\\new.txt", nullptr, OURS },
		{ FileSel::OPEN_MODE, "..\\\x01\\a.txt", "a.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "C:\\qel-never-made-\x02.txt", "C:\\qel-never-made-\x02.txt", nullptr, OURS }, // a root
		{ FileSel::OPEN_MODE, "a.txt ", "a.txt", nullptr, OURS },    // the system drops the end
		{ FileSel::OPEN_MODE, "a.txt. .", "a.txt", nullptr, OURS },
		{ FileSel::OPEN_MODE, "\"a.txt \"", "a.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "new.txt ", "new.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, "a.b.", "a.b", nullptr, OURS },
		{ FileSel::SAVE_MODE, " lead.txt", " lead.txt", nullptr, OURS },
		{ FileSel::SAVE_MODE, longest.c_str(), longest.c_str(), nullptr, OURS },
		{ FileSel::SAVE_MODE, longestEnd.c_str(), longest.c_str(), nullptr, OURS },
		{ FileSel::SAVE_MODE, longestTxt.c_str(), longestTxt.c_str(), nullptr, OURS },
	};
	Dialog fs;                 // no type: typed names get no extension
	fs.ActiveDir(tmp.GetPath());
	for(const Case& c : cases) {
		String typed = String(c.typed);
		String pid = Sprintf("%lu", GetCurrentProcessId());
		typed.Replace("\x01", base);
		typed.Replace("\x02", pid);
		std::string shown = std::string(c.typed).substr(0, 40);
		sPrompts = Prompts();
		fs.mode = c.mode;      // the checks as the run's OK action makes them
		fs.SetInLoop(true);
		fs.file.PutValue(Value(typed));
		fs.CheckNames();
		bool accepted = !fs.InLoop() && fs.GetLoopResult() == IDOK;
		String path = IsFullPath(c.path) ? String(c.path) : AppendFileName(tmp.GetPath(), c.path);
		path.Replace("\x02", pid);
		if(c.refusal) {
			EXPECT_FALSE(accepted) << shown;
			EXPECT_EQ(sPrompts.texts.size(), 1u) << shown;
			if(!sPrompts.texts.empty()) {
				EXPECT_EQ(sPrompts.texts[0], std::string((PlainToQtf(path) + c.refusal).Begin())) << shown;
			}
		}
		else {
			EXPECT_TRUE(accepted) << shown;
			EXPECT_EQ(sPrompts.calls, 0) << shown;
			EXPECT_EQ(fs.GetFile(0), path) << shown;
			path = fs.GetFile(0);
		}
		if(c.system != RULE) {
			String tested = !c.refusal ? path : IsFullPath(typed) ? typed
			                : NormalizePathFromCurrent(AppendFileName(tmp.GetPath(), typed));
			EXPECT_EQ(SystemHasDiskFile(tested, c.mode), c.system == OURS) << shown;
		}
	}
}

TEST(FileSelRun, RecentFoldersKeepEightAcceptedFullPaths)
{
	PromptScope prompts;
	TempFolder tmp;
	Dialog fs;
	std::vector<String> dirs;
	for(int i = 0; i < 9; i++) {
		dirs.push_back(tmp(Sprintf("d%d", i)));
		ASSERT_TRUE(CreateFolder(dirs.back()));
	}
	for(int i = 1; i <= 8; i++)                 // d1 is the newest, d8 the oldest
		fs.lru.Add(dirs[i]);
	EXPECT_FALSE(fs.RunIn(dirs[0], IDCANCEL));  // cancelled: nothing recorded
	EXPECT_TRUE(fs.RunIn("C:\\", IDOK));        // a drive root is not recorded
	ASSERT_EQ(fs.lru.GetCount(), 8);
	EXPECT_EQ(fs.lru[0], dirs[1]);
	EXPECT_TRUE(fs.RunIn(dirs[0], IDOK));       // a ninth: d8 goes
	ASSERT_EQ(fs.lru.GetCount(), 8);
	EXPECT_EQ(fs.lru[0], dirs[0]);
	EXPECT_EQ(fs.lru[7], dirs[7]);
	EXPECT_TRUE(fs.RunIn(dirs[4], IDOK));       // again: to the front
	ASSERT_EQ(fs.lru.GetCount(), 8);
	EXPECT_EQ(fs.lru[0], dirs[4]);
	EXPECT_EQ(fs.lru[1], dirs[0]);
	EXPECT_EQ(sPrompts.calls, 0);
}
