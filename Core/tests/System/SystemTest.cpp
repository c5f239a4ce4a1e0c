// Tests of the system services: processor and version tests, modules, names and folders,
// the registry, byte-order swaps, message filters, the PE export reader and DLL binding.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>
#include <vector>

using namespace Qel;

namespace {

// Checks the system layer by asking the operating system the same question another way, or by
// feeding it hand-made data: a fake message filter, raw registry values, a module image built in
// memory. Registry tests work through a fixture that uses one key per process and removes it
// afterwards. Message hooks, the filter caller and the application instance are state that
// outlives a test, so the tests that set them put them back.
bool EndsWithNoCase(const String& s, const char *tail) {
	int n = (int)strlen(tail);
	// The length test comes first: without it a text shorter than the tail would make the pointer
	// start before the text.
	return s.GetLength() >= n && _stricmp(s.Begin() + s.GetLength() - n, tail) == 0;
}

} // namespace

TEST(System, ProcessorFlagsAgreeWithTheSystem) {
	// Every processor this runs on has them; the hypervisor bit depends on the machine.
	EXPECT_TRUE(CpuMMX());
	EXPECT_TRUE(CpuSSE());
	EXPECT_TRUE(CpuSSE2());
	EXPECT_TRUE(CpuSSE3());
	EXPECT_EQ(CpuSSE(), (bool)IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE));
	EXPECT_EQ(CpuSSE2(), (bool)IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE));
	EXPECT_EQ(CpuSSE3(), (bool)IsProcessorFeaturePresent(PF_SSE3_INSTRUCTIONS_AVAILABLE));
}

namespace {

// The lowest n processors of the system's mask.
DWORD_PTR LowestProcessors(DWORD_PTR mask, int n) {
	DWORD_PTR r = 0;
	// Walks up from bit 0 and keeps the first n set bits: mask 1101 binary with n = 2 gives 0101.
	// If fewer than n bits are set, all of them are returned. Only the low 32 bits are looked at.
	for(int bit = 0; bit < 32 && n > 0; bit++)
		if(mask & ((DWORD_PTR)1 << bit)) {
			r |= (DWORD_PTR)1 << bit;
			n--;
		}
	return r;
}

} // namespace

TEST(System, CoresAndMemory) {
	// A process that may run on fewer processors counts only those. (The death test's process
	// runs this test from its start: the count must not be taken before.)
	DWORD_PTR process, system;
	ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
	DWORD_PTR fewer = LowestProcessors(system, 3);
	// The narrowing happens in a child process, so this one keeps its own mask. Exit code 2 means
	// the mask could not be set, 1 that the count was wrong.
	EXPECT_EXIT({
		if(!SetProcessAffinityMask(GetCurrentProcess(), fewer))
			exit(2);
		exit(CpuCores() == __builtin_popcount((unsigned)fewer) ? 0 : 1);
	}, testing::ExitedWithCode(0), "");
	EXPECT_EQ(CpuCores(), __builtin_popcount((unsigned)process));
	EXPECT_TRUE(HasLargePhysicalMemory()); // the build machines have many gigabytes
}

TEST(System, WindowsVersionIsSevenUnderWine) {
	// The prefix reports 6.1 and the test program carries no manifest.
	EXPECT_TRUE(IsWindows2000OrLater());
	EXPECT_TRUE(IsWindowsXPOrLater());
	EXPECT_TRUE(IsWindowsVistaOrLater());
	EXPECT_TRUE(IsWindows7OrLater());
}

