/*
 * Checks the functions that answer where the program, its configuration, its data and the user's
 * folders are, then the opening of URLs and the clipboard format codes. The path settings belong
 * to the process, so tests that change them hold a PathSettingsScope, which resets them on the way
 * out. The browser tests go through a real handler that appends to a file: each makes a URL of its
 * own, opens it and polls the file until it appears.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

// Puts the process-wide path settings back when a test has changed them.
struct PathSettingsScope {
	// Runs on each way out of a test, a failed ASSERT included, so a changed setting cannot leak
	// into the next test.
	~PathSettingsScope() {
		SetAppName("");
		SetHomeDirectory("");
		SetConfigFolder("");
		UseHomeConfigFolder(false);
		SetDataFolder(nullptr);
		SetEnvironmentVariableA("QEL_MAIN__", nullptr);
	}
};

// A null value removes the variable, which differs from setting it to an empty text.
void SetEnv(const char *name, const char *value) { SetEnvironmentVariableA(name, value); }

// The URLs the test prefix's handler of http and https has recorded.
String OpenedUrls() { return LoadFile("C:\\qel\\opened-urls.txt"); }

bool WaitForOpened(const String& url) {
	for(int i = 0; i < 600; i++) { // up to a minute: cmd.exe starts slowly on a busy machine
		// The line end belongs to the search, so a URL that is only the beginning of a recorded
		// one does not match.
		if(OpenedUrls().Find(url + "\r\n") >= 0)
			return true;
		Sleep(100);
	}
	return false;
}

String UniqueUrl(const char *what) {
	// Process id and tick count keep the URL apart from those that earlier runs left in the file.
	return Sprintf("http://127.0.0.1:9/qeltest-%lu-%lu-%s", GetCurrentProcessId(), GetTickCount(), what);
}

} // namespace

TEST(AppPaths, Executable) {
	char exe[MAX_PATH];
	GetModuleFileNameA(nullptr, exe, MAX_PATH);
	EXPECT_EQ(GetExeFilePath(), exe);
	EXPECT_EQ(GetExeFolder() + "\\CoreTest.exe", exe);
	EXPECT_EQ(GetExeTitle(), "CoreTest");
	EXPECT_EQ(FileInExeFolder("x.ini"), GetExeFolder() + "\\x.ini");
	PathSettingsScope scope;
	EXPECT_EQ(GetAppName(), "CoreTest");
	SetAppName("qeltestapp");
	EXPECT_EQ(GetAppName(), "qeltestapp");
	SetAppName(String(std::string(300, 'n').c_str())); // too long for the setting: refused
	EXPECT_EQ(GetAppName(), "qeltestapp");
	EXPECT_EQ(GetProductTag(), "qel");
	// Joined without a separator, unlike the executable's folder above: the temporary folder's
	// path already ends with one.
	EXPECT_EQ(FileInTempFolder("t.txt"), GetTempFolder() + "t.txt");
}

TEST(AppPaths, HomeFolderFromTheEnvironment) {
	PathSettingsScope scope;
	// An empty home makes the next GetHomeDirectory() compute it from HOMEDRIVE and HOMEPATH;
	// without this a value cached earlier would be returned.
	SetHomeDirectory("");
	SetEnv("HOMEDRIVE", "C:");
	SetEnv("HOMEPATH", "\\Users\\ann");
	EXPECT_EQ(GetHomeDirectory(), "C:\\Users\\ann");
	SetEnv("HOMEPATH", "\\Users\\bob"); // computed once
	EXPECT_EQ(GetHomeDirectory(), "C:\\Users\\ann");
	EXPECT_EQ(FileInHomeDirectory("a"), "C:\\Users\\ann\\a");
	SetHomeDirectory("");
	SetEnv("HOMEDRIVE", nullptr);
	SetEnv("HOMEPATH", nullptr);
	EXPECT_EQ(GetHomeDirectory(), "");
	SetEnv("HOMEDRIVE", "C:");
	SetEnv("HOMEPATH", ("\\" + std::string(300, 'h')).c_str()); // more than the setting holds
	EXPECT_EQ(GetHomeDirectory(), "");
	SetEnv("HOMEPATH", "\\later");
	EXPECT_EQ(GetHomeDirectory(), "C:\\later"); // an empty home is computed again
	// PathSettingsScope does not cover these two variables, so the test removes them itself.
	SetEnv("HOMEDRIVE", nullptr);
	SetEnv("HOMEPATH", nullptr);
}

TEST(AppPaths, ConfigurationFolders) {
	PathSettingsScope scope;
	TempFolder tmp;
	EXPECT_EQ(ConfigFilePath("q.ini"), FileInExeFolder("q.ini"));
	EXPECT_EQ(GetConfigFolder(), GetExeFolder());
	EXPECT_EQ(DefaultConfigFilePath(), FileInExeFolder("CoreTest.cfg"));
	SetAppName("qeltestapp");
	SetHomeDirectory(tmp.GetPath());
	UseHomeConfigFolder(true);
	EXPECT_EQ(ConfigFilePath("q.ini"), tmp("qeltestapp\\q.ini"));
	// The test never creates this folder, so it is the configuration calls above that did.
	EXPECT_TRUE(DirectoryExists(tmp("qeltestapp")));
	EXPECT_EQ(DefaultConfigFilePath(), tmp("qeltestapp\\qeltestapp.cfg"));
	SetConfigFolder(tmp("conf")); // wins over the per-user mode
	EXPECT_EQ(ConfigFilePath("q.ini"), tmp("conf\\q.ini"));
	EXPECT_EQ(GetConfigFolder(), tmp("conf"));
}

// Each step overrides the one before: the executable's folder, then QEL_MAIN__, then
// SetDataFolder(), which wins although the variable is still set.
TEST(AppPaths, DataFiles) {
	PathSettingsScope scope;
	EXPECT_EQ(GetDataFilePath("a.bin"), FileInExeFolder("a.bin"));
	SetEnv("QEL_MAIN__", "D:\\data");
	EXPECT_EQ(GetDataFilePath("a.bin"), "D:\\data\\a.bin");
	TempFolder tmp;
	SetDataFolder(tmp.GetPath());
	EXPECT_EQ(GetDataFilePath("a.bin"), tmp("a.bin"));
	SaveFile(tmp("a.bin"), "data");
	EXPECT_EQ(LoadDataFile("a.bin"), "data");
	// A missing file gives the null marker, so callers can tell it from an empty one.
	EXPECT_TRUE(LoadDataFile("none.bin").IsNullMarker());
}

TEST(AppPaths, KnownFolders) {
	String (*folders[])() = {GetDesktopFolder, GetDocumentsFolder, GetAppDataFolder, GetProgramFilesFolder,
	                         GetTemplatesFolder};
	for(auto folder : folders)
		EXPECT_TRUE(DirectoryExists(folder())) << folder();
	// An identifier that names no folder gives an empty path.
	EXPECT_EQ(GetShellFolder(0x7777), "");
	String downloads = GetDownloadsFolder();
	EXPECT_TRUE(downloads.EndsWith("\\Downloads")) << downloads;
}

TEST(AppPaths, OpenInBrowserReachesTheHandler) {
	String url = UniqueUrl("direct");
	OpenInBrowser(url);
	EXPECT_TRUE(WaitForOpened(url)) << url;
}

namespace {

// Atomic because the opener runs first on the test's thread and then on the retry's.
std::atomic<int>   sCalls;
std::atomic<dword> sRetryThread;
wchar_t            sRetryText[256];

// Stands in for the shell call. ShellExecute reports failure as a value of 32 or less, so the 2
// makes the first call fail, and the second really opens the URL.
intptr_t sFailFirst(const wchar *url) {
	if(sCalls++ == 0)
		return 2; // ERROR_FILE_NOT_FOUND: the first call fails
	sRetryThread = GetCurrentThreadId();
	// At most 255 characters are copied into the zero-initialized array of 256, so the text stays
	// terminated.
	wcsncpy(sRetryText, url, 255);
	return (intptr_t)ShellExecuteW(nullptr, L"open", url, nullptr, L".", SW_SHOWDEFAULT);
}

} // namespace

TEST(AppPaths, OpenInBrowserRetriesOnAThreadOfItsOwn) {
	String url = UniqueUrl("retried");
	sCalls = 0;
	ShellOpener__ previous = SetShellOpener__(sFailFirst);
	OpenInBrowser(url);
	bool opened = WaitForOpened(url);
	// The previous opener goes back before the results are checked, so later tests use it whatever
	// they show.
	SetShellOpener__(previous);
	EXPECT_TRUE(opened) << url;
	EXPECT_EQ(sCalls, 2);
	EXPECT_NE(sRetryThread, GetCurrentThreadId());
	EXPECT_EQ(FromWString(sRetryText), url); // the whole text with its NUL
}

TEST(ClipboardFormat, Codes) {
	EXPECT_EQ(GetClipboardFormatCode("text"), 1);
	EXPECT_EQ(GetClipboardFormatCode("wtext"), 13);
	EXPECT_EQ(GetClipboardFormatCode("dib"), 8);
	EXPECT_EQ(GetClipboardFormatCode("files"), 15);
	EXPECT_EQ(ClipboardFormatOf("files"), 15);
	int html = GetClipboardFormatCode("HTML Format");
	// Windows gives registered formats numbers from 0xC000 to 0xFFFF, while the predefined ones
	// above are small constants.
	EXPECT_GE(html, 0xC000);
	EXPECT_EQ(GetClipboardFormatCode(String("HTML Format")), html);
	EXPECT_EQ((int)RegisterClipboardFormatA("HTML Format"), html);
	// Built-in names are case-sensitive: "Text" is registered as a new format instead of giving 1.
	int text = GetClipboardFormatCode("Text"); // not a built-in name
	EXPECT_GE(text, 0xC000);
	EXPECT_NE(text, html);
	EXPECT_EQ(GetClipboardFormatCode(ClipboardFormatNumber(49161)), 49161);
	EXPECT_EQ(GetClipboardFormatCode(ClipboardFormatNumber(65534)), 65534);
	EXPECT_EQ(GetClipboardFormatCode(nullptr), 0);
}
