// Shared by the files of the font back end: the display information context that every
// system query uses, with a font selected for the query's duration.
#pragma once

#include <Draw/Draw.h>
#include <Draw/FontWin32/FontWin32.h>

#include <windows.h>

namespace Qel {

class FontInfoContext : NoCopy {
public:
	explicit FontInfoContext(HFONT font = nullptr) {
		hdc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
		if(hdc && font)
			previous = SelectObject(hdc, font);
	}
	~FontInfoContext() {
		if(previous)
			SelectObject(hdc, previous);
		if(hdc)
			DeleteDC(hdc);
	}

	operator HDC() const { return hdc; }

private:
	HDC     hdc = nullptr;
	HGDIOBJ previous = nullptr;
};

} // namespace Qel
