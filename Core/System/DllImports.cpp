// Loading DLLs and binding their functions by name, with a reader of the PE export table
// that finds decorated (stdcall and cdecl) names.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Loads DLLs and resolves their functions, accepting plain names for decorated exports.
// BindDllImports tries the DLLs of a semicolon-separated list in turn, BindDllImportsFrom looks up
// all the names in one of them, and PeImage walks the export table of the loaded image to find the
// exact spelling that GetProcAddress needs. The caller's slots are written only after a DLL has
// supplied every required name.
void *LoadDllFunction(const char *dll, const char *function)
{
	HMODULE module = LoadLibraryA(dll);
	return module ? (void *)GetProcAddress(module, function) : nullptr;
}

void FreeDll(HINSTANCE module)
{
	FreeLibrary(module);
}

// Open takes the section table to start right behind these headers, so their size must hold.
static_assert(sizeof(IMAGE_NT_HEADERS32) == 248);

// Expects an image as the loader maps it, since table addresses are added straight to its base.
// The fields are cleared first, so after a failed Open the searches find nothing.
bool PeImage::Open(const void *image)
{
	base = nullptr;
	headers = sections = exports = nullptr;
	const byte *b = (const byte *)image;
	if(!b || b[0] != 'M' || b[1] != 'Z')
		return false;
	const IMAGE_NT_HEADERS32 *nt = (const IMAGE_NT_HEADERS32 *)(b + *(const LONG *)(b + 60));
	if(IsBadReadPtr(nt, sizeof(*nt)) || nt->Signature != IMAGE_NT_SIGNATURE)
		return false;
	base = b;
	headers = nt;
	sections = nt + 1;
	const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
	exports = dir.VirtualAddress && dir.Size ? b + dir.VirtualAddress : nullptr;
	return true;
}

int PeImage::FindSection(const char *name) const
{
	if(!headers)
		return -1;
	const IMAGE_NT_HEADERS32 *nt = (const IMAGE_NT_HEADERS32 *)headers;
	const IMAGE_SECTION_HEADER *s = (const IMAGE_SECTION_HEADER *)sections;
	for(int i = 0; i < nt->FileHeader.NumberOfSections; i++)
		if(strncmp((const char *)s[i].Name, name, IMAGE_SIZEOF_SHORT_NAME) == 0)
			return i;
	return -1;
}

int PeImage::GetExportCount() const
{
	return exports ? (int)((const IMAGE_EXPORT_DIRECTORY *)exports)->NumberOfNames : 0;
}

const char *PeImage::GetExportName(int i) const
{
	if(i < 0 || i >= GetExportCount())
		return nullptr;
	const IMAGE_EXPORT_DIRECTORY *e = (const IMAGE_EXPORT_DIRECTORY *)exports;
	const DWORD *names = (const DWORD *)(base + e->AddressOfNames);
	return (const char *)(base + names[i]);
}

static bool SameBytes(const char *a, const char *b, int n, bool case_sensitive)
{
	return case_sensitive ? memcmp(a, b, n) == 0 : CompareBytesNoCase(a, b, n) == 0;
}

const char *PeImage::FindExportName(const char *name, bool case_sensitive) const
{
	int len = (int)strlen(name);
	if(len == 0)
		return nullptr;
	for(int i = 0, n = GetExportCount(); i < n; i++) {
		const char *e = GetExportName(i);
		int elen = (int)strlen(e);
		if(elen < len)
			continue;
		// "Foo" matches "Foo" and "Foo@8" but not "Foobar"; the test below also takes "_Foo" and
		// "_Foo@8".
		if(SameBytes(e, name, len, case_sensitive) && (e[len] == 0 || e[len] == '@'))
			return e;
		if(elen > len && e[0] == '_' && SameBytes(e + 1, name, len, case_sensitive) &&
		   (e[len + 1] == 0 || e[len + 1] == '@'))
			return e;
	}
	return nullptr;
}

// Appends to addresses even when it then fails and frees the module, so the caller passes a fresh
// vector for each DLL.
HINSTANCE BindDllImportsFrom(const char *dll, const char *const *names, Vector<void *>& addresses)
{
	HMODULE module = LoadLibraryA(dll);
	if(!module)
		return nullptr;
	PeImage image;
	if(!image.Open(module)) {
		FreeLibrary(module);
		return nullptr;
	}
	bool missing = false;
	for(; *names; names++) {
		const char *name = *names;
		// A leading '?' marks a name that may be missing.
		bool optional = *name == '?';
		if(optional)
			name++;
		const char *found = image.FindExportName(name, true);
		void *address = found ? (void *)GetProcAddress(module, found) : nullptr;
		if(!address && !optional)
			missing = true;
		// A null is added too, keeping the index in step with names and slots.
		addresses.Add(address);
	}
	if(missing) {
		FreeLibrary(module);
		return nullptr;
	}
	return module;
}

HINSTANCE BindDllImports(String& list, const char *const *names, void **const *slots)
{
	const char *s = list;
	for(;;) {
		const char *e = strchr(s, ';');
		String dll = e ? String(s, e) : String(s);
		Vector<void *> addresses;
		if(HINSTANCE module = BindDllImportsFrom(dll, names, addresses)) {
			for(int i = 0; i < addresses.GetCount(); i++)
				*slots[i] = addresses[i];
			// The list shrinks to the DLL that was bound: "a.dll;b.dll" becomes "b.dll" when only
			// the second fits.
			list = dll;
			return module;
		}
		if(!e)
			return nullptr;
		s = e + 1;
	}
}

} // namespace Qel
