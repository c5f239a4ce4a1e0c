// The application's start and end: arguments, environment, translation files, the
// "--export-tr" option, the guarded main function and the exit code.
#include <Core/Core.h>

#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

namespace Qel {

namespace {

int  sExitCode;
bool sRunning;

Vector<WString>& ArgumentsW() {
	static Vector<WString> list;
	return list;
}

HashMap<WString, WString>& EnvironmentW() {
	static HashMap<WString, WString> map;
	return map;
}

void ReadArguments() {
	int argc = 0;
	wchar **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
	if(!argv)
		return;
	for(int i = 1; i < argc; i++)
		ArgumentsW().Add(WString(argv[i]));
	LocalFree(argv);
}

// Entries "name=value"; the name's '=' is looked for from the second character on, so the
// per-drive folders ("=C:=C:\dir") keep theirs.
void ReadEnvironment() {
	wchar *block = GetEnvironmentStringsW();
	if(!block)
		return;
	HashMap<WString, WString>& map = EnvironmentW();
	for(const wchar *s = block; *s; s += wcslen(s) + 1) {
		const wchar *eq = wcschr(s + 1, '=');
		const wchar *end = s + wcslen(s);
		WString key = ToUpper(WString(s, int((eq ? eq : end) - s)));
		map.GetAdd(key) = eq ? WString(eq + 1, int(end - eq - 1)) : WString();
	}
	FreeEnvironmentStringsW(block);
}

// The set of an export file from the fifth character of its language argument.
int ExportCharset(const WString& arg) {
	if(arg.GetLength() < 5)
		return CHARSET_UTF8;
	int c = arg[4];
	if(c >= 'A' && c <= 'J')
		return c - 'A' + 1;
	if(c >= '0' && c <= '8')
		return c - '0' + 15;
	return CHARSET_UTF8;
}

bool IsLanguageArgument(const Vector<WString>& args, int i) {
	return i < args.GetCount() && (args[i].GetLength() == 4 || args[i].GetLength() == 5);
}

// Writes the translations into a file next to the executable and ends the process: with 0,
// or with 1 when the file could not be written.
[[noreturn]] void ExportTranslations(const Vector<WString>& args, int i) {
	String name = "all";
	int charset = CHARSET_UTF8;
	int first = 0, second = 0;
	if(IsLanguageArgument(args, i + 1)) {
		name = args[i + 1].ToString();
		first = LanguageFromText(name);
		charset = ExportCharset(args[i + 1]);
	}
	name += ".tr";
	if(IsLanguageArgument(args, i + 2))
		second = LanguageFromText(args[i + 2].ToString());
	String path = FileInExeFolder(name);
	FileOut out(path);
	if(IsLanguageArgument(args, i + 1))
		WriteTranslationFile(out, SetLanguageCharset(first, charset),
		                     second ? SetLanguageCharset(second, charset) : 0);
	else {
		HashIndex<int> languages = GetTranslationLanguages();
		for(int lang : languages.GetKeys())
			WriteTranslationFile(out, SetLanguageCharset(lang, charset), 0);
	}
	bool ok = out.IsOpen();
	out.Close();
	ok = ok && !out.IsError();
	if(!ok) {
		String message = "--export-tr: cannot write " + path + "\n";
		fwrite(message.Begin(), 1, message.GetLength(), stderr);
	}
	exit(ok ? 0 : 1);
}

} // namespace

void InitAppEnvironment() {
	SetLanguage(LANG_EN_US);
	ReadArguments();
	ReadEnvironment();
	InitApplication();
}

void InitApplication() {
	LoadTranslationFiles(GetExeFolder());
	static WString option = "--export-tr";
	const Vector<WString>& args = ArgumentsW();
	for(int i = 0; i < args.GetCount(); i++)
		if(args[i] == option)
			ExportTranslations(args, i);
	sRunning = true;
}

void RunAppMain(void (*main)()) {
	try {
		main();
	}
	catch(ExitExc&) {
	}
}

void ExitAppEnvironment() {
	ShutdownThreads();
	sRunning = false;
}

void SetExitCode(int code) { sExitCode = code; }
int  GetExitCode()         { return sExitCode; }
bool IsMainRunning()       { return sRunning; }

void Exit(int code) {
	sExitCode = code;
	throw ExitExc();
}

const Vector<WString>& GetArgumentsW() { return ArgumentsW(); }

const Vector<String>& GetArguments() {
	static LazyMutex lock;
	static Vector<String> list;
	static bool done;
	Mutex::Lock __(lock);
	if(!done) {
		for(const WString& w : ArgumentsW())
			list.Add(w.ToString());
		done = true;
	}
	return list;
}

const HashMap<WString, WString>& GetEnvironmentMapW() { return EnvironmentW(); }

const HashMap<String, String>& GetEnvironmentMap() {
	static LazyMutex lock;
	static HashIndex<int> charsets;
	static OwnerArray<HashMap<String, String>> maps;
	Mutex::Lock __(lock);
	int cs = GetDefaultCharset();
	int i = charsets.Find(cs);
	if(i >= 0)
		return maps[i];
	charsets.Add(cs);
	HashMap<String, String>& map = maps.Add();
	const HashMap<WString, WString>& w = EnvironmentW();
	for(int j = 0; j < w.GetCount(); j++)
		map.Add(w.GetKey(j).ToString(), w[j].ToString());
	return map;
}

// The live environment through the system, which also sees what the C run time's putenv
// set after start-up.
String GetEnvironmentText(const char *name) {
	WString w = ToWide(name ? name : "");
	if(w.IsEmpty())
		return String();
	wchar h[512];
	DWORD n = GetEnvironmentVariableW(w, h, 512);
	if(n == 0)
		return String();
	if(n < 512)
		return FromWString(h);
	Vector<wchar> big;
	big.SetCount(n);
	DWORD m = GetEnvironmentVariableW(w, big.begin(), n);
	return m && m < n ? FromWString(big.begin()) : String();
}

void LoadTranslationFiles(const char *folder) {
	if(!folder)
		folder = "";
	for(FindFile ff(AppendFileName(folder, "*.tr")); ff.IsOpen(); ff.Next())
		LoadTranslationFile(AppendFileName(folder, ff.GetName()));
}

} // namespace Qel
