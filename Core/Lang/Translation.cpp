// The translation registry, the per-language caches and the language switch.
#include <Core/Core.h>
#include "../Heap/ThreadSlot.h"

namespace Qel {

namespace {

// The identity of a key: up to its first bell character that no other bell follows.
int IdentityLength(const char *key) {
	// "date-format\a%2:02d/%3:02d/%1:4d" has identity length 11: keys with the same name are one
	// key, whatever English text follows. A key without a bell counts whole.
	const char *s = key;
	while(*s && !(*s == '\a' && s[1] != '\a'))
		s++;
	return (int)(s - key);
}

struct KeyId {
	// Not owned: the text must outlive the index that holds it, which is why AddTranslation pools
	// its key first.
	const char *key;

	// Hash and equality must cover the same length, or equal keys would land in different places.
	dword GetHashValue() const { return HashMemory(key, IdentityLength(key)); }
	bool  operator==(const KeyId& b) const {
		int n = IdentityLength(key);
		return n == IdentityLength(b.key) && memcmp(key, b.key, n) == 0;
	}
};

struct Entry {
	int         language;
	const char *text;
};

struct Module {
	String                name;
	HashIndex<KeyId>      keys;
	Vector<Vector<Entry>> entries; // per key, in index order
};

// Per language slot: results by the key's address, and by the key's text.
struct Slot {
	// A hit by address never compares the text, so a key given to TranslateText must keep both its
	// address and its content. keys and texts run in parallel.
	HashIndex<const char *> keys;
	Vector<const char *>    texts;
	HashMap<String, String> strings;
};

struct Registry {
	Vector<Module *> modules;
	HashIndex<int>   languages;   // the slot of each language ever made current
	Vector<Slot *>   slots;
	int              flushThreshold = 1;
	int              defaultLanguage = 0;
	int              defaultSlot = 0;
	Vector<char *>   arena;       // 4096-byte chunks and blocks of long texts
	char            *chunk = nullptr;
	int              chunkUsed = 4096;

