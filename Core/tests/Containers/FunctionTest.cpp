// Tests of Function: empty calls, chaining, shared lifetime, proxies and the binders.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

// A functor that counts its live copies, so a test sees when the shared target dies.
struct Counted {
	static int live;
	// Not owned: the string must outlive every copy of the functor.
	std::string *log;
	char         mark;

	Counted(std::string *log, char mark) : log(log), mark(mark) { live++; }
	Counted(const Counted& o) : log(o.log), mark(o.mark) { live++; }
	~Counted() { live--; }
	void operator()() const { *log += mark; }
};
int Counted::live;

struct Recorder {
	std::string log;

	void Zero()                                   { log += "0;"; }
	void One(int a)                               { log += std::to_string(a) + ";"; }
	void Two(int a, const std::string& b)         { log += std::to_string(a) + b + ";"; }
	// Packs each argument into its own decimal digit, so a swapped or misplaced one shows in the
	// log: 1, 2, 3, 4 gives 1234.
	void Four(int a, int b, int c, int d)         { log += std::to_string(a * 1000 + b * 100 + c * 10 + d) + ";"; }
	int  Sum(int a, int b) const                  { return a + b; }
};

// Plain functions have no object to write to, so they share this log. It outlives a test, which
// therefore has to clear it first.
std::string plainLog;
void PlainZero()                     { plainLog += "p;"; }
void PlainTwo(int a, int b)          { plainLog += std::to_string(a * 10 + b) + ";"; }
int  PlainThree(int a, int b, int c) { return a * 100 + b * 10 + c; }

} // namespace

TEST(Function, EmptyCallReturnsValueInitialisedResult) {
	Function<void()> v;
	v(); // does nothing, does not crash
	// The extra parentheses keep the macro from splitting its argument at the comma in the
	// template list.
	EXPECT_FALSE((Function<bool(int, int)>()(1, 2)));
	EXPECT_EQ(Function<int()>()(), 0);
	EXPECT_EQ(Function<double(double)>()(2.5), 0.0);
	EXPECT_EQ(Function<const char *()>()(), nullptr);
	EXPECT_EQ(Function<std::string(int)>()(7), "");

	Function<int()> f = [] { return 5; };
	EXPECT_FALSE(f.IsEmpty());
	f.Clear();
	EXPECT_TRUE(f.IsEmpty());
	EXPECT_EQ(f(), 0);
}

TEST(Function, ChainCallsLeftThenRightEachOnce) {
	std::string log;
	auto a = [&] { log += 'a'; };
	auto b = [&] { log += 'b'; };
	auto c = [&] { log += 'c'; };
	struct Case {
		const char      *name;
		Function<void()> f;
		const char      *expect;
	};
	// The rows cover both groupings and an empty function on either side. An empty part must add
	// no call and must not stop the other part.
	Case cases[] = {
		{"empty << b", Function<void()>() << b, "b"},
		{"a << b", Function<void()>(a) << b, "ab"},
		{"a << b << c", Function<void()>(a) << b << c, "abc"},
		{"a << (b << c)", Function<void()>(a) << (Function<void()>(b) << c), "abc"},
		{"a << empty", Function<void()>(a) << Function<void()>(), "a"},
		{"empty << empty", Function<void()>() << Function<void()>(), ""},
	};
	for(Case& k : cases) {
		// All rows write to the same log, so it starts empty for each one.
		log.clear();
		k.f();
		EXPECT_EQ(log, k.expect) << k.name;
	}
}

TEST(Function, ChainWithEmptyLeftSideIsACopyOfTheRight) {
	std::string log;
	Function<void()> g = Counted(&log, 'g');
	Function<void()> f;
	// The operator changes f itself, so its result can be ignored.
	f << g;
	g.Clear();
	f();
	EXPECT_EQ(log, "g");
	// One live object shows that f took a share of g's target, not a copy of the functor, and that
	// clearing g gave up only g's share.
	EXPECT_EQ(Counted::live, 1);
	f.Clear();
	EXPECT_EQ(Counted::live, 0);
}

