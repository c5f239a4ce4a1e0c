// The skin screenshot dialog (or, after the word "buttons", the dialog of the controls with
// buttons) in a program of its own, for the skin screen tests: started under the first skin
// named (by its place in the skin list), so that its first shot is a fresh start with that
// skin, then switched to each further one. After each step it writes
// "<dir>\shot<i>.txt" (the dialog's screen rectangle: left top right bottom) and waits until
// the test has taken the shot and written "<dir>\taken<i>".
#include "../SkinDialog.h"

#include <stdio.h>
#include <stdlib.h>
#include <string>

using namespace Qel;

static std::string sDir;

static std::string Path(const std::string& name) { return sDir + "\\" + name; }

static void WriteFile(const std::string& name, const std::string& text)
{
	std::string tmp = Path(name + ".tmp");
	if(FILE *f = fopen(tmp.c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
		MoveFileExA(tmp.c_str(), Path(name).c_str(), MOVEFILE_REPLACE_EXISTING);
	}
}

// Answers the window messages for ms, or until the file exists; whether it does.
static bool PumpUntil(const std::string& file, int ms)
{
	for(int t = 0; t < ms; t += 10) {
		ProcessEvents();
		if(!file.empty() && GetFileAttributesA(Path(file).c_str()) != INVALID_FILE_ATTRIBUTES)
			return true;
		Sleep(10);
	}
	ProcessEvents();
	return false;
}

int main(int argc, char **argv)
{
	if(argc < 3)
		return 2;
	sDir = argv[1];
	bool buttons = std::string(argv[2]) == "buttons";
	int  first = buttons ? 3 : 2;
	if(argc <= first)
		return 2;
	Vector<SkinList::Item> skins = SkinList::Get();
	auto skinAt = [&](const char *arg) { return skins[atoi(arg) % skins.GetCount()].skin; };
	InitWindowSystem(GetModuleHandleA(nullptr));
	SetSkin(skinAt(argv[first]));
	int code = 0;
	{
		One<TopWindow> dialog;
		if(buttons)
			dialog.Create<QelTest::SkinButtonsDialog>();
		else
			dialog.Create<QelTest::SkinDialog>();
		dialog->OpenUnowned();
		PumpUntil("", 300);
		for(int i = first; i < argc && code == 0; i++) {
			if(i > first) {
				SetSkin(skinAt(argv[i]));
				PumpUntil("", 250);
			}
			Rect r = dialog->ScreenRect();
			std::string n = std::to_string(i - first);
			WriteFile("shot" + n + ".txt", std::to_string(r.left) + " " + std::to_string(r.top) + " " +
			                                   std::to_string(r.right) + " " + std::to_string(r.bottom) + "\n");
			if(!PumpUntil("taken" + n, 60000))
				code = 3;
		}
	}
	ShutdownWindowSystem();
	return code;
}
