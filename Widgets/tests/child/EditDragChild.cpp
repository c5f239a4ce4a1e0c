// One edit field in a window of its own process, for drags between programs
// (edit-drag-test.sh). Arguments: the directory for the output files (a Windows path), the
// window's title, its screen position x and y, the field's text, two character positions a
// and b, and optionally "int": then the field is a number editor that reformats its text when
// it loses the focus, with a plain field below it to drag into. "<dir>/<title>.geo" gets, as
// shell assignments, the screen points of the middle between a and b (sx, sy), of a (ax), of
// the text's end (ex) and of the end of the field below (ox, oy); "<dir>/<title>.txt" gets the
// field's text after every change, and "<dir>/<title>.state" every 50 ms the texts of both
// fields (text, other), the selection (sel, "low high" or empty), whether the field has the
// focus (focus) and whether a drag from this program runs (drag). Escape or a minute ends it.
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <stdlib.h>
#include <string>

using namespace Qel;

static std::string sDir;

static void WriteFile(const std::string& name, const String& text)
{
	std::string path = sDir + "\\" + name, part = path + ".part";
	if(FILE *f = fopen(part.c_str(), "wb")) {
		fwrite(text.Begin(), 1, text.GetLength(), f);
		fclose(f);
		MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
	}
}

struct FieldWindow : TopWindow {
	EditField plain;
	EditInt   number;
	EditField other;
	EditField *field = &plain;

	bool KeyInput(dword key, int count) override
	{
		if(key == K_ESCAPE) {
			EndLoop(0);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

static String State(FieldWindow& w)
{
	int l, h;
	String sel = w.field->GetSelection(l, h) ? Sprintf("%d %d", l, h) : String();
	return Sprintf("text='%s'\nother='%s'\nsel='%s'\nfocus=%d\ndrag=%d\n",
	               w.field->GetText().ToString().Begin(), w.other.GetText().ToString().Begin(),
	               sel.Begin(), (int)w.field->HasFocus(), GetDragSourceCtrl() ? 1 : 0);
}

int main(int argc, char **argv)
{
	if(argc < 8)
		return 2;
	sDir = argv[1];
	std::string name = argv[2];
	bool number = argc > 8 && std::string(argv[8]) == "int";
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		FieldWindow w;
		if(number)
			w.field = &w.number;
		EditField& field = *w.field;
		int x = atoi(argv[3]), y = atoi(argv[4]);
		w.PlaceRect(Rect(x, y, x + 300, y + (number ? 100 : 60)));
		w.SetCentring(0);
		w.SetCaption(name.c_str());
		field.PlaceRect(Rect(10, 20, 290, 20 + EditField::StdHeight()));
		w.AppendChild(field);
		if(number) {
			w.other.PlaceRect(Rect(10, 60, 290, 60 + EditField::StdHeight()));
			w.other.ReplaceText(WString("x"));
			w.AppendChild(w.other);
		}
		field.ReplaceText(String(argv[5]).ToWString());
		field.SetAction([&] { WriteFile(name + ".txt", field.GetText().ToString()); });
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		int l = atoi(argv[6]), h = atoi(argv[7]);
		Rect r = field.ScreenViewRect();
		auto at = [&](int i) { return r.left + field.PixelOffset(i) - field.GetScroll() + 2; };
		Rect o = w.other.ScreenViewRect();
		WriteFile(name + ".geo",
		          Sprintf("sx=%d\nsy=%d\nax=%d\nex=%d\nox=%d\noy=%d\n", (at(l) + at(h)) / 2,
		                  (r.top + r.bottom) / 2, at(l), at(field.GetLength()),
		                  o.left + w.other.PixelOffset(w.other.GetLength()) + 2, (o.top + o.bottom) / 2));
		static int state, end;
		SetTimedCall(-50, [&] { WriteFile(name + ".state", State(w)); }, &state);
		PteHandle<Ctrl> self(&w);
		SetTimedCall(60000, [self] { if(self) self->EndLoop(-1); }, &end);
		w.RunModal();
		KillTimedCalls(&state);
		WriteFile(name + ".txt", field.GetText().ToString());
	}
	ShutdownWindowSystem();
	return 0;
}