TEST(Function, ChainResultIsTheRightSideResult) {
	int calls = 0;
	Function<int(int)> f = [&](int x) { calls++; return x + 1; };
	f << [&](int x) { calls++; return x * 10; };
	// Both parts receive the original 4. The left result, 5, is dropped and the right gives 40;
	// passing the result along would give 50.
	EXPECT_EQ(f(4), 40);
	EXPECT_EQ(calls, 2);

	// An empty right side still answers for the chain.
	Function<int(int)> g = [](int x) { return x + 1; };
	g << Function<int(int)>();
	// The right side is empty and yields a value-initialised int, which replaces the 5 from the
	// left.
	EXPECT_EQ(g(4), 0);
}

TEST(Function, ChainGivesBothSidesTheSameArguments) {
	// Passed by value: the left side must not move the text away from the right side.
	std::string seen;
	Function<void(std::string)> f = [&](std::string s) { seen += s + "|"; };
	f << [&](std::string s) { seen += s; };
	// Forty characters exceed the small-string buffer of the common standard libraries, so a text
	// moved away by the left side would arrive empty on the right.
	f(std::string(40, 'x'));
	EXPECT_EQ(seen, std::string(40, 'x') + "|" + std::string(40, 'x'));
}

TEST(Function, TargetDiesWithTheLastCopy) {
	std::string log;
	{
		// Made on the heap so that the original can be deleted while its copies are still in use.
		Function<void()> *first = new Function<void()>(Counted(&log, 'x'));
		EXPECT_EQ(Counted::live, 1);
		Function<void()> copy = *first;
		Function<void()> assigned;
		assigned = copy;
		EXPECT_EQ(Counted::live, 1); // copies share the target
		delete first;
		copy();
		EXPECT_EQ(log, "x");
		copy.Clear();
		// The copy named assigned still holds the target, so clearing the other one must not
		// destroy it.
		EXPECT_EQ(Counted::live, 1);
		assigned();
		EXPECT_EQ(log, "xx");
	}
	EXPECT_EQ(Counted::live, 0);
}

TEST(Function, ChainKeepsItsPartsAlive) {
	std::string log;
	{
		Function<void()> f = Counted(&log, 'f');
		Function<void()> g = Counted(&log, 'g');
		Function<void()> chain = f;
		chain << g;
		f.Clear();
		g.Clear();
		// Both originals are empty by now, so the chain alone keeps the two targets alive.
		EXPECT_EQ(Counted::live, 2);
		chain();
		EXPECT_EQ(log, "fg");
	}
	EXPECT_EQ(Counted::live, 0);
}

TEST(Function, SelfAssignmentAndSelfChainAreSafe) {
	std::string log;
	{
		Function<void()> f = Counted(&log, 's');
		// The alias makes both sides of each operation below the same object.
		Function<void()>& alias = f;
		f = alias;
		// A move that took the target and then emptied its source would leave f empty here.
		f = std::move(alias);
		f();
		EXPECT_EQ(log, "s");
		// The chain now holds the same target twice. The next call adds two marks to the one
		// already logged, while only one functor is alive.
		f << alias;
		f();
		EXPECT_EQ(log, "sss");
		EXPECT_EQ(Counted::live, 1);
	}
	EXPECT_EQ(Counted::live, 0);
}

TEST(Function, MoveTakesTheTargetAndLeavesTheSourceEmpty) {
	std::string log;
	Function<void()> a = Counted(&log, 'm');
	Function<void()> b = std::move(a);
	EXPECT_TRUE(a.IsEmpty());
	Function<void()> c;
	c = std::move(b);
	EXPECT_TRUE(b.IsEmpty());
	c();
	EXPECT_EQ(log, "m");
	// Two moves later there is still one functor, and c is its sole owner.
	EXPECT_EQ(Counted::live, 1);
	c.Clear();
	EXPECT_EQ(Counted::live, 0);
}

