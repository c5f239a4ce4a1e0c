// The file selector's name lists: quoting names that hold blanks, and the final dot a typed
// name loses.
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
