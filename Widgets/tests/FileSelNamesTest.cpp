// The file selector's name lists: quoting names that hold blanks, the final dot a typed name
// loses, the blanks and dots that end a name as the system drops them, and the normal form of
// the paths it returns.
#include "WidgetFixtures.h"

using namespace Qel;

TEST(FileSelNames, QuotedListAndFinalDot)
{
	struct { const char *list, *name, *result; } quoted[] = {
		{ "", "a.txt", "a.txt" },
		{ "a.txt", "b c.txt", "a.txt \"b c.txt\"" },
		{ "\"b c\"", "d", "\"b c\" d" },
	};
	for(auto& c : quoted) {
		String s = c.list;
		AppendQuotedName(s, c.name);
		EXPECT_EQ(std::string(s.Begin()), c.result) << c.list << " + " << c.name;
	}
	struct { const char *in, *out; } dots[] = {
		{ "notes.", "notes" }, { "a.b.", "a.b." }, { "notes", "notes" }, { ".", "" }, { "", "" },
	};
	for(auto& c : dots)
		EXPECT_EQ(std::string(DropFinalDot(c.in).Begin()), c.out) << c.in;
}

// Checked against the system's own reading of the path (GetFullPathNameW), except where the
// last component is blanks and dots only: the system reads the folder there, the selector
// keeps the name to refuse it.
TEST(FileSelNames, NameEndAsTheSystemDropsIt)
{
	struct { const char *in, *out; bool system; } cases[] = {
		{ "C:\\d\\plain.txt ", "C:\\d\\plain.txt", true },
		{ "C:\\d\\plain.txt. . ", "C:\\d\\plain.txt", true },
		{ "C:\\d\\a.b.", "C:\\d\\a.b", true },
		{ "C:\\d\\ lead.txt", "C:\\d\\ lead.txt", true },
		{ "C:\\d\\sub. \\x.txt", "C:\\d\\sub. \\x.txt", true }, // only the last component
		{ "C:\\d\\...", "C:\\d\\...", false },
		{ "C:\\d\\. .", "C:\\d\\. .", false },
		{ "C:\\d\\  ", "C:\\d\\  ", false },
		{ "sub\\", "sub\\", false },
		{ "", "", false },
	};
	for(auto& c : cases) {
		EXPECT_EQ(std::string(DropNameEnd(c.in).Begin()), c.out) << "[" << c.in << "]";
		if(!c.system)
			continue;
		wchar_t full[1024];
		DWORD n = GetFullPathNameW(ToWide(c.in).Begin(), 1024, full, nullptr);
		ASSERT_TRUE(n > 0 && n < 1024) << c.in;
		EXPECT_EQ(std::string(WideToString(full).Begin()), c.out) << "[" << c.in << "]";
	}
}

TEST(FileSelNames, NormalForm)
{
	struct { const char *in, *out; } cases[] = {
		{ "C:\\odd\\..\\big\\file", "C:\\big\\file" },
		{ "c:x\\.\\y.txt", "c:\\x\\y.txt" },          // drive-relative: from the root
		{ "C:/a//b/", "C:\\a\\b" },
		{ "C:\\..\\a", "C:\\a" },                      // nothing above the root
		{ "\\\\srv\\share\\x\\..\\y", "\\\\srv\\share\\y" },
		{ "sub\\..\\x", "sub\\..\\x" },               // relative to a base: kept
		{ "", "" },
	};
	for(auto& c : cases)
		EXPECT_EQ(std::string(NormalFileName(c.in).Begin()), c.out) << c.in;
}