TEST(System, ModulesNamesAndFolders) {
	EXPECT_EQ(GetAppInstance(), GetModuleHandleA(nullptr));
	HINSTANCE kernel = GetModuleHandleA("kernel32.dll");
	EXPECT_EQ(SetAppInstance(kernel), kernel);
	EXPECT_EQ(GetAppInstance(), kernel);
	// The instance stays set after this test; left at kernel32 it would mislead whatever asks for
	// it later.
	SetAppInstance(GetModuleHandleA(nullptr));

	EXPECT_TRUE(EndsWithNoCase(GetModulePath(nullptr), "\\CoreTest.exe"));
	EXPECT_TRUE(EndsWithNoCase(GetModulePath(kernel), "\\kernel32.dll"));
	EXPECT_EQ(GetPlatformName(), "windows");

	char h[256];
	DWORD n = sizeof(h);
	ASSERT_TRUE(GetComputerNameA(h, &n));
	EXPECT_EQ(GetComputerNameText(), String(h));
	// n goes in as the buffer size and comes back as a length, so it has to be set again before
	// the second call.
	n = sizeof(h);
	ASSERT_TRUE(GetUserNameA(h, &n));
	EXPECT_EQ(GetUserNameText(), String(h));
	EXPECT_FALSE(GetUserNameText().IsEmpty());

	EXPECT_TRUE(EndsWithNoCase(GetSystemFolder(), "\\system32"));
	EXPECT_EQ(_stricmp(GetWindowsFolder(), "C:\\windows"), 0);
	EXPECT_TRUE(GetSystemFolder().StartsWith(GetWindowsFolder()));
}

TEST(System, NarrowWideTextKeepsTheLowBytes) {
	// Each unit is cut to its low byte: 0x0141 gives 0x41, which is 'A', and 0x20AC gives 0xAC.
	// The calls below take the text up to its zero, by count, and as a begin and end pair; null
	// gives an empty text even with a count.
	const wchar text[] = {L'a', 0x0141, 0x20AC, L'z', 0};
	EXPECT_EQ(NarrowWideText(text), String("a\x41\xACz"));
	EXPECT_EQ(NarrowWideText(text, 2), String("a\x41"));
	EXPECT_EQ(NarrowWideText(text + 1, text + 3), String("\x41\xAC"));
	EXPECT_EQ(NarrowWideText((const wchar *)nullptr), String());
	EXPECT_EQ(NarrowWideText(nullptr, 5), String());
	EXPECT_EQ(NarrowWideText(L""), String());
}

TEST(System, EndianSwapReversesEachElement) {
	word w[] = {0x1122, 0xA0B0, 0};
	EXPECT_EQ(EndianSwap(w, 2), 0);
	EXPECT_EQ(w[0], 0x2211);
	EXPECT_EQ(w[1], 0xB0A0);
	EXPECT_EQ(w[2], 0); // beyond the count

	byte b32[] = {0x44, 0x33, 0x22, 0x11, 1, 2, 3, 4};
	EXPECT_EQ(EndianSwap((dword *)b32, 2), 0);
	const byte want32[] = {0x11, 0x22, 0x33, 0x44, 4, 3, 2, 1};
	EXPECT_EQ(memcmp(b32, want32, 8), 0);

	byte b64[] = {1, 2, 3, 4, 5, 6, 7, 8};
	EXPECT_EQ(EndianSwap((uint64 *)b64, 1), 0);
	const byte want64[] = {8, 7, 6, 5, 4, 3, 2, 1};
	EXPECT_EQ(memcmp(b64, want64, 8), 0);

	// Signed elements with the top bit set: a swap by plain right shifts would drag copies of the
	// sign into the other bytes. 0x80FF has to become 0xFF80.
	int16_t s16[] = {(int16_t)0x80FF};
	int32_t s32[] = {(int32_t)0x80000001};
	int64 s64[] = {(int64)0x8000000000000001LL};
	EndianSwap(s16, 1);
	EndianSwap(s32, 1);
	EndianSwap(s64, 1);
	EXPECT_EQ((word)s16[0], 0xFF80);
	EXPECT_EQ((dword)s32[0], 0x01000080u);
	EXPECT_EQ((uint64)s64[0], 0x0100000000000080ULL);

	dword none = 0x12345678;
	EXPECT_EQ(EndianSwap(&none, 0), 0);
	EXPECT_EQ(none, 0x12345678u);
}

// Message filters: stand-ins for the window core's controls, called through its caller.
namespace {

// Stands in for a control: answer is whether it consumes key-down messages, asked counts the
// calls. The test reads the count to see who was reached.
struct FakeFilter {
	bool answer;
	int  asked = 0;
};

bool AskFake(Ctrl *ctrl, MSG *msg) {
	// AsCtrl made this pointer from a FakeFilter, so the cast gets the same object back. The count
	// goes up before the answer is formed, so refusals count too.
	FakeFilter *f = reinterpret_cast<FakeFilter *>(ctrl);
	f->asked++;
	return f->answer && msg->message == WM_KEYDOWN;
}

Ctrl *AsCtrl(FakeFilter& f) { return reinterpret_cast<Ctrl *>(&f); }

} // namespace

