// Fixtures of the file selector's directory tests: a tree of folders and files made in the
// Wine prefix's temporary folder, and a selector whose inner parts a test can reach.
#pragma once

#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace QelTest {

// Saves a shell link to target at path.
inline bool SaveShellLink(const Qel::String& path, const Qel::String& target)
{
	HRESULT com = CoInitialize(nullptr);
	bool saved = false;
	IShellLinkW *link = nullptr;
	if(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void **)&link))) {
		IPersistFile *file = nullptr;
		if(SUCCEEDED(link->SetPath(Qel::ToWide(target).Begin())) &&
		   SUCCEEDED(link->QueryInterface(IID_IPersistFile, (void **)&file))) {
			saved = SUCCEEDED(file->Save(Qel::ToWide(path).Begin(), TRUE));
			file->Release();
		}
		link->Release();
	}
	if(SUCCEEDED(com))
		CoUninitialize();
	return saved;
}

inline bool SetHidden(const Qel::String& path)
{
	Qel::WString w = Qel::ToWide(path);
	DWORD a = GetFileAttributesW(w.Begin());
	return a != INVALID_FILE_ATTRIBUTES && SetFileAttributesW(w.Begin(), a | FILE_ATTRIBUTE_HIDDEN) &&
	       (GetFileAttributesW(w.Begin()) & FILE_ATTRIBUTE_HIDDEN);
}

// The tree: two folders (one with a blank in its name, one twelve levels deep), files of
// known sizes, a non-ASCII name, a hidden file and folder, and a shell link.
struct FileTree {
	TempFolder root;
	bool hiddenMade = false;

	static constexpr const char *UNICODE_NAME = "\xC3\x9Cn\xC3\xAF c\xC3\xB8" "d\xC3\xA9 \xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt";
	static constexpr int DEPTH = 12;

	FileTree()
	{
		Qel::CreateFolder(root("My Documents"));
		Touch(root("My Documents\\inner.txt"));
		Qel::String deep = root("deep");
		Qel::CreateFolder(deep);
		for(int i = 1; i <= DEPTH; i++) {
			deep = Qel::AppendFileName(deep, "level " + Qel::IntToString(i));
			Qel::CreateFolder(deep);
		}
		Touch(Qel::AppendFileName(deep, "bottom.txt"));
		Touch(root("report.txt"), std::string(1023, 'r').c_str());
		Touch(root("Rep.doc"), std::string(10000, 'd').c_str());
		Touch(root("notes.md"), "notes");
		Touch(root(UNICODE_NAME), "uni");
		Touch(root("secret.txt"), "hush");
		Qel::CreateFolder(root("HiddenDir"));
		hiddenMade = SetHidden(root("secret.txt")) && SetHidden(root("HiddenDir"));
		SaveShellLink(root("shortcut.lnk"), root("report.txt"));
	}

	Qel::String operator()(const char *name) const { return root(name); }
	const Qel::String& Path() const                  { return root.GetPath(); }
	Qel::String Deepest() const
	{
		Qel::String d = root("deep");
		for(int i = 1; i <= DEPTH; i++)
			d = Qel::AppendFileName(d, "level " + Qel::IntToString(i));
		return d;
	}
};

// The names of a file list, in its order, each followed by a blank.
inline std::string Names(const Qel::FileList& list)
{
	std::string s;
	for(int i = 0; i < list.GetCount(); i++)
		s += std::string(list.Get(i).name.Begin()) + " ";
	return s;
}

// A selector whose inner parts a test reads and drives.
struct Selector : Qel::FileSel {
	using FileSel::list;
	using FileSel::places;
	using FileSel::dirup;
	using FileSel::mkdir;
	using FileSel::mask;
	using FileSel::lru;
	using FileSel::filesystem;
	using FileSel::olddir;
	using FileSel::activetype;
	using FileSel::netstack;
	using FileSel::netnode;
	using FileSel::mode;
	using FileSel::loaded;
	using FileSel::FillDirList;
	using FileSel::PlaceChosen;
	using FileSel::LoadNet;
	using FileSel::OpenNetNode;
	using FileSel::DirUp;
	using FileSel::LoadDirectory;
	using FileSel::SearchLoad;
	using FileSel::GetDir;
	using FileSel::SetDir;
	using FileSel::GetMask;
	using FileSel::Reload;
	using FileSel::ShowSummary;

	std::string Shown() const { return Names(list); }
	std::string Summary() const
	{
		return std::string(filename.GetText().Begin()) + "|" + filesize.GetText().Begin() + "|" + filetime.GetText().Begin();
	}
	// The rows of the places under a section: "path=name" each followed by a blank.
	std::string Places(const char *section) const
	{
		std::string s;
		for(int i = 0; i < places.RowCount(); i++)
			if(places.GetStoredCell(i, 3) == Qel::Value(section))
				s += std::string(places.GetStoredCell(i, 0).ToString().Begin()) + "=" +
				     places.GetStoredCell(i, 2).ToString().Begin() + " ";
		return s;
	}
};

// Records the prompts instead of showing them; the first button is the answer.
struct PromptRecorder {
	static std::vector<std::string>& Texts() { static std::vector<std::string> t; return t; }
	static int Hook(const Qel::Function<void(const Qel::String&)>&, const char *, const Qel::Image&,
	                const char *qtf, bool, const char *, const char *, const char *, int,
	                const Qel::Image&, const Qel::Image&, const Qel::Image&)
	{
		Texts().push_back(qtf);
		return 1;
	}
	PromptRecorder()  { Texts().clear(); Qel::InstallPromptHook(Hook); }
	~PromptRecorder() { Qel::InstallPromptHook(nullptr); }
};

} // namespace QelTest
