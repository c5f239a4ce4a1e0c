// The own icons of programs and links, fetched one by one on a worker thread after a file
// list shows their extension's icon, smallest files first, the GUI thread yielding within
// about 10 ms a timer call.
#pragma once

namespace Qel {

typedef Function<void(bool, const String&, Image&)> FileIconHook; // folder, name, image

class LazyExeFileIcons : NoCopy {
public:
	~LazyExeFileIcons();

	// The programs and links among list's entries (named relative to folder) get their icons.
	void Start(const String& folder, FileList& list, const FileIconHook *hook = nullptr);
	bool IsDone() const;

private:
	String              folder;
	FileList           *list = nullptr;
	int                 pos = 0;
	Vector<int>         work;
	const FileIconHook *hook = nullptr;

	WString Path() const;
	void    Poll();
	void    Apply(Image img);
};

} // namespace Qel
