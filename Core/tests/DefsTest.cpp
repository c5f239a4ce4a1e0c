/*
 * Checks which types count as moveable, where a base class's mark does not carry over to a derived
 * class with its own destructor, and that Panic ends the process with its message on standard
 * error.
 */
#include <Core/Core.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {
struct Marked : Moveable<Marked> { int *p; ~Marked() {} };
struct Derived : Marked { ~Derived() {} };
struct Plain { int a, b; };
struct Owning { int *p; ~Owning() {} };
}

TEST(Defs, MoveableMarksOnlyTheMarkedClass) {
	EXPECT_TRUE(IsMoveable<Marked>);
	EXPECT_TRUE(IsMoveable<Plain>);
	EXPECT_TRUE(IsMoveable<int *>);
	EXPECT_FALSE(IsMoveable<Derived>);
	EXPECT_FALSE(IsMoveable<Owning>);
}

TEST(Panic, WritesToStandardErrorAndAborts) {
	EXPECT_DEATH(Panic("Too many items in container!"), "Too many items in container!");
}
