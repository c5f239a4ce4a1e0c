// The prompts without a user: the hook that takes them over, a plain message kept literal as
// QTF, and the error report's answer for values that are not errors.
#include "WidgetFixtures.h"

#include <thread>

using namespace Qel;

static std::string S(const WString& s) { return s.ToString().Begin(); }

namespace {

struct HookCall {
	std::string title, qtf, b1, b2, b3;
	bool roles = false;
	int  calls = 0;
} sHook;

int RecordingHook(const Function<void(const String&)>&, const char *title, const Image&,
                  const char *qtf, bool roles, const char *b1, const char *b2, const char *b3,
                  int, const Image&, const Image&, const Image&)
{
	sHook.calls++;
	sHook.title = title;
	sHook.qtf = qtf;
	sHook.roles = roles;
	sHook.b1 = b1 ? b1 : "-";
	sHook.b2 = b2 ? b2 : "-";
	sHook.b3 = b3 ? b3 : "-";
	return 7;
}

struct HookScope {
	HookScope()  { sHook = HookCall(); InstallPromptHook(RecordingHook); }
	~HookScope() { InstallPromptHook(nullptr); }
};

TEST(PromptHook, TakesEveryPromptWithItsButtonsAndRoles)
{
	HookScope hook;
	EXPECT_EQ(PromptYesNoCancel("Keep?"), 7);
	EXPECT_EQ(sHook.b1 + sHook.b2 + sHook.b3, "&Yes&NoCancel");
	EXPECT_TRUE(sHook.roles);
	EXPECT_EQ(sHook.title, GetAppCaption().Begin());
	PromptYesNo("Sure?");
	EXPECT_FALSE(sHook.roles);
	EXPECT_EQ(sHook.b3, "-");
	PromptExclamationPlain("a[b]&c`d");
	EXPECT_EQ(S(ParseQtf(sHook.qtf.c_str()).ExtractPlainText(false)), "a[b]&c`d");
	// From another thread the call still reaches the hook, on the calling thread.
	int rc = 0;
	std::thread([&] { rc = PromptOKCancel("Go?"); }).join();
	EXPECT_EQ(rc, 7);
	EXPECT_EQ(sHook.calls, 4);
}

TEST(ValueEntryErrorPrompt, PlainValuesAreNotReported)
{
	HookScope hook;
	EXPECT_FALSE(ValueEntryErrorPrompt(Value(5)));
	EXPECT_FALSE(ValueEntryErrorPrompt(Value()));
	EXPECT_EQ(sHook.calls, 0);
	EXPECT_TRUE(ValueEntryErrorPrompt(ErrorValue("Null value not allowed.")));
	EXPECT_EQ(sHook.qtf, "Null value not allowed.");
	EXPECT_TRUE(ValueEntryErrorPrompt(ErrorValue("")));
	EXPECT_EQ(sHook.qtf, TranslateText("Invalid data."));
	EXPECT_EQ(ErrorValueHookRef(), ValueEntryErrorPrompt);
}

} // namespace
