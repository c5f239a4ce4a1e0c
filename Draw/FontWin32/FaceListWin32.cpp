// The face list from the system: "STDFONT", the six core faces in fixed places, then every
// other font family in enumeration order, without vertical faces and the code-page variants
// of the core faces.
#include "FontWin32Internal.h"

namespace Qel {

namespace {

struct FaceEnum {
	Vector<FaceRecord> list;
	HashIndex<String>  names; // the names of list, at the same positions
	const char        *filter = nullptr;
	bool               found = false;
};

const char *sSkippedFaces =
	"Courier New CE;Courier New CYR;Courier New Greek;Courier New TUR;Courier New Baltic;"
	"Arial CE;Arial CYR;Arial Greek;Arial TUR;Arial Baltic;Arial CE;Times New Roman CE;"
	"Times New Roman CYR;Times New Roman Greek;Times New Roman TUR;Times New Roman Baltic;"
	"Times New Roman CE";

bool IsSkippedFace(const String& name)
{
	for(const char *s = sSkippedFaces; *s;) {
		const char *e = strchr(s, ';');
		int n = e ? int(e - s) : (int)strlen(s);
		if(name.GetLength() == n && memcmp(name.Begin(), s, n) == 0)
			return true;
		s += e ? n + 1 : n;
	}
	return false;
}

int CALLBACK EnumFaceProc(const LOGFONTA *lf, const TEXTMETRICA *, DWORD type, LPARAM param)
{
	FaceEnum& fe = *(FaceEnum *)param;
	if(fe.filter && stricmp(lf->lfFaceName, fe.filter) != 0)
		return 1;
	if(lf->lfFaceName[0] == '@')
		return 1;
	String name = FromAnsiCodePage(lf->lfFaceName);
	if(IsSkippedFace(name))
		return 1;
	int i = fe.names.Find(name);
	if(i < 0) {
		i = fe.list.GetCount();
		fe.list.Add().info = FONT_SCALEABLE;
		fe.names.Add(name);
	}
	FaceRecord& f = fe.list[i];
	f.name = name;
	if((lf->lfPitchAndFamily & 3) == FIXED_PITCH)
		f.info |= FONT_FIXED;
	if(lf->lfPitchAndFamily & FF_ROMAN)
		f.info |= FONT_SERIF;
	if(lf->lfPitchAndFamily & FF_SCRIPT)
		f.info |= FONT_SCRIPT;
	if(!(type & TRUETYPE_FONTTYPE))
		f.info &= ~FONT_SCALEABLE;
	if(lf->lfCharSet == SYMBOL_CHARSET || lf->lfCharSet == 255)
		f.info |= FONT_SPECIAL;
	fe.found = true;
	return fe.filter ? 0 : 1;
}

bool EnumFace(HDC hdc, FaceEnum& fe, const char *name)
{
	fe.filter = name;
	fe.found = false;
	EnumFontFamiliesA(hdc, name, EnumFaceProc, (LPARAM)&fe);
	fe.filter = nullptr;
	return fe.found;
}

} // namespace

Vector<FaceRecord> LoadFaceListSys(const char *const core[6])
{
	FaceEnum fe;
	fe.list.Add().name = "STDFONT";
	fe.names.Add("STDFONT");
	FontInfoContext hdc;
	for(int i = 0; i < 6; i++) {
		// Each core face gets its own place, even when its name is in the list already: a
		// missing one takes the fallback's record there, so that faces 1 to 6 keep their
		// meaning (serif, sans-serif, monospace, symbol, ...).
		FaceEnum one;
		if(!EnumFace(hdc, one, core[i]) && !EnumFace(hdc, one, "Arial"))
			Panic(String("Missing font ") + core[i]);
		fe.list.Add(one.list[0]);
		fe.names.Add(one.list[0].name);
	}
	EnumFace(hdc, fe, nullptr);
	return std::move(fe.list);
}

Vector<FaceRecord> LoadFaceListSys()
{
	static const char *const core[6] = {
		"Times New Roman", "Arial", "Courier New", "Symbol", "WingDings", "Tahoma",
	};
	return LoadFaceListSys(core);
}

} // namespace Qel