TEST(Function, ProxyCallsWhatItsFunctionHoldsAtCallTime) {
	Function<int(int)> target;
	// The proxy looks at target on each call and keeps no share of what target holds, so target
	// has to stay alive for as long as the proxy is called.
	Function<int(int)> proxy = target.Proxy();
	EXPECT_EQ(proxy(3), 0); // empty target: nothing is called
	target = [](int x) { return x * 2; };
	EXPECT_EQ(proxy(3), 6);
	target = [](int x) { return x * 3; };
	EXPECT_EQ(proxy(3), 9);
	target.Clear();
	EXPECT_EQ(proxy(3), 0);

	std::string log;
	Function<void()> action;
	Function<void()> p = action.Proxy();
	// The chain is built after the proxy was made, and the proxy still sees it.
	action << [&] { log += 'a'; };
	p();
	EXPECT_EQ(log, "a");
}

TEST(Function, CallbackBindsMethodsWithTrailingArguments) {
	Recorder r;
	std::string text = "s";
	callback(&r, &Recorder::Zero)();
	callback(&r, &Recorder::Two)(1, "a");
	// Bound values fill the last parameters and the caller supplies the leading ones: text becomes
	// b and 2 becomes a, which logs "2s".
	callback1(&r, &Recorder::Two, text)(2); // bound at creation: a later change is not seen
	auto bound = callback1(&r, &Recorder::Two, text);
	text = "changed";
	bound(3);
	callback1(&r, &Recorder::One, 4)();
	// Binds c = 3 and d = 4; the call gives a = 1 and b = 2. The next line binds one more, and
	// both must log 1234.
	callback2(&r, &Recorder::Four, 3, 4)(1, 2);
	callback3(&r, &Recorder::Four, 2, 3, 4)(1);
	EXPECT_EQ(r.log, "0;1a;2s;3s;4;1234;1234;");

	const Recorder *cr = &r;
	// A pointer to const can bind only const methods such as Sum.
	Function<int(int, int)> sum = callback(cr, &Recorder::Sum);
	EXPECT_EQ(sum(2, 3), 5);
	EXPECT_EQ(callback1(cr, &Recorder::Sum, 10)(5), 15);
}

TEST(Function, CallbackBindsPlainFunctions) {
	plainLog.clear();
	callback(PlainZero)();
	// The function may be given by name or by address.
	callback(&PlainTwo)(1, 2);
	// The bound 3 goes last, so this is PlainTwo(4, 3), which logs 43.
	callback1(PlainTwo, 3)(4);
	callback2(PlainTwo, 5, 6)();
	EXPECT_EQ(plainLog, "p;12;43;56;");
	EXPECT_EQ(callback(PlainThree)(1, 2, 3), 123);
	// However many arguments are bound, the order seen by the function stays 1, 2, 3, so each form
	// returns 123.
	EXPECT_EQ(callback1(PlainThree, 3)(1, 2), 123);
	EXPECT_EQ(callback2(PlainThree, 2, 3)(1), 123);
	EXPECT_EQ(callback3(PlainThree, 1, 2, 3)(), 123);
}

TEST(Function, CopiesMayLiveAndDieOnManyThreads) {
	std::string log;
	{
		// live is a plain int, which is enough here because copies of a Function share the target:
		// the threads never construct or destroy a Counted.
		Function<void()> shared = Counted(&log, 't');
		std::vector<std::thread> threads;
		for(int t = 0; t < 4; t++)
			threads.emplace_back([shared] {
				// Each thread works on its own captured Function, but all of them raise and lower
				// the owner count of one target. A lost update would destroy it early or never.
				for(int i = 0; i < 50000; i++) {
					Function<void()> a = shared;
					Function<void()> b;
					b = a;
				}
			});
		// All threads must have ended before the count is read.
		for(std::thread& t : threads)
			t.join();
		EXPECT_EQ(Counted::live, 1);
	}
	EXPECT_EQ(Counted::live, 0);
}
