// Sorting the table: the header click and its arrows, the first sortable column, stability
// over parallel jobs, the cursor kept on its row, rows before the sort start, the shown values
// made on the calling thread only, and reordering by a permutation.
#include "WidgetFixtures.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <vector>

using namespace Qel;

namespace {

struct SortCase : ::testing::Test {
	ArrayCtrl t;

	SortCase() {
		t.AppendColumn("Key", 1);
		t.AppendColumn("Name", 1);
		t.AppendColumn("Size", 1);
		t.PlaceRect(Rect(0, 0, 300, 200));
	}
	void Rows(std::initializer_list<std::initializer_list<Value>> rows) {
		for (auto r : rows)
			t.AppendRowList(r);
	}
	std::vector<int> Keys() {
		std::vector<int> v;
		for (int r = 0; r < t.RowCount(); r++)
			v.push_back(t.GetStoredCell(r, 0).GetInt());
		return v;
	}
	void ClickTab(int col) { t.GetHeader()[t.GetHeader().FindTabPos(col)].OnClick(); }
	bool Arrow(int col, const Image &img) {
		const LabelRecord &l = t.GetHeader()[t.GetHeader().FindTabPos(col)].GetLabelRecord();
		return img.IsEmpty() ? l.rightImage.IsEmpty() : l.rightImage.GetSerialId() == img.GetSerialId();
	}
};

TEST_F(SortCase, HeaderClicksSortUpThenDownAndShowTheArrow) {
	Rows({{1, "pear", 30}, {2, "apple", 10}, {3, "fig", 20}, {4, "apple", 5}});
	t.MakeAllColumnsSortable();
	int sorted = 0;
	t.OnSorted = [&] { sorted++; };
	ClickTab(1);
	EXPECT_EQ(Keys(), (std::vector<int>{2, 4, 3, 1})); // equal names keep their order
	EXPECT_TRUE(Arrow(1, CtrlImg::SortDown()));
	EXPECT_TRUE(Arrow(2, Image()));
	ClickTab(1);
	EXPECT_EQ(Keys(), (std::vector<int>{1, 3, 2, 4}));
	EXPECT_TRUE(Arrow(1, CtrlImg::SortUp()));
	ClickTab(2);
	EXPECT_EQ(Keys(), (std::vector<int>{4, 2, 3, 1}));
	EXPECT_TRUE(Arrow(1, Image()));
	EXPECT_TRUE(Arrow(2, CtrlImg::SortDown()));
	EXPECT_EQ(sorted, 3);
	EXPECT_EQ(t.GetSortColumn(), 2);
	EXPECT_FALSE(t.IsSortDescending());
}

TEST_F(SortCase, WithoutASortColumnTheFirstSortableOneIsTaken) {
	Rows({{1, "b", 2}, {2, "a", 1}});
	int sorted = 0;
	t.OnSorted = [&] { sorted++; };
	t.ApplyColumnSort(); // no sortable column: nothing, not even the event
	EXPECT_EQ(sorted, 0);
	t.ColumnAt(0).SortWithRowLess([](int a, int b) { return a > b; }); // never chosen
	t.ColumnAt(2).SortDefault();
	t.ApplyColumnSort();
	EXPECT_EQ(t.GetSortColumn(), 2);
	EXPECT_EQ(Keys(), (std::vector<int>{2, 1}));
	EXPECT_EQ(sorted, 1);
}

TEST_F(SortCase, TheCursorStaysOnItsRowOnlyWhenAsked) {
	Rows({{1, "c", 0}, {2, "a", 0}, {2, "a", 0}, {3, "b", 0}});
	t.MakeAllColumnsSortable();
	t.SetCursor(0);
	ClickTab(1);
	EXPECT_EQ(t.GetCursor(), -1);
	t.KeepCursorOnSort();
	t.SetCursor(0); // key 2
	ClickTab(1);   // descending now: c, b, a, a
	EXPECT_EQ(Keys(), (std::vector<int>{1, 3, 2, 2}));
	EXPECT_EQ(t.GetCursor(), 2); // the first row of that key
}

TEST_F(SortCase, RowsBeforeTheSortStartNeverMove) {
	Rows({{9, "z", 0}, {8, "y", 0}, {3, "c", 0}, {1, "a", 0}, {2, "b", 0}});
	t.SetSortStartRow(2);
	t.ColumnAt(1).SortNow();
	EXPECT_EQ(Keys(), (std::vector<int>{9, 8, 1, 2, 3}));
	t.SortByIndex(0, [](const Value &a, const Value &b) { return b.Compare(a); });
	EXPECT_EQ(Keys(), (std::vector<int>{9, 8, 3, 2, 1}));
}

// The shown values of a cached, formatted column were once made inside the comparisons, on
// several threads at once, each writing the column's cache: they are now made before the
// comparisons start, on the calling thread, and the order is still the stable one.
TEST_F(SortCase, LargeSortsAreStableAndMakeTheShownValuesOnTheCallingThread) {
	const int n = 30000;
	std::vector<int> value(n);
	unsigned seed = 5;
	for (int i = 0; i < n; i++) {
		seed = seed * 1103515245u + 12345u;
		value[i] = int((seed >> 8) % 37);
		t.AppendRow3(i, value[i], 0);
	}
	std::atomic<int> offThread{0}, made{0};
	t.ColumnAt(1).SetValueFunction([&](const Value &v) -> Value {
		made++;
		if (CoWork::GetWorkerIndex() >= 0)
			offThread++;
		return v.GetInt() * 2;
	});
	t.ColumnAt(1).Cache();
	t.ColumnAt(1).SortDefault();
	t.SetSortColumn(1, true);
	EXPECT_EQ(offThread.load(), 0);
	EXPECT_GE(made.load(), n);
	std::vector<int> want(n);
	std::iota(want.begin(), want.end(), 0);
	std::stable_sort(want.begin(), want.end(), [&](int a, int b) { return value[a] > value[b]; });
	EXPECT_EQ(Keys(), want);
	// All equal: nothing moves, however many jobs the sort ran in.
	t.SortRowsBy([](int, int) { return false; });
	EXPECT_EQ(Keys(), want);
}

TEST_F(SortCase, ReorderRowsTakesOnlyAPermutation) {
	Rows({{0, "a", 0}, {1, "b", 0}, {2, "c", 0}});
	t.SetRowPaper(2, Color(1, 2, 3));
	t.ReorderRows(Vector<int>{2, 0, 1});
	EXPECT_EQ(Keys(), (std::vector<int>{2, 0, 1}));
	t.ReorderRows(Vector<int>{0, 0, 1}); // a row twice and one lost: refused
	t.ReorderRows(Vector<int>{0, 1});
	EXPECT_EQ(Keys(), (std::vector<int>{2, 0, 1}));
	t.SortByRows([](const Vector<Value> &a, const Vector<Value> &b) { return a[0].Compare(b[0]); });
	EXPECT_EQ(Keys(), (std::vector<int>{0, 1, 2}));
}

} // namespace
