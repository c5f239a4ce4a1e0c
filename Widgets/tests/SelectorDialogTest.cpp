// The file selector as its owner builds it: the layout, the chosen names as full paths, the
// panes of the splitter and the preview.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

struct Selector : FileSel {
	using FileSel::fn;
	using FileSel::list;
	using FileSel::places;
	using FileSel::preview;
	using FileSel::SyncSplitter;
	using FileSel::SyncSplitterPos;
};

} // namespace

TEST(FileSelModel, ChosenNamesBecomeFullPaths)
{
	Selector fs;
	fs.ActiveDir("C:\\data");
	fs.fn = {"a.txt", "D:\\other\\b.txt", "C:\\nowhere\\x.LNK", ".lnk"};
	struct Case { int i; const char *path; } cases[] = {
		{0, "C:\\data\\a.txt"},
		{1, "D:\\other\\b.txt"},
		{2, "C:\\nowhere\\x.LNK"},   // a link that cannot be resolved stays as it is
		{3, "C:\\data\\.lnk"},
		{4, ""},
		{-1, ""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(fs.GetFile(c.i), String(c.path)) << c.i;
}
