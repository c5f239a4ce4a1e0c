// The window system's start and end through their hook: the entry point's three calls run what
// the window core installed, in order and with the instance; with the hook empty, as in a
// program without the window core, they run nothing.
#include <Core/Core.h>

#include <gtest/gtest.h>
#include <windows.h>
#include <string>

using namespace Qel;

namespace {

std::string sCalls;
HINSTANCE   sInstance;

void EntrySequence(HINSTANCE instance)
{
	InitWindowSystem(instance);
	CloseAllTopCtrls();
	ShutdownWindowSystem();
}

} // namespace

TEST(WindowSystemHook, TheEntryCallsRunWhatTheHookHolds) {
	HINSTANCE self = GetModuleHandleA(nullptr);
	SetWindowSystemHook({
		[](HINSTANCE instance) { sInstance = instance; sCalls += "init "; },
		[] { sCalls += "close "; },
		[] { sCalls += "shutdown"; },
	});
	EntrySequence(self);
	EXPECT_EQ(sCalls, "init close shutdown");
	EXPECT_EQ(sInstance, self);

	SetWindowSystemHook({});
	sCalls.clear();
	EntrySequence(self);
	EXPECT_EQ(sCalls, "");
}
