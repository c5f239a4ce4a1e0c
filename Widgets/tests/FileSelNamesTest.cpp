// The file selector's name lists: quoting names that hold blanks, the final dot a typed name
// loses, and the normal form of the paths it returns.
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
