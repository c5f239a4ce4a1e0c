// The selector's list as a user changes it, by real input through the test's X server
// (xdotool): typing into the search field, the hidden-items option, the sort order by keys,
// a click on a place and the key that goes up.
#include "SelectorFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

void Xdo(PeerFolder& folder, const String& args)
{
	ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
}

// The screen point at the middle of a ctrl, for xdotool.
String Centre(const Ctrl& c)
{
	Rect r = c.ScreenRect();
	return IntToString((r.left + r.right) / 2) + " " + IntToString((r.top + r.bottom) / 2);
}

struct SelectorInput : ::testing::Test {
	PeerFolder folder{"selector-input"};
	FileTree   tree;
	Selector   sel;

	void SetUp() override
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		sel.AddPlace(tree("My Documents"), Image(), "Documents here", "PLACES:TEST");
		sel.FillDirList();
		sel.SetDir(tree.Path());
		sel.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return sel.IsWindowOpen(); }));
		PumpFor(300);
	}
	void TearDown() override { sel.CloseWindow(); }
	bool Shows(const std::string& names) { return WaitFor([&] { return sel.Shown() == names; }, 3000); }
};

} // namespace

TEST_F(SelectorInput, TypingOptionsSortKeysAndPlacesChangeTheList)
{
	std::string uni = std::string(FileTree::UNICODE_NAME) + " ";
	ASSERT_EQ(sel.Shown(), "deep My Documents notes.md Rep.doc report.txt shortcut.lnk " + uni);
	if(const char *shot = getenv("QEL_SCREENSHOT")) {     // a picture of the dialog, to look at
		Rect r = sel.ScreenRect();
		folder.Shell("import -window root -crop " + IntToString(r.right - r.left) + "x" + IntToString(r.bottom - r.top) +
		             "+" + IntToString(r.left) + "+" + IntToString(r.top) + " " + shot);
	}

	// The search field upper-cases what is typed and filters at once.
	Xdo(folder, "mousemove " + Centre(sel.search) + " click 1");
	Xdo(folder, "type --delay 30 rep");
	EXPECT_TRUE(Shows("Rep.doc report.txt ")) << sel.Shown();
	EXPECT_EQ(sel.search.GetText().ToString(), "REP");
	Xdo(folder, "key BackSpace BackSpace BackSpace");
	EXPECT_TRUE(Shows("deep My Documents notes.md Rep.doc report.txt shortcut.lnk " + uni)) << sel.Shown();

	// Hidden items come with the option.
	Xdo(folder, "mousemove " + Centre(sel.hidden) + " click 1");
	EXPECT_TRUE(Shows("deep HiddenDir My Documents notes.md Rep.doc report.txt secret.txt shortcut.lnk " + uni))
		<< sel.Shown();
	Xdo(folder, "click 1");
	EXPECT_TRUE(Shows("deep My Documents notes.md Rep.doc report.txt shortcut.lnk " + uni)) << sel.Shown();

	// The sort list opened by a click, "Extension" chosen by keys.
	Xdo(folder, "mousemove " + Centre(sel.sortby) + " click 1");
	PumpFor(300);
	Xdo(folder, "key Down Return");
	EXPECT_TRUE(WaitFor([&] { return sel.sortby.FetchValue() == Value(1); })) << sel.sortby.FetchValue().ToString().Begin();
	EXPECT_TRUE(Shows("deep My Documents Rep.doc shortcut.lnk notes.md report.txt " + uni)) << sel.Shown();

	// A click on a place goes there.
	int row = sel.places.FindRow(tree("My Documents"));
	ASSERT_GE(row, 0);
	Rect r = sel.places.ScreenCellRect(row, 0);
	Xdo(folder, "mousemove " + IntToString(r.left + 20) + " " + IntToString((r.top + r.bottom) / 2) + " click 1");
	EXPECT_TRUE(Shows("inner.txt ")) << sel.Shown();
	EXPECT_EQ(sel.dir.FetchValue().ToString(), tree("My Documents"));

	// Ctrl+Up goes to the parent with the cursor on the folder that was left.
	Xdo(folder, "key ctrl+Up");
	EXPECT_TRUE(Shows("deep My Documents Rep.doc shortcut.lnk notes.md report.txt " + uni)) << sel.Shown();
	EXPECT_EQ(sel.list.GetCurrentName(), "My Documents");
	EXPECT_TRUE(sel.list.HasFocus());
}