TEST(System, MessageHooksStopAtTheFirstThatConsumes) {
	MSG msg = {};
	msg.message = WM_KEYDOWN;
	EXPECT_FALSE(CallMessageHooks(&msg)); // empty list

	SetMessageFilterCaller(AskFake);
	// The order matters: no is asked and declines, yes consumes, and later must not be reached.
	FakeFilter no{false}, yes{true}, later{true};
	AddMessageHook(AsCtrl(no));
	AddMessageHook(AsCtrl(yes));
	AddMessageHook(AsCtrl(later));
	EXPECT_TRUE(CallMessageHooks(&msg));
	EXPECT_EQ(no.asked, 1);
	EXPECT_EQ(yes.asked, 1);
	EXPECT_EQ(later.asked, 0);

	msg.message = WM_KEYUP; // nobody consumes it: everyone is asked
	EXPECT_FALSE(CallMessageHooks(&msg));
	EXPECT_EQ(later.asked, 1);

	// Removing takes every occurrence and keeps the others' order.
	AddMessageHook(AsCtrl(yes));
	RemoveMessageHook(AsCtrl(yes));
	msg.message = WM_KEYDOWN;
	// yes keeps its count of 2 from the two calls above; it has to stay at 2 because both its
	// entries are gone.
	no.asked = later.asked = 0;
	EXPECT_TRUE(CallMessageHooks(&msg));
	EXPECT_EQ(no.asked, 1);
	EXPECT_EQ(later.asked, 1);
	EXPECT_EQ(yes.asked, 2);

	// The hooks point to objects of this frame, so they are taken out before the function returns.
	RemoveMessageHook(AsCtrl(no));
	RemoveMessageHook(AsCtrl(later));
	EXPECT_FALSE(CallMessageHooks(&msg));
	EXPECT_EQ(later.asked, 1);
	SetMessageFilterCaller(nullptr);
}

// The registry: a key of the tests' own below HKEY_CURRENT_USER of the test prefix.
class Registry : public testing::Test {
protected:
	// Path below HKEY_CURRENT_USER. It holds the process id, so that test programs running side by
	// side do not meet.
	String key;

	void SetUp() override {
		char h[80];
		snprintf(h, sizeof(h), "Software\\QelTests\\SystemTest-%lu", GetCurrentProcessId());
		key = h;
	}
	void TearDown() override {
		DeleteRegistryKey(key, HKEY_CURRENT_USER);
		RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\QelTests"); // only when nothing else is left
		EXPECT_FALSE(KeyExists(key));
	}
	// Any failure to open counts as absent, a refused access as well. flags adds access bits such
	// as KEY_WOW64_64KEY, which selects the registry view.
	static bool KeyExists(const String& path, dword flags = 0) {
		HKEY k;
		if(RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ | flags, &k) != ERROR_SUCCESS)
			return false;
		RegCloseKey(k);
		return true;
	}
	// Writes a value of a chosen type and length directly, past the library's own setters. An
	// ASSERT that fails here leaves only this helper; the test itself goes on.
	void SetRaw(const char *name, DWORD type, const void *data, int size) {
		HKEY k;
		ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
		                          &k, nullptr), ERROR_SUCCESS);
		ASSERT_EQ(RegSetValueExA(k, name, 0, type, (const BYTE *)data, size), ERROR_SUCCESS);
		RegCloseKey(k);
	}
	DWORD TypeOf(const char *name) {
		DWORD type = 0;
		// RRF_NOEXPAND keeps a REG_EXPAND_SZ value from being expanded, so its own type is
		// reported. Without a value of that name type stays 0.
		RegGetValueA(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
		return type;
	}
};

