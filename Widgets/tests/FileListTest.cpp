// The file list's entries: how a name is split into its inks and shortened in a narrow cell.
#include "WidgetFixtures.h"

#include <string>
#include <vector>

using namespace Qel;

namespace {

const Color INK = Color(10, 20, 30), EXT = Color(200, 0, 0), LINE = Color(0, 0, 255);

// Records the runs of text and the filled rectangles.
struct RecordingDraw : DrawingDraw {
	struct Run {
		int x;
		std::string text;
		Color ink;
	};
	std::vector<Run> runs;
	std::vector<Rect> fills;

	RecordingDraw() : DrawingDraw(1000, 100) {}

	void DoText(int x, int y, int angle, const wchar *text, Font font, Color ink, int n, const int *dx) override {
		runs.push_back({ x, WString(text, n).ToString().Begin(), ink });
		DrawingDraw::DoText(x, y, angle, text, font, ink, n, dx);
	}
	void DoFillRect(int x, int y, int cx, int cy, Color color) override {
		fills.push_back(Rect(x, y, x + cx, y + cy));
		DrawingDraw::DoFillRect(x, y, cx, cy, color);
	}
	// "text|" per run, with the ink named: n name, e extension, d disabled, o other.
	std::string Shown() const {
		std::string s;
		for(const Run& r : runs)
			s += r.text + (r.ink == INK ? "|n " : r.ink == EXT ? "|e " : r.ink == StyleDisabled() ? "|d " : "|o ");
		return s;
	}
};

Font F() { return StdFont(); }

int W(const char *s) { return GetTextSize(String(s).ToWString().Begin(), F()).cx; }

std::string Paint(const char *name, int width, bool isdir = false, bool justname = false,
                  const char *desc = "", Color underline = Color(), RecordingDraw *out = nullptr)
{
	RecordingDraw local;
	RecordingDraw& w = out ? *out : local;
	w.runs.clear();
	w.fills.clear();
	PaintFileEntry(w, 5, 2, width, name, isdir, F(), INK, EXT, desc, F(), justname, underline);
	return w.Shown();
}

} // namespace

TEST(PaintFileEntry, SplitsNameAndExtension)
{
	struct Case {
		const char *name;
		bool isdir, justname;
		const char *shown;
	} cases[] = {
		{ "archive.tar.gz", false, false, "archive.tar.|n gz|e " },
		{ "dir.d\\file", false, false, "dir.d\\file|n " },          // the dot lies before the separator
		{ "my.folder", true, false, "my.folder|n " },               // directories have no extension
		{ "C:\\docs\\note.txt", false, true, "note.|n txt|e " },   // just the name
		{ "C:\\docs.old/note", false, true, "note|n " },
		{ "README", false, false, "README|n " },
	};
	for(const Case& c : cases)
		EXPECT_EQ(Paint(c.name, 1000, c.isdir, c.justname), c.shown) << c.name;
}

TEST(PaintFileEntry, ShortensWhatDoesNotFit)
{
	// A path loses its leading folders behind "..\".
	const char *path = "C:\\first folder\\second folder\\report.txt";
	int room = W("..\\") + W("second folder\\report.txt") + 2;
	EXPECT_EQ(Paint(path, room), "..\\|d second folder\\report.|n txt|e ");
	EXPECT_EQ(Paint(path, W("..\\") + W("report.txt") + 1), "..\\|d report.|n txt|e ");
	// A single long name with a short extension keeps the extension after "...".
	const char *longName = "a very long file name of a report.pdf";
	int width = W("a very long") + W("...") + W("pdf") + W("...");
	std::string s = Paint(longName, width);
	ASSERT_EQ(s.substr(s.size() - 12), "...|d pdf|e ");
	EXPECT_EQ(s.rfind("a very long", 0), 0u);
	// Without room for twice the extension the text is cut as a whole.
	s = Paint("abcdefghij.longextension", W("abcdefghij") + W("..."));
	EXPECT_EQ(s.substr(s.size() - 6), "...|d ");
	EXPECT_EQ(s.find("|e"), std::string::npos);
	// Below six dots' width the leading characters that fit, without an ellipsis.
	EXPECT_EQ(Paint("abcdef.txt", W("ab") + 1), "ab|n ");
}

TEST(PaintFileEntry, DescriptionAndUnderline)
{
	RecordingDraw w;
	EXPECT_EQ(Paint("a.txt", 1000, false, false, "Text file", Color(), &w), "a.|n txt|e Text file|e ");
	EXPECT_EQ(w.runs[2].x, 5 + W("a.txt"));
	// With an underline there is no description, and the line spans the text.
	EXPECT_EQ(Paint("a.txt", 1000, false, false, "Text file", LINE, &w), "a.|n txt|e ");
	ASSERT_EQ(w.fills.size(), 1u);
	EXPECT_EQ(w.fills[0], Rect(5, 3 + F().GetAscent(), 5 + W("a.txt"), 4 + F().GetAscent()));
	// A cut text is underlined up to its ellipsis' end.
	Paint("abcdefghijklmnop", W("abcdefgh") + W("..."), false, false, "", LINE, &w);
	ASSERT_EQ(w.fills.size(), 1u);
	EXPECT_EQ(w.fills[0].right, w.runs.back().x + W("..."));
}

