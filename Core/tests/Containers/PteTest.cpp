// Tests of tracking pointers: shared links, orphaned links, re-targeting, pteback.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Qel;

namespace {

struct Base {
	int base = 0; // puts the Pte part at a non-zero offset
	virtual ~Base() {}
};

struct Tracked : Base, Pte<Tracked> {
	std::string log;

	void Hit()                        { log += "h;"; }
	// Joins both arguments into one number, so the log shows their order: Take(1, 2) writes "12;".
	void Take(int a, int b)           { log += std::to_string(a * 10 + b) + ";"; }
	int  Twice(int a) const           { return 2 * a; }
};

// Reads the link directly, so the handle must not be empty.
int LinkCount(const PteHandle<Tracked>& h) { return h.GetPteLink()->count.load(); }

} // namespace

TEST(Pte, TwoHandlesShareOneLinkAndBothReadNullAfterDestruction) {
	Tracked *obj = new Tracked;
	EXPECT_FALSE(obj->IsTracked()); // no link until the first handle
	PteHandle<Tracked> a(obj), b;
	b = obj;
	ASSERT_EQ(a.GetPteLink(), b.GetPteLink());
	EXPECT_EQ(LinkCount(a), 2);
	// The conversion between the object and its Pte part has to allow for the offset, or this
	// pointer would differ from obj.
	EXPECT_EQ(a.Get(), obj);
	EXPECT_EQ(b->base, 0);

	delete obj;
	EXPECT_EQ(a.Get(), nullptr);
	EXPECT_EQ(b.Get(), nullptr);
	EXPECT_EQ(LinkCount(a), 2); // orphaned, still held by both
	// The orphaned link must outlive the object for as long as a handle refers to it. Dropping b
	// may only lower the count.
	b.Release();
	EXPECT_EQ(LinkCount(a), 1);
	EXPECT_EQ(a.Get(), nullptr);
}

TEST(Pte, LastHandleUntracksTheObjectAndANewHandleMakesANewLink) {
	Tracked obj;
	{
		PteHandle<Tracked> h(&obj);
		EXPECT_TRUE(obj.IsTracked());
	}
	// The inner handle was the only one, so the end of its scope must take the link off the
	// object.
	EXPECT_FALSE(obj.IsTracked());
	PteHandle<Tracked> h(&obj);
	EXPECT_EQ(LinkCount(h), 1);
	EXPECT_EQ(h.Get(), &obj);
}

TEST(Pte, AssignToTheTrackedObjectKeepsTrackingIt) {
	Tracked obj;
	PteHandle<Tracked> only(&obj);
	only.Assign(&obj); // the only handle: the link is freed and made anew
	EXPECT_EQ(only.Get(), &obj);
	EXPECT_EQ(LinkCount(only), 1);

	PteHandle<Tracked> other(&obj);
	other = only; // same object through a copy
	EXPECT_EQ(other.GetPteLink(), only.GetPteLink());
	EXPECT_EQ(LinkCount(only), 2);
	// Assigning a handle to itself must neither lose the link nor change its count.
	other = other;
	EXPECT_EQ(other.Get(), &obj);
	EXPECT_EQ(LinkCount(only), 2);
}

TEST(Pte, NullAndEmptyHandles) {
	PteHandle<Tracked> h;
	h.Set(nullptr);
	EXPECT_EQ(h.GetPteLink(), nullptr);
	EXPECT_EQ(h.Get(), nullptr);
	h.Release(); // nothing to release
	// The static Release must accept null.
	PteLink::Release(nullptr);

	Tracked obj;
	h.Assign(&obj);
	// Assigning null drops the only handle, and the object must be untracked at once, not when h
	// goes out of scope.
	h.Assign(nullptr);
	EXPECT_EQ(h.Get(), nullptr);
	EXPECT_FALSE(obj.IsTracked());
}

