// The ctrl data and its tree without windows: defaults, links and their notifications, the
// queries, state broadcasts and hooks, info texts, access keys, values and diagnostics.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Parent, sibling and child links agree with each other everywhere below c.
void ExpectLinksConsistent(const Ctrl& c)
{
	// prev trails q by one child, so after the loop it holds the last child, or null when there
	// are none, and can be compared with LastChild.
	const Ctrl *prev = nullptr;
	for(const Ctrl *q = c.FirstChild(); q; q = q->NextSibling()) {
		EXPECT_EQ(q->GetParent(), &c);
		EXPECT_EQ(q->PrevSibling(), prev);
		ExpectLinksConsistent(*q);
		prev = q;
	}
	EXPECT_EQ(c.LastChild(), prev);
}

// Every child of c must be a LogCtrl, because the cast is unchecked and a plain Ctrl would be read
// as something it is not.
std::string Names(const Ctrl& c)
{
	std::string s;
	for(Ctrl *q = c.FirstChild(); q; q = q->NextSibling())
		s += static_cast<LogCtrl *>(q)->name;
	return s;
}

} // namespace

TEST(CtrlData, NewCtrlDefaults) {
	Ctrl c;
	EXPECT_TRUE(c.IsVisible());
	EXPECT_TRUE(c.IsEnabled());
	EXPECT_TRUE(c.IsEditable());
	EXPECT_TRUE(c.WantsFocus());
	EXPECT_TRUE(c.IsInitialFocus());
	EXPECT_FALSE(c.WasModified());
	EXPECT_FALSE(c.IsTransparent());
	EXPECT_FALSE(c.IsInFrame());
	EXPECT_FALSE(c.IsUnicodeKeys());
	// A ctrl without a border still has one entry, the shared null frame, so index 0 is valid from
	// the start.
	EXPECT_EQ(c.FrameCount(), 1);
	EXPECT_EQ(&c.GetFrame(0), &GetNullFrame());
	EXPECT_EQ(c.GetBackPaint(), 2);
	EXPECT_EQ(c.GetHorzPlacement(), MakePlacement(ALIGN_START, 0, 0));
	EXPECT_EQ(c.GetVertPlacement(), MakePlacement(ALIGN_START, 0, 0));
	EXPECT_EQ(c.PlacedRect(), Rect(0, 0, 0, 0));
	EXPECT_EQ(c.CaretRect(), Rect(0, 0, 0, 0));
	EXPECT_EQ(c.GetTip(), "");
	EXPECT_FALSE(c.GetAction());
	EXPECT_EQ(c.GetParent(), nullptr);
	EXPECT_EQ(c.GetNativeRecord(), nullptr);
}

TEST(CtrlTree, InsertPositionsKeepTheLinksConsistent) {
	LogCtrl p("p"), a("a"), b("b"), c("c"), d("d");
	Calls().on = false;
	p.AppendChild(a);
	p.AppendChild(b);
	p.InsertChildBefore(c, &a);    // before the first: first
	p.InsertChildBefore(d, nullptr); // before none: last
	EXPECT_EQ(Names(p), "cabd");
	// d is unlinked from the end before it is linked behind c, so the list stays at four children
	// and "cabd" becomes "cdab".
	p.InsertChildAfter(d, &c);     // a move within the parent
	EXPECT_EQ(Names(p), "cdab");
	// After none means first, the mirror image of before none, which means last.
	p.InsertChildAfter(a, nullptr);
	EXPECT_EQ(Names(p), "acdb");
	ExpectLinksConsistent(p);
	p.RemoveChild(d);
	EXPECT_EQ(Names(p), "acb");
	// The removed ctrl must lose its sibling links as well as its parent, or it would still point
	// into a list it has left.
	EXPECT_EQ(d.GetParent(), nullptr);
	EXPECT_EQ(d.PrevSibling(), nullptr);
	EXPECT_EQ(d.NextSibling(), nullptr);
	ExpectLinksConsistent(p);
	Calls().on = true;
}

