// A program that runs the file selector the way an application does, driven by real input
// from FileSelInputTest.sh: two open runs with several names (picked, typed), three open runs
// of one name (the second from the fixture's folder odd, the third after the save-as runs),
// two save-as runs and a select-directory run over the fixture folder given as the first
// argument. Every 100 ms it writes
// "<out>/view.txt": the run, the dialog's current folder, the number of open windows, the text
// of a prompt over the dialog, where the focus is, the screen points of its OK button, file
// field and list entries. After each run it appends the chosen paths (or "cancel") to
// "<out>/results.txt", in UTF-8.
#include <Widgets/Widgets.h>

#include <stdio.h>

using namespace Qel;

static String sOut;
static String sRun;

static void WriteText(const char *name, const String& text)
{
	String path = AppendFileName(sOut, name), tmp = path + ".tmp";
	if(FILE *f = _wfopen(ToWide(tmp).Begin(), L"wb")) {
		fwrite(text.Begin(), 1, text.GetLength(), f);
		fclose(f);
		MoveFileReplacing(tmp, path);
	}
}

static void AppendResult(const String& line)
{
	if(FILE *f = _wfopen(ToWide(AppendFileName(sOut, "results.txt")).Begin(), L"ab")) {
		fwrite(line.Begin(), 1, line.GetLength(), f);
		fputc('\n', f);
		fclose(f);
	}
}

// The dialog with its list in reach of the view below.
struct Dialog : FileSel {
	using FileSel::list;
	using FileSel::GetDir;
};

static String Centre(const Rect& r)
{
	return Sprintf("%d %d", (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// What the script needs to aim at: the dialog's controls and each entry of its list.
static void WriteView(Dialog& fs)
{
	FileList& list = fs.list;
	String s = "run " + sRun + "\n";
	s += "dir " + fs.GetDir() + "\n";
	s += fs.IsWindowOpen() ? "open 1\n" : "open 0\n";
	int windows = 0;                    // the dialog, and a prompt over it
	String prompt;
	for(Ctrl *q : GetTopCtrls())
		if(q->IsWindowOpen() && q->IsVisible()) {
			windows++;
			for(Ctrl *c = q->FirstChild(); c && q != &fs; c = c->NextSibling())
				if(RichTextCtrl *m = dynamic_cast<RichTextCtrl *>(c))
					prompt = m->GetText().ExtractPlainText(false).ToString();
		}
	s += Sprintf("windows %d\n", windows);
	s += "prompt " + prompt + "\n";
	Ctrl *focus = GetFocusCtrl();       // where typed keys go
	s += String("focus ") + (!focus || !focus->IsForegroundWindow() ? "none"
	                         : focus->TopCtrl() != &fs ? "prompt"
	                         : focus == &fs.file ? "file" : "dialog") + "\n";
	s += "ok " + Centre(fs.ok.ScreenRect()) + "\n";
	s += "file " + Centre(fs.file.ScreenRect()) + "\n";
	s += "filetext " + fs.file.GetText().ToString() + "\n";
	s += "cursor " + list.GetCurrentName() + "\n";
	Rect v = list.ScreenViewRect();
	for(int i = 0; i < list.GetCount(); i++) {
		Rect r = list.GetItemRect(i);
		s += Sprintf("entry %d %d ", v.left + r.left + 30, v.top + (r.top + r.bottom) / 2) + list.Get(i).name + "\n";
	}
	WriteText("view.txt", s);
}

static void Report(FileSel& fs, bool ok)
{
	String line = sRun + ":";
	if(!ok)
		line += "cancel";
	for(int i = 0; ok && i < fs.GetCount(); i++)
		line += (i ? "|" : "") + fs.GetFile(i);
	AppendResult(line);
}

int main(int argc, char **argv)
{
	if(argc < 3)
		return 2;
	// The arguments come in the ANSI code page; the fixture's name is plain ASCII.
	String fixture = argv[1];
	sOut = argv[2];
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		Dialog fs;
		fs.AddType("Text files", "*.txt");
		fs.AddType("Notes", "*.md");
		fs.AddAllFilesType();
		fs.ActiveDir(fixture);
		static int id;
		SetTimedCall(-100, [&] { WriteView(fs); }, &id);

		sRun = "open";
		fs.Multi();
		Report(fs, fs.ExecuteOpen());

		sRun = "typed";
		Report(fs, fs.ExecuteOpen());

		sRun = "single";
		fs.Multi(false);
		Report(fs, fs.ExecuteOpen("Open one"));

		sRun = "refused";
		fs.ActiveDir(AppendFileName(fixture, "odd"));
		Report(fs, fs.ExecuteOpen());

		sRun = "save";
		Report(fs, fs.ExecuteSaveAs());

		sRun = "saveother";
		Report(fs, fs.ExecuteSaveAs());

		sRun = "trailing";
		Report(fs, fs.ExecuteOpen());

		sRun = "dir";
		Report(fs, fs.ExecuteSelectDir());

		sRun = "done";
		KillTimedCalls(&id);
		WriteView(fs);
	}
	ShutdownWindowSystem();
	return 0;
}