TEST(Pte, CopiesAndMovesOfHandles) {
	Tracked *obj = new Tracked;
	PteHandle<Tracked> a(obj);
	PteHandle<Tracked> copy(a);
	EXPECT_EQ(LinkCount(a), 2);
	// A move hands the reference over, so the count stays at 2 and the source is left empty.
	PteHandle<Tracked> moved(std::move(copy));
	EXPECT_EQ(copy.GetPteLink(), nullptr);
	EXPECT_EQ(LinkCount(a), 2);
	delete obj;
	PteHandle<Tracked> late(a); // copying an orphaned handle gives an empty one
	EXPECT_EQ(late.GetPteLink(), nullptr);
	EXPECT_EQ(moved.Get(), nullptr);
}

TEST(Pte, CopiedObjectIsNotTracked) {
	Tracked obj;
	PteHandle<Tracked> h(&obj);
	// A link belongs to one object. Copying the object, by construction or assignment, must not
	// copy the link, or the handles' target would be in doubt.
	Tracked copy = obj;
	EXPECT_FALSE(copy.IsTracked());
	copy = obj;
	EXPECT_FALSE(copy.IsTracked());
	EXPECT_EQ(h.Get(), &obj);
}

TEST(Pte, PtebackDoesNothingOnceTheObjectIsGone) {
	Tracked *obj = new Tracked;
	Function<void()> hit = pteback(obj, &Tracked::Hit);
	Function<void(int, int)> take = pteback(obj, &Tracked::Take);
	// The bound 7 goes in as the last argument: take1(3) calls Take(3, 7), which logs "37;".
	Function<void(int)> take1 = pteback1(obj, &Tracked::Take, 7);
	Function<int(int)> twice = pteback(obj, &Tracked::Twice);
	hit();
	take(1, 2);
	take1(3);
	EXPECT_EQ(obj->log, "h;12;37;");
	EXPECT_EQ(twice(4), 8);
	delete obj;
	hit();
	take(1, 2);
	take1(3);
	// With the object gone there is nothing to call, so a callback with a result returns 0.
	EXPECT_EQ(twice(4), 0);
}

TEST(Pte, PtebackReleasesItsHandleWithTheLastCopy) {
	Tracked obj;
	{
		Function<void()> f = pteback(&obj, &Tracked::Hit);
		// The copy keeps the object tracked as well. Tracking ends only when both f and g are
		// gone.
		Function<void()> g = f;
		EXPECT_TRUE(obj.IsTracked());
		g();
	}
	EXPECT_FALSE(obj.IsTracked());
	EXPECT_EQ(obj.log, "h;");
}

TEST(Pte, HandlesComeAndGoOnManyThreads) {
	Tracked obj;
	// This handle stays for the whole run, so the count cannot reach zero in the threads and they
	// compete only for raising and lowering it.
	PteHandle<Tracked> keep(&obj);
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&] {
			for(int i = 0; i < 20000; i++) {
				PteHandle<Tracked> h(&obj);
				PteHandle<Tracked> c(h);
				c.Assign(&obj);
			}
		});
	for(std::thread& t : threads)
		t.join();
	// Read after the joins: 80000 rounds of adding and dropping handles must cancel out exactly.
	EXPECT_EQ(LinkCount(keep), 1);
	keep.Release();
	EXPECT_FALSE(obj.IsTracked());
}

TEST(Pte, HandleMovedAsBytesKeepsTracking) {
	static_assert(IsMoveable<PteHandle<Tracked>>);
	Tracked *obj = new Tracked;
	alignas(PteHandle<Tracked>) byte from[sizeof(PteHandle<Tracked>)];
	alignas(PteHandle<Tracked>) byte to[sizeof(PteHandle<Tracked>)];
	new(from) PteHandle<Tracked>(obj);
	// The source bytes are given up without a destructor call, since the reference now belongs to
	// the copy. Destroying both would release it twice.
	memcpy(to, from, sizeof(to)); // as a container moves its elements
	PteHandle<Tracked>& h = *(PteHandle<Tracked> *)to;
	EXPECT_EQ(h.Get(), obj);
	EXPECT_EQ(LinkCount(h), 1);
	delete obj;
	EXPECT_EQ(h.Get(), nullptr);
	// The handle lives in a raw buffer, so its destructor has to be called by hand to release the
	// link.
	h.~PteHandle<Tracked>();
}