TEST(CtrlTree, NotificationsOfInsertMoveAndReparent) {
	LogCtrl root("r"), p("p"), q("q"), a("a"), b("b");
	Calls().on = false;
	root.AppendChild(p);
	root.AppendChild(q);
	p.AppendChild(b);
	Calls().on = true;
	Calls().Take();

	// The insertion is reported to the parent and then up to the root, and the child hears of its
	// new parent last.
	p.AppendChild(a);
	EXPECT_EQ(Calls().Take(), "p:ChildInserted(a) r:ChildInserted(a) a:ParentChanged");

	// A move inside the same parent: detached and inserted again, no rectangle recomputed.
	a.PlaceRect(Rect(1, 2, 3, 4));
	// The placement logs calls of its own; dropping them leaves just the move in the next
	// comparison.
	Calls().Take();
	// Unlike a change of parent, this sends a single ParentChanged, after the insertion and not
	// after the detachment.
	p.InsertChildBefore(a, &b);
	EXPECT_EQ(Calls().Take(), "p:ChildDetached(a) r:ChildDetached(a) p:ChildInserted(a) r:ChildInserted(a) a:ParentChanged");

	// To another parent: removed there first, so the ctrl hears ParentChanged twice.
	q.AppendChild(a);
	EXPECT_EQ(Calls().Take(), "p:ChildDetached(a) r:ChildDetached(a) a:ParentChanged "
	                          "q:ChildInserted(a) r:ChildInserted(a) a:ParentChanged");
	EXPECT_EQ(Names(p), "b");
	EXPECT_EQ(Names(q), "a");

	// Not a child of p: nothing.
	p.RemoveChild(a);
	// RemoveChild checks whose child it was given: a belongs to q by now, so its links stay
	// untouched.
	EXPECT_EQ(Calls().Take(), "");
	EXPECT_EQ(a.GetParent(), &q);
}

TEST(CtrlTree, DestroyingUnlinksBothWays) {
	// These are declared outside the block so that they outlive their parent and can show which
	// links its destructor cleared.
	LogCtrl a("a"), b("b");
	Calls().on = false;
	{
		LogCtrl p("p");
		p.AppendChild(a);
		p.AppendChild(b);
	}
	EXPECT_EQ(a.GetParent(), nullptr);
	EXPECT_EQ(a.NextSibling(), nullptr);
	EXPECT_EQ(b.PrevSibling(), nullptr);
	LogCtrl p("p");
	p.AppendChild(a);
	{
		// c ends up between a and b and dies there, so its destructor has to join its two
		// neighbours to each other.
		LogCtrl c("c");
		p.AppendChild(c);
		p.AppendChild(b);
	}
	EXPECT_EQ(Names(p), "ab");
	ExpectLinksConsistent(p);
	Calls().on = true;
}

TEST(CtrlTree, ChildQueries) {
	LogCtrl p("p"), a("a"), f("f"), b("b"), x("x");
	Calls().on = false;
	p.AppendChild(a);
	p.AppendChild(f);
	p.AppendChild(b);
	// Any frame placement, even a default one, takes f out of the view queries. Among all children
	// b has index 2, among the view children index 1.
	f.PlaceFrameLogPos(LogPos());
	a.AppendChild(x);
	Calls().on = true;
	EXPECT_EQ(p.ChildCount(), 3);
	// The two ends differ: a negative index gives the first child, an index past the last gives
	// null.
	EXPECT_EQ(p.ChildAt(-1), &a);
	EXPECT_EQ(p.ChildAt(2), &b);
	EXPECT_EQ(p.ChildAt(3), nullptr);
	EXPECT_EQ(p.ChildIndex(&b), 2);
	EXPECT_EQ(p.ChildIndex(&x), -1);
	EXPECT_EQ(p.ViewChildCount(), 2);
	EXPECT_EQ(p.ViewChildAt(1), &b);
	EXPECT_EQ(p.ViewChildIndex(&f), -1);
	EXPECT_EQ(p.ViewChildIndex(&b), 1);
	EXPECT_TRUE(p.IsAncestorOf(&x));
	// A ctrl is not its own ancestor, though TopCtrl of a ctrl without a parent is that ctrl
	// itself.
	EXPECT_FALSE(p.IsAncestorOf(&p));
	EXPECT_FALSE(p.IsAncestorOf(nullptr));
	EXPECT_TRUE(a.IsParentOf(&x));
	EXPECT_FALSE(p.IsParentOf(&x));
	EXPECT_EQ(x.TopCtrl(), &p);
	EXPECT_EQ(p.TopCtrl(), &p);
}

