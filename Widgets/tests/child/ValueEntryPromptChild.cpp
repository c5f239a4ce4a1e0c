// The text value-entry prompt and the prompt dialogs as a user meets them: the test script
// (value-entry-prompt-test.sh) types into them with xdotool. Arguments: the directory for the
// output files (a Windows path), the form ("plain", "limited", "notnull", "int", "yesnocancel",
// "link", and "plain-worker", "int-worker", "okcancel-worker" that ask from a worker thread)
// and the caller's initial text. "result.txt" gets the prompt's result and the caller's value
// afterwards; "keys.txt" gets, before each key, the label and the editor's text of the window
// that has the focus; "message.txt" the screen rectangle of a prompt's message ("left top right
// bottom") once it shows, and "link.txt" the links clicked in it. Every 50 ms "state.sh" gets,
// as shell assignments, the number of windows shown (windows), the caption of the foreground
// window that holds the focus (active) and of its owner (owner), the layout id of the ctrl
// with the focus (focus: "ctrl" for one without an id, "none") and whether that window is the
// GUI thread's (gui, 1 or 0); while "clip.want" exists, "clip.txt" gets the text
// this program reads from the clipboard.
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>

using namespace Qel;

static std::string sDir;
static DWORD       sGuiThread;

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

// What the script waits for before its next key: which window and ctrl have the focus.
static void ReportState()
{
	int windows = 0;
	for(Ctrl *q : TopCtrlsExceptPopups())
		windows += q->IsWindowOpen() && q->IsVisible();
	Ctrl *focus = GetFocusCtrl();
	String active, id = "none";
	String owner;
	bool gui = false;
	if(focus && focus->IsForegroundWindow()) {
		if(TopWindow *top = dynamic_cast<TopWindow *>(focus->TopCtrl()))
			active = top->GetTitle().ToString();
		if(TopWindow *o = dynamic_cast<TopWindow *>(focus->TopCtrl()->OwnerCtrl()))
			owner = o->GetTitle().ToString();
		id = focus->GetLayoutId();
		if(id.IsEmpty())
			id = "ctrl";
		gui = GetWindowThreadProcessId(focus->TopCtrl()->GetNativeWindow(), nullptr) == sGuiThread;
	}
	String state = Sprintf("windows=%d\nactive='%s'\nowner='%s'\nfocus='%s'\ngui=%d\n", windows,
	                       active.Begin(), owner.Begin(), id.Begin(), (int)gui);
	std::string path = sDir + "\\state.sh";
	if(FILE *f = fopen((path + ".part").c_str(), "wb")) {
		fwrite(state.Begin(), 1, state.GetLength(), f);
		fclose(f);
		MoveFileExA((path + ".part").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
	}
	if(GetFileAttributesA((sDir + "\\clip.want").c_str()) != INVALID_FILE_ATTRIBUTES) {
		DeleteFileA((sDir + "\\clip.txt").c_str());
		Append("clip.txt", ReadClipboardWideText().ToString());
	}
}

// Runs ask on a worker thread of the framework while this, the GUI thread, shows the
// program's window "Crawl" (centred on the screen, active) and goes on with its events.
static void OnWorker(const Function<void()>& ask)
{
	TopWindow app;
	app.SetCaption("Crawl");
	Rect screen = GetPrimaryScreenRect();
	int cx = (screen.left + screen.right) / 2, cy = (screen.top + screen.bottom) / 2;
	app.PlaceRect(Rect(cx - 200, cy - 150, cx + 200, cy + 150));
	app.SetCentring(0);
	app.OpenUnowned();
	int done = 0;
	Thread worker;
	worker.Run([&] { ask(); __atomic_store_n(&done, 1, __ATOMIC_RELEASE); });
	while(!__atomic_load_n(&done, __ATOMIC_ACQUIRE)) {
		ProcessEvents();
		WaitForEvents(10);
	}
	worker.Wait();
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
	sGuiThread = GetCurrentThreadId();
	String form = argv[2];
	String text = argv[3];
	InitWindowSystem(GetModuleHandleA(nullptr));
	InstallKeyHook(LogKey);
	String result;
	SetTimedCall(100, ReportMessageRect);
	static int state;
	SetTimedCall(-50, ReportState, &state);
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
		OnWorker([&] { rc = PromptOKCancel("Start the crawl?"); });
		result = FormatIntDecimal(rc);
	}
	else if(form == "int" || form == "int-worker") {
		int v = atoi(text);
		bool ok = false;
		auto ask = [&] { ok = ValueEntryPromptInt(v, "Trailscout", "Requests", 1, 10); };
		if(form == "int")
			ask();
		else
			OnWorker(ask);
		result = ok ? "1\n" : "0\n";
		result += FormatIntDecimal(v);
	}
	else {
		bool ok = false;
		auto ask = [&] {
			ok = form == "limited" ? ValueEntryPrompt(text, "Trailscout", "Seed URL", 10)
			   : form == "notnull" ? ValueEntryPromptNotNull(text, "Trailscout", "Seed URL")
			   : ValueEntryPrompt(text, "Trailscout", "Seed URL");
		};
		if(form == "plain-worker")
			OnWorker(ask);
		else
			ask();
		result = ok ? "1\n" : "0\n";
		result += text;
	}
	KillTimedCalls(&state);
	Append("result.txt", result);
	ShutdownWindowSystem();
	return 0;
}