TEST_F(Registry, StringsRoundTrip) {
	struct Case { const char *text; } cases[] = {{"ab"}, {""}, {"C:\\Program Files\\x y"}, {"%PATH%"}};
	for(const Case& c : cases) {
		ASSERT_TRUE(SetRegistryString(c.text, "text", key, HKEY_CURRENT_USER)) << c.text;
		String got = GetRegistryString("text", key, HKEY_CURRENT_USER);
		EXPECT_EQ(got, c.text);
		EXPECT_EQ(got.GetLength(), (int)strlen(c.text)); // the terminating NUL is dropped
		// An empty text that was stored is not the null marker; the marker is kept for what is
		// missing.
		EXPECT_FALSE(got.IsNullMarker());
		EXPECT_EQ(TypeOf("text"), (DWORD)REG_SZ);
	}
	ASSERT_TRUE(SetRegistryExpandString("%SystemRoot%\\x", "expand", key, HKEY_CURRENT_USER));
	EXPECT_EQ(GetRegistryString("expand", key, HKEY_CURRENT_USER), "%SystemRoot%\\x"); // not expanded
	EXPECT_EQ(TypeOf("expand"), (DWORD)REG_EXPAND_SZ);
}

TEST_F(Registry, MissingValuesGiveNull) {
	String missingKey = GetRegistryString("text", key + "\\none", HKEY_CURRENT_USER);
	EXPECT_TRUE(missingKey.IsNullMarker());
	EXPECT_TRUE(missingKey.IsEmpty());
	ASSERT_TRUE(SetRegistryInt(1, "one", key, HKEY_CURRENT_USER));
	EXPECT_TRUE(GetRegistryString("none", key, HKEY_CURRENT_USER).IsNullMarker());
	EXPECT_EQ(GetRegistryInt("none", key, HKEY_CURRENT_USER), INT_MIN);
	EXPECT_EQ(GetRegistryInt("one", key + "\\none", HKEY_CURRENT_USER), INT_MIN);
}

TEST_F(Registry, IntegersRoundTrip) {
	// INT_MIN is what a missing value returns, so reading it back would prove nothing; the values
	// stop at INT_MIN + 1.
	for(int v : {0, 1, -1, 123456789, INT_MAX, INT_MIN + 1}) {
		ASSERT_TRUE(SetRegistryInt(v, "n", key, HKEY_CURRENT_USER));
		EXPECT_EQ(GetRegistryInt("n", key, HKEY_CURRENT_USER), v);
	}
	EXPECT_EQ(TypeOf("n"), (DWORD)REG_DWORD);
	DWORD raw = 0;
	DWORD size = sizeof(raw);
	ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, key, "n", RRF_RT_REG_DWORD, nullptr, &raw, &size),
	          ERROR_SUCCESS);
	EXPECT_EQ(raw, (DWORD)(INT_MIN + 1));
}

TEST_F(Registry, BinaryValuesAsRawBytes) {
	const byte bytes[] = {0, 1, 0xFE, 0xFF, 0};
	SetRaw("bin", REG_BINARY, bytes, 5);
	EXPECT_EQ(GetRegistryString("bin", key, HKEY_CURRENT_USER), String((const char *)bytes, 5));
	EXPECT_EQ(GetRegistryInt("bin", key, HKEY_CURRENT_USER), INT_MIN); // longer than 4 bytes
	// The bytes 01 FE FF 00 are read lowest first, which gives 0x00FFFE01.
	SetRaw("four", REG_BINARY, bytes + 1, 4);
	EXPECT_EQ(GetRegistryInt("four", key, HKEY_CURRENT_USER), 0x00FFFE01);
	// Shorter values fill the low bytes; the others are zero.
	SetRaw("one", REG_BINARY, bytes + 2, 1);
	EXPECT_EQ(GetRegistryInt("one", key, HKEY_CURRENT_USER), 0xFE);
	SetRaw("two", REG_BINARY, bytes + 1, 2);
	EXPECT_EQ(GetRegistryInt("two", key, HKEY_CURRENT_USER), 0xFE01);
	// A value that exists with no bytes reads as 0, not as the INT_MIN of a missing one.
	SetRaw("none", REG_BINARY, bytes, 0);
	EXPECT_EQ(GetRegistryInt("none", key, HKEY_CURRENT_USER), 0);
	// A multi-string keeps all its bytes: only REG_SZ and REG_EXPAND_SZ lose the last one.
	SetRaw("multi", REG_MULTI_SZ, "a\0b\0", 5);
	EXPECT_EQ(GetRegistryString("multi", key, HKEY_CURRENT_USER), String("a\0b\0", 5));
}