TEST(CtrlState, BroadcastReachesDescendantsFirstAndHooksSwallow) {
	LogCtrl p("p"), a("a"), b("b"), x("x");
	Calls().on = false;
	p.AppendChild(a);
	p.AppendChild(b);
	a.AppendChild(x);
	Calls().on = true;
	Calls().Take();
	p.NotifyState(Ctrl::SHOW);
	EXPECT_EQ(Calls().Take(), "x:State13 a:State13 b:State13 p:State13");

	// The counter is static because the hook lambda captures nothing and could not reach an
	// ordinary local.
	static int seen;
	seen = 0;
	auto swallow = [](Ctrl *, int reason) { seen++; return reason == Ctrl::SHOW; };
	InstallStateHook(swallow);
	p.NotifyState(Ctrl::SHOW);
	p.NotifyState(Ctrl::ENABLE);
	// The hook must go before the test ends, or it would go on swallowing SHOW notifications that
	// later tests expect.
	RemoveStateHook(swallow);
	RemoveStateHook(swallow); // absent: nothing
	// The hook is asked once per NotifyState, not once per ctrl: two broadcasts over four ctrls
	// make two calls. Returning true for SHOW stopped that whole broadcast, so the log holds
	// ENABLE alone.
	EXPECT_EQ(seen, 2);
	EXPECT_EQ(Calls().Take(), "x:State14 a:State14 b:State14 p:State14");
}

TEST(CtrlState, SettersNotifyOnlyOnChange) {
	LogCtrl p("p"), a("a");
	Calls().on = false;
	p.AppendChild(a);
	Calls().on = true;
	Calls().Take();
	a.Hide();
	// The second call finds the flag already set and sends nothing, hence one entry in the log.
	a.Hide();
	EXPECT_EQ(Calls().Take(), "a:State13");
	a.Disable();
	a.Disable();
	EXPECT_EQ(Calls().Take(), "a:State14");
	a.SetEditable(false);
	EXPECT_EQ(Calls().Take(), "a:State15");
	// No loop is running here; the result is stored all the same and can be read afterwards.
	a.EndLoop(5);
	EXPECT_EQ(a.GetLoopResult(), 5);
	EXPECT_FALSE(a.InLoop());
}

TEST(CtrlState, ShowsEnabledFollowsEveryAncestor) {
	Ctrl top, mid, leaf;
	top.AppendChild(mid);
	mid.AppendChild(leaf);
	EXPECT_TRUE(leaf.ShowsEnabled());
	top.Disable();
	// IsEnabled reads the ctrl's own flag, which disabling an ancestor leaves alone; ShowsEnabled
	// combines the flags up to the top.
	EXPECT_TRUE(leaf.IsEnabled());
	EXPECT_FALSE(leaf.ShowsEnabled());
}

