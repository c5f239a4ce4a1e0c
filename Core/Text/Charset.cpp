// The registry of the 8-bit character sets: registration, reverse maps, names and the
// default set.
#include <Core/Core.h>

namespace Qel {

// Core/Text/CharsetTables.cpp (generated).
extern const char *const builtinCharsetNames[89];
extern word *const builtinCharsetTables[89];

static byte defaultCharset = CHARSET_UTF8;

byte GetDefaultCharset()        { return defaultCharset; }
void SetDefaultCharset(byte cs) { defaultCharset = cs; }

int ResolveCharset(int cs)
{
	cs &= 255;
	return cs ? cs : defaultCharset;
}

// Every page of a reverse map that holds no byte points here; it is never freed.
static byte noBytePage[128] = {
#define N8 CHARSET_UNMAPPED, CHARSET_UNMAPPED, CHARSET_UNMAPPED, CHARSET_UNMAPPED, \
           CHARSET_UNMAPPED, CHARSET_UNMAPPED, CHARSET_UNMAPPED, CHARSET_UNMAPPED,
	N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8 N8
#undef N8
};

CharsetData::CharsetData(const char *name, const word *table)
:	table(table), low{}, name(name)
{
}

CharsetData::~CharsetData()
{
	for(byte *p : low)
		if(p != noBytePage)
			delete[] p;
}

int CharsetData::LookupHigh(dword c) const
{
	int i = high.Find((int)c);
	return i < 0 ? CHARSET_UNMAPPED : highByte[i];
}

void CharsetData::FromUnicode(char *t, const wchar *s, const wchar *e, int defchar) const
{
	if(defchar == CHARSET_UNMAPPED)
		while(s < e)
			*t++ = (char)Lookup(*s++);
	else
		while(s < e)
			*t++ = (char)FromUnicode(*s++, defchar);
}

// The first conversions into a set may come from several threads at once: one builds the
// map while the others wait, and page 0 is published last, so a reader that sees it sees
// the whole map. A lazy mutex: it works whatever the order of static construction.
static LazyMutex reverseMapLock;

void CharsetData::BuildReverseMap()
{
	Mutex::Lock __(reverseMapLock);
	if(IsReverseMapBuilt())
		return;
	byte *page[16] = {};
	page[0] = new byte[128];
	for(int i = 0; i < 128; i++)
		page[0][i] = (byte)i;
	for(int b = 128; b < 256; b++) {
		dword cp = table[b - 128];
		if(cp < 0x80)
			continue; // the ASCII byte itself stands for it
		if(cp < 0x800) {
			byte *&p = page[cp >> 7];
			if(!p) {
				p = new byte[128];
				memset(p, CHARSET_UNMAPPED, 128);
			}
			p[cp & 127] = (byte)b;
		}
		else
		if(IsUtf8Escape(cp))
			continue; // an undefined byte: the escape gives the byte back on its own
		else
		// Of two bytes with the same code point the lower one is kept.
		if(high.Find((int)cp) < 0) {
			high.Add((int)cp);
			highByte.Add((byte)b);
		}
	}
	for(int i = 15; i >= 1; i--)
		low[i] = page[i] ? page[i] : noBytePage;
	__atomic_store_n(&low[0], page[0], __ATOMIC_RELEASE);
}

const CharsetData& GetCharsetReverse(int cs)
{
	CharsetData& d = *CharsetRegistry().data[cs];
	if(!d.IsReverseMapBuilt())
		d.BuildReverseMap();
	return d;
}

CharsetRegistryMap::~CharsetRegistryMap()
{
	for(int i = 0; i < count; i++)
		delete data[i];
}

// The registration lock, also held by the fill, is recursive: the fill registers each set
// through AddCharset, which comes back here and must see the registry as it stands, while
// any other thread waits on the lock until the fill is done. A lazy mutex: it works whatever
// the order of static construction.
static LazyMutex registryLock;

static void FillCharsetRegistry(CharsetRegistryMap& r)
{
	Mutex::Lock __(registryLock);
	if(r.filling || r.filled)
		return;
	r.filling = true;
	for(int i = 0; i < 89; i++)
		AddCharset(builtinCharsetNames[i], builtinCharsetTables[i]);
	__atomic_store_n(&r.filled, true, __ATOMIC_RELEASE);
}

CharsetRegistryMap& CharsetRegistry()
{
	static CharsetRegistryMap registry;
	if(!__atomic_load_n(&registry.filled, __ATOMIC_ACQUIRE))
		FillCharsetRegistry(registry);
	return registry;
}

int AddCharset(const char *name, word *table)
{
	CharsetRegistryMap& r = CharsetRegistry();
	Mutex::Lock __(registryLock);
	int cs = r.count;
	if(cs >= CharsetRegistryMap::CAPACITY)
		PanicAndEnd("Too many character sets!");
	for(int k = 0; k < 128; k++)
		if(table[k] == CHARSET_UNMAPPED)
			table[k] = (word)(0xEE80 + k);
	r.names.Add(String(name));
	r.data[cs] = new CharsetData(name, table);
	__atomic_store_n(&r.count, cs + 1, __ATOMIC_RELEASE); // readers see the entry whole
	return cs;
}

int CharsetCount()
{
	return CharsetRegistry().GetCount();
}

const char *CharsetName(int cs)
{
	cs = ResolveCharset(cs);
	if(cs == CHARSET_UTF8)
		return "UTF-8";
	CharsetRegistryMap& r = CharsetRegistry();
	return cs < r.GetCount() ? r.data[cs]->name.Begin() : "";
}

static int FindCharsetName(const CharsetRegistryMap& r, const String& n)
{
	for(int k = 1, count = r.GetCount(); k < count; k++)
		if(FilterText(r.data[k]->name, CharsetNameFilter) == n)
			return k;
	return 0;
}

int CharsetByName(const char *name)
{
	String n = FilterText(name, CharsetNameFilter);
	if(n.IsEmpty())
		return 0;
	if(n == "utf8")
		return CHARSET_UTF8;
	const CharsetRegistryMap& r = CharsetRegistry();
	int cs = FindCharsetName(r, n);
	if(cs == 0 && n.Find("win") >= 0) {
		n.Replace("win", "windows");
		cs = FindCharsetName(r, n);
	}
	return cs;
}

} // namespace Qel
