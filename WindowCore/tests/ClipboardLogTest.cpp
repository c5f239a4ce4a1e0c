// The clipboard's diagnostic log, written only when the INI key "DebugClipboard" is exactly
// "1": the writer program runs from a copy beside a "q.ini" of the test's.
#include "GdiFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// The log that ClipChild leaves with the given INI text; "none" when it writes none.
String ClipLogWith(const char *ini) {
	TempFolder folder;
	String exe = folder("ClipChild.exe");
	EXPECT_TRUE(CopyFileA((TestProgramFolder() + "\\ClipChild.exe").c_str(), exe, FALSE));
	EXPECT_TRUE(SaveFile(folder("q.ini"), ini));
	std::string out;
	// The clipboard's last owner is this process: the child's EmptyClipboard tells it.
	int code = -1;
	Thread t;
	std::atomic<bool> done = false;
	t.Run([&] {
		code = RunProgram("\"" + std::string(exe) + "\"", out, nullptr, exe);
		done = true;
	});
	while(!done) {
		ProcessEvents();
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	EXPECT_EQ(code, 0) << out;
	return FileExists(folder("clip.log")) ? LoadFile(folder("clip.log")) : String("none");
}

} // namespace

TEST(ClipboardLog, OnlyTheValueOneTurnsItOn) {
	for(const char *ini : {"DebugClipboard=yes\n", "DebugClipboard=true\n", "DebugClipboard=0\n", ""})
		EXPECT_EQ(ClipLogWith(ini), "none") << ini;
	String log = ClipLogWith("DebugClipboard=1\n");
	Vector<String> lines = SplitByChar(log, '\n');
	ASSERT_GE(lines.GetCount(), 4) << log.Begin();
	// Each line: the local time with seconds, ": ", the text.
	String stamp = TimeToText(CurrentTime(), true);
	int at = lines[0].Find(": ");
	ASSERT_GT(at, 0);
	EXPECT_EQ(lines[0].Mid(0, at).GetLength(), stamp.GetLength());
	Vector<String> texts;
	for(const String& l : lines)
		texts.Add(l.Mid(l.Find(": ") + 2));
	EXPECT_EQ(texts[0], "* ClearClipboard");
	EXPECT_EQ(texts[1], "----- ClipboardOpen OK");
	EXPECT_EQ(texts[2], "* AppendClipboard");
	EXPECT_EQ(texts[3], "----- ClipboardOpen OK");
	EXPECT_EQ(texts[4], "* SetClipboardRaw");
}