TEST_F(Registry, DeleteRemovesTheWholeTree) {
	ASSERT_TRUE(SetRegistryString("x", "v", key + "\\a\\b\\c", HKEY_CURRENT_USER));
	ASSERT_TRUE(SetRegistryInt(2, "v", key + "\\a\\d", HKEY_CURRENT_USER));
	ASSERT_TRUE(SetRegistryInt(3, "v", key + "\\e", HKEY_CURRENT_USER));
	ASSERT_TRUE(SetRegistryInt(4, "v", key, HKEY_CURRENT_USER));
	EXPECT_EQ(DeleteRegistryKey(key + "\\a", HKEY_CURRENT_USER), 0);
	EXPECT_FALSE(KeyExists(key + "\\a"));
	EXPECT_EQ(GetRegistryInt("v", key + "\\e", HKEY_CURRENT_USER), 3);
	EXPECT_EQ(DeleteRegistryKey(key, HKEY_CURRENT_USER), 0);
	EXPECT_FALSE(KeyExists(key));
	// A missing key is reported by its error code; TearDown meets the same case after this test
	// and ignores the result.
	EXPECT_EQ(DeleteRegistryKey(key, HKEY_CURRENT_USER), ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, DeleteInTheOtherViewStillDeletes) {
	// A 32-bit prefix has one view only; the flag must not get in the way.
	ASSERT_TRUE(SetRegistryInt(1, "v", key + "\\a\\b", HKEY_CURRENT_USER, KEY_WOW64_64KEY));
	EXPECT_TRUE(KeyExists(key + "\\a\\b", KEY_WOW64_64KEY));
	EXPECT_EQ(GetRegistryInt("v", key + "\\a\\b", HKEY_CURRENT_USER, KEY_WOW64_64KEY), 1);
	EXPECT_EQ(DeleteRegistryKey(key, HKEY_CURRENT_USER, KEY_WOW64_64KEY), 0);
	EXPECT_FALSE(KeyExists(key, KEY_WOW64_64KEY));
}

// A module image made by hand: MZ, the NT headers, two sections and an export directory,
// so the matching of decorated names meets names that no system DLL has.
namespace {

// Offsets in the buffer serve as the image's relative addresses: NT headers at 64, the two section
// entries right behind them, the export directory at 1024, the name table at 1100 and the texts
// from 1400. That leaves room for 75 names before the table would run into the texts.
struct FakeImage {
	alignas(8) byte b[4096] = {};

	explicit FakeImage(const std::vector<const char *>& names, bool withExports = true) {
		b[0] = 'M';
		b[1] = 'Z';
		*(LONG *)(b + 60) = 64;
		IMAGE_NT_HEADERS32 *nt = (IMAGE_NT_HEADERS32 *)(b + 64);
		nt->Signature = IMAGE_NT_SIGNATURE;
		nt->FileHeader.NumberOfSections = 2;
		IMAGE_SECTION_HEADER *s = (IMAGE_SECTION_HEADER *)(nt + 1);
		memcpy(s[0].Name, ".text", 5);
		memcpy(s[1].Name, ".rdata12", 8); // a full 8-byte name has no NUL
		if(!withExports)
			return;
		// Entry 0 of the data directory is the export directory; with withExports false it stays
		// zero.
		nt->OptionalHeader.DataDirectory[0].VirtualAddress = 1024;
		nt->OptionalHeader.DataDirectory[0].Size = 40;
		IMAGE_EXPORT_DIRECTORY *e = (IMAGE_EXPORT_DIRECTORY *)(b + 1024);
		e->NumberOfNames = (DWORD)names.size();
		e->AddressOfNames = 1100;
		DWORD *table = (DWORD *)(b + 1100);
		DWORD at = 1400;
		// Each table entry holds the offset of one text, and the next text follows its NUL: if the
		// first name is Funcx, it goes to 1400 and the second to 1406.
		for(size_t i = 0; i < names.size(); i++) {
			table[i] = at;
			strcpy((char *)b + at, names[i]);
			at += (DWORD)strlen(names[i]) + 1;
		}
	}
};

} // namespace

TEST(PeImage, FindsDecoratedNames) {
	// The near misses are the point: Funcx and FuncA come before _Func@12 and must not answer to
	// Func, and _@4 is what an empty name would match if it were let through.
	FakeImage fake({"Funcx", "FuncA", "_Func@12", "Other@8", "Other", "_Third", "ThirdA@4",
	                "lower@4", "_@4"});
	PeImage image;
	ASSERT_TRUE(image.Open(fake.b));
	EXPECT_EQ(image.GetExportCount(), 9);
	EXPECT_STREQ(image.GetExportName(2), "_Func@12");
	EXPECT_EQ(image.GetExportName(9), nullptr);
	EXPECT_EQ(image.GetExportName(-1), nullptr);

	// A match may have a leading '_' and must end after the name or go on with '@'. Earlier
	// entries win, so Other finds Other@8 at index 3 before the plain Other at 4.
	struct Case { const char *name; bool cs; const char *found; } cases[] = {
		{"Func",   true,  "_Func@12"}, // not Funcx, not FuncA
		{"Funcx",  true,  "Funcx"},
		{"Other",  true,  "Other@8"},  // the first in table order of the matching forms
		{"Third",  true,  "_Third"},   // cdecl: '_' and the name to the end
		{"ThirdA", true,  "ThirdA@4"},
		{"Fun",    true,  nullptr},
		{"Thir",   true,  nullptr},
		{"",       true,  nullptr},
		{"LOWER",  true,  nullptr},
		{"LOWER",  false, "lower@4"},
		{"func",   false, "_Func@12"},
		{"funca",  false, "FuncA"},
		{"_Func",  true,  "_Func@12"},
	};
	for(const Case& c : cases) {
		const char *r = image.FindExportName(c.name, c.cs);
		if(c.found)
			EXPECT_STREQ(r, c.found) << c.name;
		else
			EXPECT_EQ(r, nullptr) << c.name << " found " << r;
	}

	EXPECT_EQ(image.FindSection(".text"), 0);
	EXPECT_EQ(image.FindSection(".rdata12"), 1);
	EXPECT_EQ(image.FindSection(".data"), -1);
}

TEST(PeImage, RejectsWhatIsNoImage) {
	PeImage image;
	EXPECT_FALSE(image.Open(nullptr));
	FakeImage fake({"F"});
	fake.b[1] = 'X';
	EXPECT_FALSE(image.Open(fake.b));
	fake.b[1] = 'Z';
	((IMAGE_NT_HEADERS32 *)(fake.b + 64))->Signature = 0x00014550; // "PE\1\0"
	EXPECT_FALSE(image.Open(fake.b));
	EXPECT_EQ(image.GetExportCount(), 0);
	EXPECT_EQ(image.FindExportName("F"), nullptr);

	// An image without an export directory is still an image: Open succeeds and the count is 0.
	FakeImage bare({}, false);
	ASSERT_TRUE(image.Open(bare.b));
	EXPECT_EQ(image.GetExportCount(), 0);
	EXPECT_EQ(image.FindExportName("F"), nullptr);
}

TEST(PeImage, ReadsTheExportsOfKernel32) {
	HMODULE kernel = GetModuleHandleA("kernel32.dll");
	PeImage image;
	ASSERT_TRUE(image.Open(kernel));
	EXPECT_GT(image.GetExportCount(), 500);
	EXPECT_GE(image.FindSection(".text"), 0);
	for(const char *name : {"GetProcAddress", "LoadLibraryA", "GetTickCount", "CreateFileW"}) {
		const char *e = image.FindExportName(name);
		ASSERT_NE(e, nullptr) << name;
		EXPECT_STREQ(e, name);
		EXPECT_EQ(GetProcAddress(kernel, e), GetProcAddress(kernel, name));
	}
	EXPECT_STREQ(image.FindExportName("getprocaddress", false), "GetProcAddress");
	EXPECT_EQ(image.FindExportName("getprocaddress", true), nullptr);
	EXPECT_EQ(image.FindExportName("QelNoSuchExport"), nullptr);
	// The names are sorted, as the loader's binary search needs.
	for(int i = 1; i < image.GetExportCount(); i++)
		ASSERT_LT(strcmp(image.GetExportName(i - 1), image.GetExportName(i)), 0) << i;
}

TEST(DllImports, LoadDllFunction) {
	HMODULE kernel = GetModuleHandleA("kernel32.dll");
	EXPECT_EQ(LoadDllFunction("kernel32", "GetTickCount"), (void *)GetProcAddress(kernel, "GetTickCount"));
	EXPECT_EQ(LoadDllFunction("kernel32", "QelNoSuchFunction"), nullptr);
	EXPECT_EQ(LoadDllFunction("qel-no-such-library.dll", "GetTickCount"), nullptr);
}

TEST(DllImports, BindsFromTheFirstDllThatHasEverything) {
	// Neither null nor the address of a function, so a slot that was left alone can be told from
	// one set to null.
	void *const unset = (void *)1;
	void *tick = unset, *pid = unset, *optional = unset;
	void **slots[] = {&tick, &pid, &optional};
	// Names and slots go in step, and the null ends the names. A leading '?' marks a name that may
	// be missing.
	const char *names[] = {"GetTickCount", "GetCurrentProcessId", "?QelNoSuchFunction", nullptr};
	String list = "qel-no-such-library.dll;kernel32.dll;user32.dll";
	// list is changed by the call: on success it is left holding only the DLL that was bound.
	HINSTANCE m = BindDllImports(list, names, slots);
	ASSERT_NE(m, nullptr);
	EXPECT_EQ(list, "kernel32.dll");
	EXPECT_EQ(m, GetModuleHandleA("kernel32.dll"));
	EXPECT_EQ(tick, (void *)GetProcAddress(m, "GetTickCount"));
	EXPECT_EQ(pid, (void *)GetProcAddress(m, "GetCurrentProcessId"));
	EXPECT_EQ(optional, nullptr); // optional and missing: null, and still bound
	EXPECT_EQ(((DWORD (WINAPI *)())pid)(), GetCurrentProcessId());

	// kernel32 lacks MessageBoxA: the next candidate is taken.
	void *box = unset, *metrics = unset;
	void **slots2[] = {&box, &metrics};
	const char *names2[] = {"MessageBoxA", "GetSystemMetrics", nullptr};
	String list2 = "kernel32.dll;user32.dll";
	HINSTANCE u = BindDllImports(list2, names2, slots2);
	ASSERT_NE(u, nullptr);
	EXPECT_EQ(list2, "user32.dll");
	EXPECT_EQ(box, (void *)GetProcAddress(u, "MessageBoxA"));
	EXPECT_EQ(metrics, (void *)GetProcAddress(u, "GetSystemMetrics"));
}

// Binding is all or nothing: kernel32 has GetTickCount, yet tick must stay unset because no
// candidate has the second name.
TEST(DllImports, MissingRequiredNameLeavesEverythingAlone) {
	void *const unset = (void *)1;
	void *tick = unset, *missing = unset;
	void **slots[] = {&tick, &missing};
	const char *names[] = {"GetTickCount", "QelNoSuchFunction", nullptr};
	String list = "kernel32.dll;qel-no-such-library.dll";
	EXPECT_EQ(BindDllImports(list, names, slots), nullptr);
	EXPECT_EQ(list, "kernel32.dll;qel-no-such-library.dll");
	EXPECT_EQ(tick, unset);
	EXPECT_EQ(missing, unset);

	Vector<void *> addresses;
	// The single-DLL form fails too but leaves one address per name, so a caller can see which
	// name was missing.
	EXPECT_EQ(BindDllImportsFrom("kernel32.dll", names, addresses), nullptr);
	ASSERT_EQ(addresses.GetCount(), 2);
	EXPECT_NE(addresses[0], nullptr);
	EXPECT_EQ(addresses[1], nullptr);

	// With no names to find, success depends only on the DLL being loadable.
	const char *none[] = {nullptr};
	Vector<void *> empty;
	EXPECT_EQ(BindDllImportsFrom("kernel32.dll", none, empty), GetModuleHandleA("kernel32.dll"));
	EXPECT_EQ(empty.GetCount(), 0);
	EXPECT_EQ(BindDllImportsFrom("qel-no-such-library.dll", none, empty), nullptr);
}
