// The font lock and the process-wide face list: built once by the system back end, then
// searched by name (exactly, then normalised, then by the generic names).
#include <Draw/Draw.h>

namespace Qel {

static LazyMutex sFontLock;

void EnterFontLock() { sFontLock.Get().Enter(); }
void LeaveFontLock() { sFontLock.Get().Leave(); }

static Vector<FaceRecord>& FaceList()
{
	static Vector<FaceRecord> list;
	return list;
}

// Built on first use, by the system back end, once.
static Vector<FaceRecord>& GetFaceList()
{
	static bool built = [] {
		FaceList() = LoadFaceListSys();
		return true;
	}();
	(void)built;
	return FaceList();
}

int Font::GetFaceCount()
{
	FontLock __;
	return GetFaceList().GetCount();
}

String Font::GetFaceNameByIndex(int index)
{
	if(index == 0)
		return "STDFONT";
	FontLock __;
	const Vector<FaceRecord>& list = GetFaceList();
	return index > 0 && index < list.GetCount() ? list[index].name : String();
}

int FaceInfo(int index)
{
	FontLock __;
	const Vector<FaceRecord>& list = GetFaceList();
	return index >= 0 && index < list.GetCount() ? list[index].info : 0;
}

void Font::SetFace(int index, const String& name, int info)
{
	if(index < 0)
		return;
	FontLock __;
	Vector<FaceRecord>& list = GetFaceList();
	while(list.GetCount() <= index)
		list.Add();
	list[index].name = name;
	list[index].info = info;
}

void Font::SetFace(int index, const String& name)
{
	FontLock __;
	int n = FindFaceName(name);
	SetFace(index, name, n < 0 ? 0 : FaceInfo(n));
}

// ASCII letters and digits only, lower case.
static String NormalizeFaceName(const String& name)
{
	String r;
	for(const char *s = name.Begin(); *s; s++) {
		int c = (byte)*s;
		if(c >= 'A' && c <= 'Z')
			r.Cat(c + 'a' - 'A');
		else if((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
			r.Cat(c);
	}
	return r;
}

int Font::FindFaceName(const String& name)
{
	if(name == "STDFONT")
		return 0;
	FontLock __;
	const Vector<FaceRecord>& list = GetFaceList();
	for(int i = 1; i < list.GetCount(); i++)
		if(list[i].name == name)
			return i;
	// A name with no ASCII letter or digit normalises to nothing and would match any other
	// such name: it only matches exactly.
	String n = NormalizeFaceName(name);
	if(n.GetLength())
		for(int i = 1; i < list.GetCount(); i++)
			if(NormalizeFaceName(list[i].name) == n)
				return i;
	return n == "serif" ? SERIF : n == "sansserif" ? SANSSERIF : n == "monospace" ? MONOSPACE : 0;
}

// Start-up of the font unit: the face list and the standard font.
void InitFontSystem()
{
	FontLock __;
	GetFaceList();
	InitStdFont();
}

} // namespace Qel
