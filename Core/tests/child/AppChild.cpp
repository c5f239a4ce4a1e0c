// An application with the framework's entry sequence, for the tests of the application
// environment, the INI lookup, the log's name and the crash handler. Its main function reads
// its arguments:
//   args                   prints each argument
//   env NAME               prints the value of NAME in the wide environment map and how many
//                          keys equal NAME without case
//   envsets NAME           the value of NAME in the 8-bit maps under UTF-8 and under 1252
//   exit N / code N        Exit(N) / SetExitCode(N) and return
//   thread                 starts a counted thread that prints when it ends
//   ini-file PATH KEY      SetIniFile(PATH), then prints the key's value
//   logpath                prints the standard log's path
//   crash SUFFIX LOGPATH [FILE]  installs the crash handler (with the crash file's name when
//                          given) and writes through a null pointer
//   running                prints IsMainRunning()
//   probe                  a timed section and a hit counter, reported at exit
//   log END LOGPATH        two threads log 2,000 numbered lines each ("a 0000 ..."), a static
//                          object logs "last" when it is destroyed; then END: "return" returns
//                          from main, "panic" panics, "crash" crashes with the handler
//                          installed (the process ends right after it), "wait" prints
//                          "logged" and sleeps until it is killed
#include <Core/Core.h>

#include <windows.h>
#include <stdio.h>
#include <fcntl.h>
#include <io.h>

using namespace Qel;

static void Print(const String& s) {
	fwrite(s.Begin(), 1, s.GetLength(), stdout);
	fputc('\n', stdout);
	fflush(stdout);
}

static String Hex(const String& s) {
	String r;
	for(int i = 0; i < s.GetLength(); i++)
		r += Sprintf("%02X", (byte)s[i]);
	return r;
}

static void Timed() {
	static HitCounter hits("child hits"); // constructed first, so reported last
	TIMING("child probe");
	hits.count++;
}

// Destroyed at the program's end, after the log has written what it held.
static struct LastWords {
	bool armed = false;
	~LastWords() {
		if(armed)
			GetStdLog() << "last\n";
	}
} sLastWords;

static void LogLines(const char *name) {
	for(int i = 0; i < 2000; i++)
		GetStdLog() << Sprintf("%s %04d %.*s\n", name, i, i % 70, "......................................................................");
}

static LONG WINAPI EndAtOnce(EXCEPTION_POINTERS *p) {
	TerminateProcess(GetCurrentProcess(), p->ExceptionRecord->ExceptionCode);
	return EXCEPTION_CONTINUE_SEARCH;
}

static void AppMain() {
	const Vector<String>& args = GetArguments();
	String cmd = args.GetCount() ? args[0] : String();
	auto arg = [&](int i) { return i < args.GetCount() ? args[i] : String(); };
	if(cmd == "args")
		for(int i = 1; i < args.GetCount(); i++)
			Print("arg:" + args[i]);
	else if(cmd == "env") {
		const HashMap<WString, WString>& map = GetEnvironmentMapW();
		int same = 0;
		for(const WString& k : map.GetKeys())
			same += ToUpper(k) == ToUpper(WString(arg(1)));
		int i = map.Find(WString(arg(1)));
		Print("env:" + (i >= 0 ? map[i].ToString() : String("<none>")) + Sprintf(":%d", same));
	}
	else if(cmd == "envsets") {
		String utf8 = GetEnvironmentMap().Get(arg(1), String("<none>"));
		const HashMap<String, String> *a = &GetEnvironmentMap();
		SetDefaultCharset(CharsetByName("windows-1252"));
		String cp = GetEnvironmentMap().Get(arg(1), String("<none>"));
		bool other = a != &GetEnvironmentMap();
		SetDefaultCharset(CHARSET_UTF8);
		Print("envsets:" + Hex(utf8) + ":" + Hex(cp) + (other ? ":two maps" : ":one map"));
	}
	else if(cmd == "exit")
		Exit(atoi(arg(1)));
	else if(cmd == "code")
		SetExitCode(atoi(arg(1)));
	else if(cmd == "thread") {
		Thread t;
		t.Run([] {
			Sleep(200);
			Print("thread ended");
		});
		t.Detach();
	}
	else if(cmd == "ini-file") {
		SetIniFile(arg(1));
		Print("ini:" + GetIniText(arg(2)));
	}
	else if(cmd == "logpath") {
		GetStdLog();
		Print("log:" + GetLogPath());
	}
	else if(cmd == "crash") {
		SetLogPath(arg(2));
		if(args.GetCount() > 3)
			SetCrashFileName(arg(3));
		InstallCrashHandler(arg(1));
		Print("crashing");
		int *volatile address = nullptr;
		*address = 1;
	}
	else if(cmd == "probe") {
		Timed();
		Timed();
	}
	else if(cmd == "log") {
		LogSetup(LOG_FILE, arg(2));
		sLastWords.armed = true;
		if(arg(1) == "crash") {
			// After the handler the process ends at once, as a crash reporter may end it.
			SetUnhandledExceptionFilter(EndAtOnce);
			InstallCrashHandler("log");
		}
		Thread other;
		other.Run([] { LogLines("b"); });
		LogLines("a");
		other.Wait();
		if(arg(1) == "panic") {
			SetMessageBoxHook(nullptr); // to standard error, not a box nobody closes
			Panic("log ends");
		}
		if(arg(1) == "crash") {
			int *volatile address = nullptr;
			*address = 1;
		}
		if(arg(1) == "wait") {
			Print("logged");
			::Sleep(INFINITE);
		}
	}
	else if(cmd == "running")
		Print(IsMainRunning() ? "running" : "not running");
	Print("main returns");
}

int main() {
	_setmode(_fileno(stdout), _O_BINARY); // the tests compare bytes
	InitAppEnvironment();
	InitWindowSystem(GetModuleHandleA(nullptr));
	RunAppMain(AppMain);
	CloseAllTopCtrls();
	ShutdownWindowSystem();
	ExitAppEnvironment();
	return GetExitCode();
}