TEST(CtrlState, ActionMayReplaceItselfWhileRunning) {
	Ctrl c;
	int runs = 0;
	std::string trace;
	c.SetAction([&] {
		std::string held = "first"; // captured state lives in the running copy
		// This replaces the stored action while its code is still executing. The lines after it
		// use references kept in the running closure, which would be gone if RunAction ran the
		// stored object directly.
		c.SetAction([&] { trace += "second"; });
		runs++;
		trace += held;
	});
	c.RunAction();
	// The first run appended "first" and installed the replacement, so this run appends "second"
	// and leaves runs at 1.
	c.RunAction();
	EXPECT_EQ(runs, 1);
	EXPECT_EQ(trace, "firstsecond");
}

TEST(CtrlInfo, PartsAreJoinedByCharacter127) {
	Ctrl c;
	c.SetTip("tip");
	// A part that was not set reads back as empty and does not pick up a neighbouring part's text.
	EXPECT_EQ(c.GetInfoText3(), "");
	Ctrl d;
	d.SetLayoutId("ok");
	EXPECT_EQ(d.GetLayoutId(), "ok");
	EXPECT_EQ(d.GetTip(), "");
	d.SetInfoText1("bar");
	EXPECT_EQ(d.GetInfoText1(), "bar");
	EXPECT_EQ(d.GetLayoutId(), "ok");
}

namespace {

struct KeyCtrl : Ctrl {
	dword keys = 0;
	// No mask in the test has all bits set, so a ctrl that the distribution misses is noticed.
	dword seen = ~0u;
	dword UsedAccessKeys() const override { return keys; }
	// The base call hands the keys on to the children; without it the distribution would end at
	// this ctrl.
	void  DistributeAccessKeys(dword used) override { seen = used; Ctrl::DistributeAccessKeys(used); }
};

} // namespace

TEST(CtrlAccessKeys, LaterSiblingsSeeEarlierKeys) {
	// Letters take the bit of their place in the alphabet counted from 1, so 'A' is 1 << 1 = 2.
	// The digit takes bit 0, and a zero character gives no bit.
	EXPECT_EQ(AccessKeyBit('A'), 2u);
	EXPECT_EQ(AccessKeyBit('Z'), 1u << 26);
	EXPECT_EQ(AccessKeyBit('7'), 1u);
	EXPECT_EQ(AccessKeyBit(0), 0u);
	KeyCtrl p, a, b, c, x;
	p.AppendChild(a);
	p.AppendChild(b);
	p.AppendChild(c);
	b.AppendChild(x);
	a.keys = AccessKeyBit('A');
	x.keys = AccessKeyBit('X');
	b.keys = AccessKeyBit('B');
	p.DistributeAccessKeys(1);
	EXPECT_EQ(a.seen, 1u);
	EXPECT_EQ(b.seen, 1u | AccessKeyBit('A'));
	// c sees b's own key but not that of b's child x. GatherAccessKeys does go into the subtree,
	// so X appears in its result.
	EXPECT_EQ(c.seen, 1u | AccessKeyBit('A') | AccessKeyBit('B'));
	EXPECT_EQ(p.GatherAccessKeys(), AccessKeyBit('A') | AccessKeyBit('B') | AccessKeyBit('X'));
}

TEST(CtrlValue, StreamsTheTreeDepthFirst) {
	LogCtrl p("p"), a("a"), b("b"), x("x");
	Calls().on = false;
	p.AppendChild(a);
	p.AppendChild(b);
	a.AppendChild(x);
	Calls().on = true;
	p.value = 1;
	a.value = 2;
	x.value = 3;
	b.value = 4;
	StringStream out;
	p.StreamValue(out);
	String data = out.GetResult();
	// Clearing the values first ensures that the ones checked below came out of the stream.
	p.value = a.value = x.value = b.value = Value();
	StringStream in(data);
	// StreamValue serves both directions, and this switch on the stream makes the same call read
	// instead of write.
	in.SetLoading();
	p.StreamValue(in);
	EXPECT_EQ(p.value, Value(1));
	EXPECT_EQ(a.value, Value(2));
	EXPECT_EQ(x.value, Value(3));
	EXPECT_EQ(b.value, Value(4));
	// Each ctrl's value in turn: reading only the first two gives p's and a's.
	StringStream again(data);
	again.SetLoading();
	Value v1, v2;
	v1.Serialize(again);
	v2.Serialize(again);
	EXPECT_EQ(v1, Value(1));
	EXPECT_EQ(v2, Value(2));
}

