// The text value-entry prompt and the prompt dialogs as a user meets them: the test script
// (value-entry-prompt-test.sh) types into them with xdotool. Arguments: the directory for the
// output files (a Windows path), the form ("plain", "limited", "notnull", "int", "yesnocancel",
// "okcancel-worker", "link") and the caller's initial text. "result.txt" gets the prompt's result and
// the caller's value afterwards; "keys.txt" gets, before each key, the label and the editor's
// text of the window that has the focus; "message.txt" the screen rectangle of a prompt's
// message ("left top right bottom") once it shows, and "link.txt" the links clicked in it.
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <thread>

using namespace Qel;

static std::string sDir;

static void Append(const char *name, const String& text)
{
	if(FILE *f = fopen((sDir + "\\" + name).c_str(), "ab")) {
		fwrite(text.Begin(), 1, text.GetLength(), f);
		fclose(f);
	}
}

static Ctrl *ChildById(Ctrl *top, const char *id)
{
	for(Ctrl *q = top ? top->FirstChild() : nullptr; q; q = q->NextSibling())
		if(q->GetLayoutId() == id)
			return q;
	return nullptr;
}

static bool LogKey(Ctrl *ctrl, dword key, int)
{
	if(!ctrl || (key & K_KEYUP))
		return false;
	Ctrl *top = ctrl->TopCtrl();
	Label *label = dynamic_cast<Label *>(ChildById(top, "lbl"));
	EditField *edit = dynamic_cast<EditField *>(ChildById(top, "text"));
	if(label && edit) {
		String line = label->GetText();
		line += "|";
		line += edit->GetText().ToString();
		line += "\n";
		Append("keys.txt", line);
	}
	return false;
}

// The message view of the prompt that is open: its screen rectangle goes to "message.txt".
static void ReportMessageRect()
{
	for(Ctrl *top : TopCtrlsExceptPopups())
		for(Ctrl *q = top->FirstChild(); q; q = q->NextSibling())
			if(dynamic_cast<RichTextCtrl *>(q)) {
				Rect r = q->ScreenRect();
				Append("message.txt", Sprintf("%d %d %d %d\n", r.left, r.top, r.right, r.bottom));
				return;
			}
	SetTimedCall(100, ReportMessageRect);
}

int main(int argc, char **argv)
{
	if(argc < 4)
		return 2;
	sDir = argv[1];
	String form = argv[2];
	String text = argv[3];
	InitWindowSystem(GetModuleHandleA(nullptr));
	InstallKeyHook(LogKey);
	String result;
	SetTimedCall(100, ReportMessageRect);
	if(form == "link") {
		auto link = [](const String& target) { Append("link.txt", target + "\n"); };
		result = FormatIntDecimal(PromptDialogWithLink(link, "Trailscout", CtrlImg::Get("information"),
		                          "[^https://a.test/help^ Help] on the crawl.&[* Second] line.", true,
		                          "OK", nullptr, nullptr, 0));
	}
	else if(form == "yesnocancel")
		result = FormatIntDecimal(PromptYesNoCancel("Keep the [* crawl] results?"));
	else if(form == "okcancel-worker") {
		int rc = 99;
		std::thread worker([&] { __atomic_store_n(&rc, PromptOKCancel("Start the crawl?"), __ATOMIC_RELEASE); });
		while(__atomic_load_n(&rc, __ATOMIC_ACQUIRE) == 99) {
			ProcessEvents();
			WaitForEvents(10);
		}
		worker.join();
		result = FormatIntDecimal(rc);
	}
	else if(form == "int") {
		int v = atoi(text);
		result = ValueEntryPromptInt(v, "Trailscout", "Requests", 1, 10) ? "1\n" : "0\n";
		result += FormatIntDecimal(v);
	}
	else {
		bool ok = form == "limited" ? ValueEntryPrompt(text, "Trailscout", "Seed URL", 10)
		        : form == "notnull" ? ValueEntryPromptNotNull(text, "Trailscout", "Seed URL")
		        : ValueEntryPrompt(text, "Trailscout", "Seed URL");
		result = ok ? "1\n" : "0\n";
		result += text;
	}
	Append("result.txt", result);
	ShutdownWindowSystem();
	return 0;
}
