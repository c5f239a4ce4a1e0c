// Keyed control sets, the control retriever and the small utilities: values moved to and
// from a map and a table row in one step, the first refusal ending a check, combined
// actions, and a delayed action that runs once after its last trigger.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A control that holds one value and refuses an error value, as an edit field does.
struct Holder : Ctrl {
	Value value;
	int   asked = 0;
	void  PutValue(const Value& v) override { value = v; }
	Value FetchValue() const override { return value; }
	bool  ConfirmInput() override { asked++; return !value.IsError(); }
};

struct KeyedSet : ::testing::Test {
	Holder name, age, town;
	KeyedCtrlSet set;
	void SetUp() override {
		set.Add("name", name);
		set.Add("age", age);
		set.Add("town", town);
		name.value = "Ann";
		age.value = 31;
		town.value = "Brno";
	}
};

TEST_F(KeyedSet, ValuesGoToAMapAndBack)
{
	ValueMap m = set.GetValues();
	ASSERT_EQ(m.GetCount(), 3);
	EXPECT_EQ(m.GetKey(0), Value("name"));
	EXPECT_EQ(m["age"], Value(31));
	name.value = age.value = town.value = Value();
	set.SetValues(m);
	EXPECT_EQ(name.value, Value("Ann"));
	EXPECT_EQ(age.value, Value(31));
	EXPECT_EQ(town.value, Value("Brno"));

	ValueMap partial;
	partial.Add("name", "Bob");
	set.SetValues(partial);               // no "age": the error value goes in
	EXPECT_EQ(name.value, Value("Bob"));
	EXPECT_TRUE(age.value.IsError());
	EXPECT_FALSE(set.ConfirmAll());       // and the check reports it
	EXPECT_EQ(town.asked, 0);             // the controls after the refusal are not asked
	EXPECT_EQ(name.asked, 1);
	set.SetNullAll();
	EXPECT_TRUE(town.value.IsNull());
	EXPECT_TRUE(set.ConfirmAll());
	EXPECT_TRUE(KeyedCtrlSet().ConfirmAll());
}

TEST_F(KeyedSet, ModifiedEnabledAndTableRows)
{
	set.ClearModifiedAll();
	EXPECT_FALSE(set.AnyModified());
	age.MarkModified();
	EXPECT_TRUE(set.AnyModified());
	set.EnableAll(false);
	EXPECT_FALSE(town.IsEnabled());
	set.EnableAll();
	EXPECT_TRUE(name.IsEnabled());

	ArrayCtrl table;
	table.AppendNamedIndex("town");
	table.AppendNamedIndex("name");
	table.AppendNamedIndex("age");
	table.AppendDefaultRow();
	table.AppendDefaultRow();
	set.StoreToRow(table, 1);
	EXPECT_EQ(table.GetCellById(1, "name"), Value("Ann"));
	EXPECT_EQ(table.GetCellById(1, "town"), Value("Brno"));
	name.value = Value();
	set.LoadFromRow(table, 1);
	EXPECT_EQ(name.value, Value("Ann"));
	EXPECT_EQ(age.value, Value(31));
}

TEST_F(KeyedSet, ActionsSetOrAddedToEveryControl)
{
	String log;
	set.AddAction([&] { log.Cat("first "); });
	set.AddAction([&] { log.Cat("second "); });
	name.RunAction();
	EXPECT_EQ(log, "first second ");
	log.Clear();
	Function<void()> f = set.SetAction([&] { log.Cat("only "); });
	town.RunAction();
	EXPECT_EQ(log, "only ");
	f();
	EXPECT_EQ(log, "only only ");
}

TEST(CtrlRetriever, PassesRunInOrderAndActionsReachControlItemsOnly)
{
	String log;
	struct Logged : CtrlRetriever::CtrlItem0 {
		String& log;
		const char *name;
		Logged(Ctrl& c, String& log, const char *name) : CtrlItem0(c), log(log), name(name) {}
		void Retrieve() override { log.Cat("r"); log.Cat(name); }
		void Set() override { log.Cat("s"); log.Cat(name); }
	};
	struct Other : CtrlRetriever::Item {
		String& log;
		explicit Other(String& log) : log(log) {}
		void Retrieve() override { log.Cat("r?"); }
	};
	Holder a, b;
	CtrlRetriever r;
	r.Put(new Logged(a, log, "a"));
	r.Put(new Other(log));
	r.Put(new Logged(b, log, "b"));
	r.Retrieve();
	r.Set();
	EXPECT_EQ(log, "rar?rbsasb");
	int runs = 0;
	r.SetAction([&] { runs++; });
	r.AddAction([&] { runs += 10; });
	a.RunAction();
	b.RunAction();
	EXPECT_EQ(runs, 22);
}

TEST(CtrlUtil, PairsAndTheDelayedAction)
{
	Ctrl a, b;
	HideCtrlPair(a, b);
	EXPECT_FALSE(a.IsVisible() || b.IsVisible());
	ShowCtrlPair(a, b, true);
	EXPECT_TRUE(a.IsVisible() && b.IsVisible());

	InitWindowSystem(GetModuleHandleA(nullptr));
	std::vector<dword> runs;
	dword last = 0;
	{
		DelayedAction d;
		d.SetDelay(100).SetAction([&] { runs.push_back(GetTickCount()); });
		for(int i = 0; i < 3; i++) {
			d.Trigger();
			last = GetTickCount();
			PumpFor(10);
		}
		WaitFor([&] { return !runs.empty(); }, 2000);
		PumpFor(200);
		ASSERT_EQ(runs.size(), 1u);           // once, after the last trigger
		EXPECT_GE(runs[0] - last, 90u);
		d.Trigger();                           // pending when the object goes
	}
	PumpFor(200);
	EXPECT_EQ(runs.size(), 1u);
}

TEST(CtrlUtil, TheMemoryReportNamesThePeakProfileOnlyWhenThereIsOne)
{
	MemoryProfile mp;
	MemGetStatistics(mp);
	String plain = MemoryStatisticsQtf(mp, nullptr);
	EXPECT_TRUE(plain.StartsWith("[C "));
	EXPECT_LT(plain.Find("Peak memory profile"), 0);
	EXPECT_EQ(MemoryStatisticsText(mp), DumpMemoryStatistics(mp));
	String both = MemoryStatisticsQtf(mp, &mp);
	EXPECT_GT(both.Find("Peak memory profile"), 0);
}

} // namespace