namespace {

std::vector<std::string> Names(const FileList& list)
{
	std::vector<std::string> v;
	for(int i = 0; i < list.GetCount(); i++)
		v.push_back(list.Get(i).name.Begin());
	return v;
}

} // namespace

TEST(FileList, NamesSortWithoutCaseAsGnuSort)
{
	FileList list;
	for(const String& n : SplitByChar(LoadFile(QelTest::WinePath(QEL_FILE_NAMES)), '\n'))
		list.Add(n);
	std::vector<std::string> want;
	for(const String& n : SplitByChar(LoadFile(QelTest::WinePath(QEL_FILE_NAMES_SORTED)), '\n'))
		want.push_back(n.Begin());
	ASSERT_EQ(want.size(), 15u);
	list.SortBy(0);
	EXPECT_EQ(Names(list), want);
}

TEST(FileList, DirectoriesFirstAndParentOnTop)
{
	FileList list;
	Time t0(2020, 1, 1, 0, 0, 0);
	struct { const char *name; bool dir; int64 size; int day; } entries[] = {
		{ "big.iso", false, 9000, 3 }, { "Docs", true, 0, 1 }, { "a.txt", false, 10, 2 },
		{ "..", true, 0, 9 }, { "bin", true, 0, 5 }, { "B.txt", false, 10, 1 }, { "noext", false, 500, 4 },
	};
	for(auto& e : entries)
		list.Add(e.name, Image(), StdFont(), StyleText(), e.dir, e.size, t0 + 86400 * e.day);
	using V = std::vector<std::string>;
	list.SortBy(0);
	EXPECT_EQ(Names(list), (V{ "..", "bin", "Docs", "a.txt", "B.txt", "big.iso", "noext" }));
	list.SortBy(3 | 0x8000);   // size, descending: still directories first, ".." on top
	EXPECT_EQ(Names(list), (V{ "..", "Docs", "bin", "big.iso", "noext", "B.txt", "a.txt" }));
	list.SortBy(1);            // extension; a name without one after those with one
	EXPECT_EQ(Names(list), (V{ "..", "bin", "Docs", "big.iso", "a.txt", "B.txt", "noext" }));
	list.SortBy(2);
	EXPECT_EQ(Names(list), (V{ "..", "Docs", "bin", "B.txt", "a.txt", "big.iso", "noext" }));
	// The cursor stays on its entry through a sort.
	list.SetCursor(list.Find("big.iso"));
	list.SortBy(0);
	EXPECT_EQ(list.GetCurrentName(), "big.iso");
}

TEST(FileList, EntriesRecordsAndFirstLetters)
{
	FileList list;
	list.Add("one.txt", Image(), StdFont(), INK);              // no extension ink: the name's
	EXPECT_EQ(list.Get(0).extink, INK);
	list.Add("dir", Image(), StdFont(), INK, true);
	EXPECT_FALSE(list.GetItem(1).canselect);
	list.SelectDir();
	list.Add("dir2", Image(), StdFont(), INK, true);
	EXPECT_TRUE(list.GetItem(2).canselect);
	FileList::File f = list.Get(2);
	list.Add(f);                                                // the record form ignores selectdir
	EXPECT_FALSE(list.GetItem(3).canselect);
	list.SetIcon(0, QelTest::PictureOf(16, 16, [](int, int) { return Color(1, 2, 3); }));
	EXPECT_EQ(list.Get(0).icon.GetSize(), Size(16, 16));
	EXPECT_EQ(list.Get(0).name, "one.txt");
	EXPECT_EQ(list.Find("DIR"), -1);                           // exact names only
	EXPECT_EQ(list.Find("dir"), 1);

	// A value of another kind is not a record.
	ColumnList& base = list;
	base.Add(Value(5));
	try {
		list.Get(4);
		FAIL() << "no error";
	}
	catch(const ValueTypeError& e) {
		EXPECT_EQ(String(e).Find("Invalid value conversion: "), 0);
	}
	base.Remove(4);

	// Letters jump to the next entry starting with them, from the top again after the last.
	list.AccelKeys();
	list.SetCursor(0);
	EXPECT_TRUE(list.KeyInput('d', 1));
	EXPECT_EQ(list.GetCursor(), 1);
	EXPECT_TRUE(list.KeyInput('D', 1));
	EXPECT_EQ(list.GetCursor(), 2);
	list.SetCursor(3);
	EXPECT_TRUE(list.KeyInput('d', 1));
	EXPECT_EQ(list.GetCursor(), 1);
	EXPECT_TRUE(list.KeyInput('q', 1));                        // no such entry: handled all the same
	EXPECT_EQ(list.GetCursor(), 1);
}
