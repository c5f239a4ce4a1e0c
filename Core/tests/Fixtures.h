// Shared test fixtures: hexadecimal byte texts and a temporary folder that cleans up.
#pragma once

#include <Core/Core.h>
#include <string>

namespace QelTest {

// "41 42 CB" <-> the bytes; blanks are optional when parsing.
inline std::string Hex(const void *data, int n) {
	static const char d[] = "0123456789ABCDEF";
	std::string r;
	for(int i = 0; i < n; i++) {
		if(i)
			r += ' ';
		r += d[((const Qel::byte *)data)[i] >> 4];
		r += d[((const Qel::byte *)data)[i] & 15];
	}
	return r;
}

inline std::string Hex(const Qel::String& s) { return Hex(s.Begin(), s.GetLength()); }

inline Qel::String Bytes(const char *hex) {
	Qel::String r;
	int v = -1;
	for(; *hex; hex++) {
		int c = *hex;
		int x = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
		if(x < 0)
			continue;
		if(v < 0)
			v = x;
		else {
			r.Cat(v * 16 + x);
			v = -1;
		}
	}
	return r;
}

// Restores the default character set when a test has changed it.
struct DefaultCharsetScope {
	Qel::byte saved = Qel::GetDefaultCharset();
	~DefaultCharsetScope() { Qel::SetDefaultCharset(saved); }
};

// Creates or replaces the file at path with data.
inline void Touch(const Qel::String& path, const char *data = "x") {
	Qel::FileOut out(path);
	out.Put(data);
}

// A fresh folder under the system's temporary folder, deleted with its files.
class TempFolder {
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	Qel::String operator()(const char *name) const; // the path of a file in the folder
	const Qel::String& GetPath() const { return path; }

private:
	Qel::String path;
};

} // namespace QelTest