TEST(CtrlValue, ConfirmInputSkipsHiddenAndDisabledSubtrees) {
	static int reported;
	reported = 0;
	// The hook is one global slot, so the previous one is kept and put back at the end.
	ErrorValueHookFn saved = ErrorValueHookRef();
	ErrorValueHookRef() = [](const Value& v) { if(v.IsError()) { reported++; return true; } return false; };
	LogCtrl p("p"), box("box"), bad("bad");
	Calls().on = false;
	p.AppendChild(box);
	box.AppendChild(bad);
	Calls().on = true;
	bad.value = ErrorValue("wrong");
	EXPECT_FALSE(p.ConfirmInput());
	EXPECT_EQ(reported, 1);
	// bad itself stays visible and still holds its error; hiding its parent is enough to keep it
	// from being checked.
	box.Hide();
	EXPECT_TRUE(p.ConfirmInput());
	// Shown again first, so that the next check passes because of the disabling alone.
	box.Show();
	box.Disable();
	EXPECT_TRUE(p.ConfirmInput());
	EXPECT_EQ(reported, 1);
	ErrorValueHookRef() = saved;
	Calls().Take();
}

TEST(CtrlMouseSlots, DoubleAndTripleClicksPressAgainExceptTheMiddleButton) {
	LogCtrl c("c");
	Calls().Take();
	// Six codes go in and four presses come out, the two middle button codes leaving no entry. The
	// int casts give the braced list a single element type.
	for(int code : {int(LEFT_DOUBLE), int(LEFT_TRIPLE), int(RIGHT_DOUBLE), BUTTON_TRIPLE | BUTTON_RIGHT, int(MIDDLE_DOUBLE), BUTTON_TRIPLE | BUTTON_MIDDLE})
		c.DispatchMouse(code, Point(1, 1), 0, 0);
	EXPECT_EQ(Calls().Take(), "c:LeftPress c:LeftPress c:RightPress c:RightPress");
}

TEST(CtrlDiagnostics, DescribeNamesTheLabelAndTheWindow) {
	TopWindow w;
	w.SetCaption("Setup");
	LogCtrl label("label"), field("field");
	label.description = "Name";
	w.AppendChild(label);
	w.AppendChild(field);
	// field has no description of its own, so the quoted name comes from the label placed before
	// it, and the caption in parentheses from the window holding both.
	String s = DescribeCtrl(&field);
	EXPECT_EQ(s, "QelTest::LogCtrl <<\"Name\">> (\"Setup\")");
	EXPECT_EQ(DescribeCtrl(nullptr), "NULL");
	EXPECT_EQ(DescribeCtrl(&w), "Qel::TopWindow \"Setup\"");
}

TEST(CtrlDiagnostics, DebugNameCarriesTheLayoutPath) {
	Ctrl dlg, ok, plain;
	dlg.SetLayoutId("dlg");
	ok.SetLayoutId("ok");
	dlg.AppendChild(ok);
	String s = CtrlDebugName(ok);
	// An address follows the prefix and differs from run to run, so the text is searched for at
	// position 0 instead of compared whole.
	EXPECT_EQ(s.Find("Qel::Ctrl .dlg.ok : 0x"), 0) << s.Begin();
	EXPECT_NE(s.Find("(parent Qel::Ctrl)"), -1) << s.Begin();
	// Without a layout id the path is empty, which leaves two spaces before the colon.
	EXPECT_NE(CtrlDebugName(plain).Find("  : 0x"), -1);
	EXPECT_EQ(CtrlDebugNameOrNull(nullptr), "NULL");
}
