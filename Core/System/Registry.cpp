// Registry values read, written and deleted through the 8-bit Win32 registry functions.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Reads, writes and deletes registry values and keys, opening and closing the key within each
// call, so no handle is kept between calls. The writers share one helper and differ only in the
// type and size they pass. The flags are added to the access rights, which is how a caller picks
// the 32-bit or 64-bit registry view; use the same flags for reading and writing a value.
String GetRegistryString(const char *value, const char *path, HKEY root, dword flags)
{
	String r;
	// Every failing path returns r with this marker still set; only a successful read replaces it.
	String0::SetNullMarker(r);
	HKEY key;
	if(RegOpenKeyExA(root, path, 0, KEY_READ | flags, &key) != ERROR_SUCCESS)
		return r;
	DWORD type, size = 0;
	if(RegQueryValueExA(key, value, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
		StringBuffer b((int)size);
		DWORD got = size;
		if(RegQueryValueExA(key, value, nullptr, &type, (BYTE *)b.Begin(), &got) == ERROR_SUCCESS) {
			if(got > size) // the value grew between the two calls
				got = size;
			// The stored size of a string counts its NUL: "abc" has size 4 and comes back with
			// length 3. Other types keep all their bytes.
			if((type == REG_SZ || type == REG_EXPAND_SZ) && got > 0)
				got--;
			b.SetLength((int)got);
			r = String(b);
		}
	}
	RegCloseKey(key);
	return r;
}

int GetRegistryInt(const char *value, const char *path, HKEY root, dword flags)
{
	HKEY key;
	if(RegOpenKeyExA(root, path, 0, KEY_READ | flags, &key) != ERROR_SUCCESS)
		return INT_MIN;
	int data = 0; // a value shorter than 4 bytes fills only the low ones
	DWORD type, size = sizeof(data);
	// A value longer than 4 bytes fails here and gives INT_MIN, the same answer as a missing one.
	if(RegQueryValueExA(key, value, nullptr, &type, (BYTE *)&data, &size) != ERROR_SUCCESS)
		data = INT_MIN;
	RegCloseKey(key);
	return data;
}

static bool SetRegistryValue(const void *data, DWORD size, DWORD type, const char *value,
                             const char *path, HKEY root, dword flags)
{
	HKEY key;
	// Opens the key or creates it with any missing parents, so a write needs no earlier setup but
	// does need full access.
	if(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | flags,
	                   nullptr, &key, nullptr) != ERROR_SUCCESS)
		return false;
	bool ok = RegSetValueExA(key, value, 0, type, (const BYTE *)data, size) == ERROR_SUCCESS;
	RegCloseKey(key);
	return ok;
}

bool SetRegistryString(const String& data, const char *value, const char *path, HKEY root,
                       dword flags)
{
	// The + 1 stores the terminating NUL, which GetRegistryString takes off again.
	return SetRegistryValue(data.Begin(), data.GetLength() + 1, REG_SZ, value, path, root, flags);
}

bool SetRegistryExpandString(const String& data, const char *value, const char *path,
                             HKEY root, dword flags)
{
	return SetRegistryValue(data.Begin(), data.GetLength() + 1, REG_EXPAND_SZ, value, path,
	                        root, flags);
}

bool SetRegistryInt(int data, const char *value, const char *path, HKEY root, dword flags)
{
	return SetRegistryValue(&data, sizeof(data), REG_DWORD, value, path, root, flags);
}

long DeleteRegistryKey(const String& path, HKEY root, dword flags)
{
	HKEY key;
	LONG r = RegOpenKeyExA(root, path, 0, KEY_READ | flags, &key);
	if(r != ERROR_SUCCESS)
		return r;
	Vector<String> subkeys;
	// All names are gathered before anything is deleted, because deleting a subkey would shift the
	// indexes of the rest.
	for(DWORD i = 0;; i++) {
		char name[260];
		// The call replaces n with the length of the name, so the buffer size is set again each
		// time.
		DWORD n = 260;
		if(RegEnumKeyExA(key, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
			break;
		subkeys.Add(String(name, (int)n));
	}
	RegCloseKey(key);
	// The system refuses to delete a key that has subkeys, so the children go first. Their results
	// are dropped; a child that stays makes the delete below fail.
	for(int i = subkeys.GetCount() - 1; i >= 0; i--)
		DeleteRegistryKey(path + "\\" + subkeys[i], root, flags);
	typedef LONG (WINAPI *DeleteKeyEx)(HKEY, LPCSTR, REGSAM, DWORD);
	DeleteKeyEx deleteEx = nullptr;
	if(HMODULE advapi = LoadLibraryA("Advapi32.dll"))
		deleteEx = (DeleteKeyEx)(void *)GetProcAddress(advapi, "RegDeleteKeyExA");
	// RegDeleteKeyA cannot be told a registry view, so flags need the Ex function, looked up at
	// run time.
	if(flags && deleteEx)
		return deleteEx(root, path, flags, 0);
	return RegDeleteKeyA(root, path);
}

} // namespace Qel