	// Slot 0 exists from the start, so CurrentSlot has something to answer before a language is
	// set; the first language then takes it over.
	Registry() { slots.Add(new Slot); }
	~Registry() {
		for(Module *m : modules)
			delete m;
		for(Slot *s : slots)
			delete s;
		FreeArena();
	}
	void FreeArena() {
		for(char *p : arena)
			MemRelease(p);
		arena.Clear();
		chunk = nullptr;
		chunkUsed = 4096;
	}
	const char *ArenaCopy(const String& s) {
		// The terminator is counted and copied too.
		int n = s.GetLength() + 1;
		char *p;
		// Long texts get a block of their own, so they neither overflow a chunk nor waste much of
		// one.
		if(n >= 1024) {
			p = (char *)MemAllocate(n);
			arena.Add(p);
		}
		else {
			// chunkUsed starts at 4096, as if a chunk were full, so the first short copy allocates
			// one. Single texts are not released; FreeArena drops them together.
			if(chunkUsed + n > 4096) {
				chunk = (char *)MemAllocate(4096);
				arena.Add(chunk);
				chunkUsed = 0;
			}
			p = chunk + chunkUsed;
			chunkUsed += n;
		}
		memcpy(p, s.Begin(), n);
		return p;
	}
};

LazyMutex lock;

Registry& Reg() {
	static Registry r;
	return r;
}

// The thread's language and its cache slot + 1, in thread slots of their own.
dword LanguageSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

dword CacheSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

int ThreadLanguage() { return (int)(uintptr_t)ReadThreadSlot(LanguageSlot()); }

const Entry *FindEntry(int lang, const char *key, int mask) {
	KeyId id = {key};
	// Modules are searched in the order of registration and the first match wins; one that knows
	// the key but lacks the language does not end the search.
	for(Module *m : Reg().modules) {
		int i = m->keys.Find(id);
		if(i < 0)
			continue;
		for(const Entry& e : m->entries[i])
			if(((e.language ^ lang) & mask) == 0)
				return &e;
	}
	return nullptr;
}

const Entry *FindEntry(int lang, const char *key) {
	// The first pass wants language and country, the second only the first two letters, so EN-GB
	// can be answered by an EN-US entry.
	const Entry *e = FindEntry(lang, key, 0xFFFFF);
	return e ? e : FindEntry(lang, key, 0xFFC00);
}

// The text for key in lang under the lock: the translation when there is one, converted
// into the arena for a language whose set is not UTF-8.
const char *LookUp(int lang, const char *key) {
	const Entry *e = FindEntry(lang, key);
	if(!e)
		return KeyEnglishText(key);
	// The character set comes from the language asked for, not from the entry, whose text is taken
	// as UTF-8.
	int cs = GetLanguageCharset(lang);
	if(cs == CHARSET_UTF8)
		return e->text;
	return Reg().ArenaCopy(ConvertCharset(String(e->text), cs, CHARSET_UTF8, 31));
}

Slot& CurrentSlot() {
	Registry& r = Reg();
	// The thread slot holds the index plus 1, so an empty one gives -1 and selects the process's
	// slot.
	int s = (int)(uintptr_t)ReadThreadSlot(CacheSlot()) - 1;
	return *r.slots[s >= 0 ? s : r.defaultSlot];
}

// After a doubled separator, or from the start: the first single "\a" or "\v" ends a prefix.
const char *EnglishStart(const char *key, bool& doubled) {
	doubled = false;
	for(const char *s = key; *s; s++)
		if(*s == '\a' || *s == '\v') {
			// A doubled character is stepped over as a pair and ends no prefix: "date\vMay" gives
			// "May", while "a\v\vb" is returned from its start.
			if(s[1] == *s) {
				doubled = true;
				s++;
			}
			else
				return s + 1;
		}
	return key;
}

} // namespace

const char *KeyEnglishTextRaw(const char *key) {
	bool doubled;
	return EnglishStart(key, doubled);
}

const char *KeyEnglishText(const char *key) {
	const char *s = KeyEnglishTextRaw(key);
	const char *p = s;
	// Without a doubled character the answer points into the key itself, and nothing is copied.
	while(*p && !((*p == '\a' || *p == '\v') && p[1] == *p))
		p++;
	if(!*p)
		return s;
	String r(s, p);
	for(; *p; p++) {
		r.Cat(*p);
		// Skips the second of the pair, so "a\v\vb" becomes "a\vb".
		if((*p == '\a' || *p == '\v') && p[1] == *p)
			p++;
	}
	return CopyTextToPool(r);
}

void RegisterTranslations(const TranslationEntry *table, const char *module) {
	Mutex::Lock __(lock);
	Module *m = new Module;
	m->name = module ? module : "";
	Reg().modules.Add(m);
	// -1 until the first key row, so translations ahead of it are dropped.
	int key = -1;
	for(const TranslationEntry *e = table; e->language; e++) {
		if(e->language == 1) {
			KeyId id = {e->text};
			key = m->keys.Find(id);
			// A key that occurs again continues its earlier list, where FindEntry prefers the
			// older entry.
			if(key < 0) {
				key = m->keys.GetCount();
				m->keys.Add(id);
				m->entries.Add();
			}
			// The English text is stored as an entry like the others, so English is found by
			// lookup and listed among the languages.
			m->entries[key].Add(Entry{LANG_EN_US, KeyEnglishText(e->text)});
		}
		else if(key >= 0 && e->text && *e->text)
			m->entries[key].Add(Entry{e->language, e->text});
	}
}

int GetCurrentLanguage() {
	int lang = ThreadLanguage();
	return lang ? lang : __atomic_load_n(&Reg().defaultLanguage, __ATOMIC_RELAXED);
}

const char *TranslateText(const char *key) {
	// SetTranslationLanguage calls this with the lock already held, so the mutex must let its
	// owner enter again.
	Mutex::Lock __(lock);
	Slot& slot = CurrentSlot();
	int i = slot.keys.Find(key);
	if(i >= 0)
		return slot.texts[i];
	const char *text = LookUp(GetCurrentLanguage(), key);
	// Fallbacks to English are remembered too, so a key without a translation is searched once per
	// slot until a flush.
	slot.keys.Add(key);
	slot.texts.Add(text);
	return text;
}

// Answers a String of its own and uses neither arena nor slots, so a later flush does not touch
// the result.
String GetTranslation(int lang, const char *key) {
	Mutex::Lock __(lock);
	if(!lang)
		lang = GetCurrentLanguage();
	const Entry *e = FindEntry(lang, key);
	if(!e)
		return KeyEnglishText(key);
	int cs = GetLanguageCharset(lang);
	return cs == CHARSET_UTF8 ? String(e->text) : ConvertCharset(String(e->text), cs, CHARSET_UTF8, 31);
}

String TranslateTextCached(const char *key) {
	String k = key;
	{
		Mutex::Lock __(lock);
		String *s = CurrentSlot().strings.FindPtr(k);
		if(s)
			return *s;
	}
	String r = GetTranslation(0, key);
	Mutex::Lock __(lock);
	// The lock was free during the lookup, so another thread may have added the key meanwhile.
	if(!CurrentSlot().strings.FindPtr(k))
		CurrentSlot().strings.Add(k, r);
	return r;
}

void SetTranslationLanguage(int lang) {
	static const char *keys[3] = {"date-format\a%2:02d/%3:02d/%1:4d", "date-scan\amdy", "date-filter\aA/\a .-"};
	String texts[3];
	{
		Mutex::Lock __(lock);
		Registry& r = Reg();
		WriteThreadSlot(LanguageSlot(), (void *)(uintptr_t)lang);
		// The whole code is compared, character-set bits included: one language in two sets has
		// two slots, since the converted texts differ.
		int s = r.languages.Find(lang);
		if(s < 0) {
			s = r.languages.GetCount();
			r.languages.Add(lang);
		}
		while(r.slots.GetCount() <= s)
			r.slots.Add(new Slot);
		WriteThreadSlot(CacheSlot(), (void *)(uintptr_t)(s + 1));
		if(IsMainThread()) {
			__atomic_store_n(&r.defaultLanguage, lang, __ATOMIC_RELAXED);
			r.defaultSlot = s;
		}
		// New languages take the slots in order, so with the threshold at 1 the flushes come at
		// slots 2, 3, 5 and 9, each doubling it. Returning to a known language flushes nothing.
		if(s > r.flushThreshold) {
			r.flushThreshold *= 2;
			r.FreeArena();
			// Every slot is emptied, not just the current one, because cached pointers of any slot
			// may lead into the arena just freed.
			for(Slot *slot : r.slots) {
				slot->keys.Clear();
				slot->texts.Clear();
				slot->strings.Clear();
			}
		}
		RefreshCurrentLanguageInfo();
		// Copied under the lock: another thread's switch may flush the arena they live in.
		for(int i = 0; i < 3; i++)
			texts[i] = TranslateText(keys[i]);
	}
	// In the order of keys. The setters run after the lock is released, on the copied texts.
	void (*setters[3])(const char *) = {SetDateFormat, SetDateScan, SetDateFilter};
	for(int i = 0; i < 3; i++)
		setters[i](texts[i]);
}

static HashIndex<int> Languages(const char *module) {
	Mutex::Lock __(lock);
	HashIndex<int> r;
	for(Module *m : Reg().modules)
		if(!module || m->name == module)
			for(const Vector<Entry>& list : m->entries)
				for(const Entry& e : list)
					if(r.Find(e.language) < 0)
						r.Add(e.language);
	return r;
}

HashIndex<int> GetTranslationLanguages() { return Languages(nullptr); }

HashIndex<int> GetModuleTranslationLanguages(const char *module) { return Languages(module ? module : ""); }

void AddTranslation(const char *key, int lang, const char *text, bool addIfMissing) {
	Mutex::Lock __(lock);
	const char *pooledKey = CopyTextToPool(key);
	// Entries hold UTF-8, so the text is converted here and the stored code is marked as UTF-8 to
	// match.
	String utf8 = ConvertCharset(String(text), CHARSET_UTF8, GetLanguageCharset(lang), 31);
	int language = SetLanguageCharset(lang, CHARSET_UTF8);
	Registry& r = Reg();
	KeyId id = {pooledKey};
	// Only the first module that knows the key is changed, the one FindEntry reaches first.
	for(Module *m : r.modules) {
		int i = m->keys.Find(id);
		if(i < 0)
			continue;
		const char *pooled = CopyTextToPool(utf8);
		for(Entry& e : m->entries[i])
			if(e.language == language) {
				e.text = pooled;
				return;
			}
		m->entries[i].Add(Entry{language, pooled});
		return;
	}
	if(!addIfMissing)
		return;
	if(r.modules.IsEmpty())
		r.modules.Add(new Module);
	// A new key goes into the module registered last, or into an unnamed one made for it when
	// there is none.
	Module *m = r.modules.Top();
	m->keys.Add(id);
	m->entries.Add().Add(Entry{language, CopyTextToPool(utf8)});
}

void WalkTranslationKeys__(Function<void (const String&)> module, Function<void (const char *)> key) {
	Mutex::Lock __(lock);
	for(Module *m : Reg().modules) {
		module(m->name);
		for(const KeyId& id : m->keys.GetKeys())
			key(id.key);
	}
}

// Runs before the entry point. Reg builds the registry on first use, so the order of static
// constructors does not matter to it.
static struct sRegisterCoreTranslations {
	sRegisterCoreTranslations() { RegisterTranslations(CoreTranslationTable); }
} sRegisterCoreTranslations;

} // namespace Qel
