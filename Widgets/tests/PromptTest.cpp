// The prompts without a user: the hook that takes them over, the message text of QTF, the
// wrapping of the message, and the error report's answer for values that are not errors.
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
	EXPECT_EQ(S(QtfToPlainText(sHook.qtf.c_str())), "a[b]&c`d");
	// From another thread the call still reaches the hook, on the calling thread.
	int rc = 0;
	std::thread([&] { rc = PromptOKCancel("Go?"); }).join();
	EXPECT_EQ(rc, 7);
	EXPECT_EQ(sHook.calls, 4);
}

TEST(PromptText, QtfBecomesPlainText)
{
	struct Case { const char *qtf, *plain; };
	const Case cases[] = {
		{ "[g Please enter no more than 10 characters.", "Please enter no more than 10 characters." },
		{ "[* bold] and [/ italic]", "bold and italic" },
		{ "one&two", "one\ntwo" },
		{ "`[literal`]", "[literal]" },
		{ "\1raw [text]\1!", "raw [text]!" },
		{ "[@4 ]", "" },
	};
	for(const Case& c : cases)
		EXPECT_EQ(S(QtfToPlainText(c.qtf)), c.plain) << c.qtf;
}

TEST(PromptText, WrapsAtSpacesAndKeepsLongWords)
{
	PromptTextCtrl t;
	t.SetPlain(String("alpha beta gamma").ToWString());
	Font f = StdFont();
	int lh = f.GetAscent() + f.GetDescent() + f.GetExternalLeading();
	int word = GetTextSize(String("alpha beta").ToWString().Begin(), f).cx;
	EXPECT_EQ(t.HeightAt(100000), lh);
	EXPECT_EQ(t.HeightAt(word), 2 * lh);          // "alpha beta" / "gamma"
	EXPECT_EQ(t.HeightAt(1), 3 * lh);             // one word a line, none dropped
	EXPECT_EQ(t.NaturalWidth(), GetTextSize(t.GetPlain().Begin(), f).cx);
	PromptTextCtrl empty;
	EXPECT_EQ(empty.NaturalWidth(), 0);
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
