// One edit field in a window of its own process, for drags between programs
// (edit-drag-test.sh). Arguments: the directory for the output files (a Windows path), the
// window's title, its screen position x and y, the field's text, and two character positions a
// and b. "<dir>/<title>.geo" gets, as shell assignments, the screen points of the middle
// between a and b (sx, sy), of a (ax) and of the text's end (ex); "<dir>/<title>.txt" gets the
// field's text after every change. Escape or a minute ends it.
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
	EditField field;

	bool KeyInput(dword key, int count) override
	{
		if(key == K_ESCAPE) {
			EndLoop(0);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

int main(int argc, char **argv)
{
	if(argc < 8)
		return 2;
	sDir = argv[1];
	std::string name = argv[2];
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		FieldWindow w;
		int x = atoi(argv[3]), y = atoi(argv[4]);
		w.PlaceRect(Rect(x, y, x + 300, y + 60));
		w.SetCentring(0);
		w.SetCaption(name.c_str());
		w.field.PlaceRect(Rect(10, 20, 290, 20 + EditField::StdHeight()));
		w.AppendChild(w.field);
		w.field.ReplaceText(String(argv[5]).ToWString());
		w.field.SetAction([&] { WriteFile(name + ".txt", w.field.GetText().ToString()); });
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		int l = atoi(argv[6]), h = atoi(argv[7]);
		Rect r = w.field.ScreenViewRect();
		auto at = [&](int i) { return r.left + w.field.PixelOffset(i) - w.field.GetScroll() + 2; };
		WriteFile(name + ".geo", Sprintf("sx=%d\nsy=%d\nax=%d\nex=%d\n", (at(l) + at(h)) / 2, (r.top + r.bottom) / 2,
		                                 at(l), at(w.field.GetLength())));
		static int id;
		PteHandle<Ctrl> self(&w);
		SetTimedCall(60000, [self] { if(self) self->EndLoop(-1); }, &id);
		w.RunModal();
		WriteFile(name + ".txt", w.field.GetText().ToString());
	}
	ShutdownWindowSystem();
	return 0;
}
