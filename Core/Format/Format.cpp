// The Format engine's interpreter and its registry of formatters.
#include <Core/Core.h>

namespace Qel {

namespace {

// The same id can have a different formatter for each argument type, so hash and equality both
// cover the pair.
struct FormatterKey : Moveable<FormatterKey> {
	String id;
	int    type;

	dword GetHashValue() const { return id.GetHashValue() ^ (dword)type * 0xACF34CE7; }
	bool  operator==(const FormatterKey& b) const { return type == b.type && id == b.id; }
};

typedef HashMap<FormatterKey, Formatter> FormatterMap;

FormatterMap& Formatters() {
	// Built on the first call, so the map is ready even for a registration made during static
	// initialization.
	static FormatterMap map;
	return map;
}

// Registration writes, lookups read: a registration may grow the map under a formatting thread.
ReadWriteMutex& RegistryLock() {
	static ReadWriteMutex lock;
	return lock;
}

// False when the key is absent; a present key may hold a null formatter.
bool FindKey(const String& id, int type, Formatter& fn) {
	FormatterKey key;
	key.id = id;
	key.type = type;
	// The formatter is copied out under the lock, because a registration may move the map's
	// entries once it is released.
	ReadWriteMutex::ReadLock __(RegistryLock());
	FormatterMap& map = Formatters();
	int i = map.Find(key);
	if(i < 0)
		return false;
	fn = map[i];
	return true;
}

bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Brings the piece to exactly width characters, cutting a longer one. With '=' the odd space goes
// behind: "abc" in width 6 has 3 spaces, 1 before and 2 after.
void Pad(String& piece, int align, int width) {
	// The unsigned comparison also catches negative widths, which a "*" argument can supply.
	if((unsigned)width > 1000) {
		piece.Cat("<invalid padding>");
		return;
	}
	int n = piece.GetCharCount();
	if(n >= width) {
		TruncateChars(piece, width);
		return;
	}
	int spaces = width - n;
	int before = align == '>' ? spaces : align == '=' ? spaces / 2 : 0;
	String r;
	for(int i = 0; i < before; i++)
		r.Cat(' ');
	r.Cat(piece);
	for(int i = before; i < spaces; i++)
		r.Cat(' ');
	piece = r;
}

int ReadInt(const Value& v) { return v.Is<int>() ? v.To<int>() : v.GetInt(); }

// Found formatters by short id and type, in front of the registry: a key once registered
// keeps its formatter, so an entry never goes stale. Each entry is a sequence lock: odd
// while a thread writes it; a reader keeps what it read only when the count stayed even
// and unchanged.
struct CachedFormatter {
	int       sequence;
	int       type;
	char      id[8]; // zero-padded; longer ids are not cached
	Formatter fn;
};

// Starts zeroed: a lookup that matches an untouched entry gets its null formatter, which counts as
// a miss.
CachedFormatter sCache[64];

int CacheSlot(const char *id, int type) {
	dword h = (dword)type * 0x9E3779B9u;
	for(const char *s = id; *s; s++)
		h = (h ^ (byte)*s) * 0x01000193u;
	// The top 6 bits give 0..63, the index range of sCache; change both together.
	return (int)(h >> 26);
}

// Null means a miss, be it another key in the slot or a write in progress, and the caller then
// asks the registry.
Formatter CachedFind(const char id[8], int type) {
	CachedFormatter& e = sCache[CacheSlot(id, type)];
	int seq = __atomic_load_n(&e.sequence, __ATOMIC_ACQUIRE);
	if(seq & 1)
		return nullptr;
	bool same = e.type == type && memcmp(e.id, id, 8) == 0;
	Formatter fn = e.fn;
	// Keeps the reads of the entry ahead of the second look at the count; otherwise a half-written
	// entry could pass as unchanged.
	__atomic_thread_fence(__ATOMIC_ACQUIRE);
	return same && __atomic_load_n(&e.sequence, __ATOMIC_RELAXED) == seq ? fn : nullptr;
}

void CacheFound(const char id[8], int type, Formatter fn) {
	CachedFormatter& e = sCache[CacheSlot(id, type)];
	int seq = __atomic_load_n(&e.sequence, __ATOMIC_RELAXED);
	// Making the count odd claims the entry. A thread that loses the race just leaves, since the
	// cache only shortens the way to the registry.
	if((seq & 1) || !__atomic_compare_exchange_n(&e.sequence, &seq, seq + 1, false, __ATOMIC_ACQUIRE, __ATOMIC_RELAXED))
		return; // another thread writes it
	e.type = type;
	memcpy(e.id, id, 8);
	e.fn = fn;
	__atomic_store_n(&e.sequence, seq + 2, __ATOMIC_RELEASE);
}

// The id as a cache key; false when it is too long for one.
bool ShortId(const char *b, const char *e, char id[8]) {
	// Seven characters at most leave a zero in the last byte, where the loop in CacheSlot stops.
	if(e - b > 7)
		return false;
	memset(id, 0, 8);
	memcpy(id, b, e - b);
	return true;
}

} // namespace

void RegisterFormatter(int type, const char *id, Formatter fn) {
	FormatterKey key;
	key.id = id ? id : "";
	key.type = type;
	ReadWriteMutex::WriteLock __(RegistryLock());
	FormatterMap& map = Formatters();
	// The test and the insertion share one write lock, so two threads cannot both add the key.
	// Replacing an entry here would make sCache stale.
	if(map.Find(key) < 0)
		map.Add(key, fn);
}

static void RegisterFor(const int *types, int n, const char *id, Formatter fn) {
	for(int i = 0; i < n; i++)
		RegisterFormatter(types[i], id, fn);
}

void RegisterValueFormatter(const char *id, Formatter fn) { RegisterFormatter(VALUE_V, id, fn); }

void RegisterNullFormatter(const char *id, Formatter fn) {
	static const int types[] = {VOID_V, ERROR_V};
	RegisterFor(types, 2, id, fn);
}

void RegisterNumberFormatter(const char *id, Formatter fn) {
	static const int types[] = {DOUBLE_V, INT64_V, INT_V, BOOL_V, VOID_V, ERROR_V};
	RegisterFor(types, 6, id, fn);
}

void RegisterStringFormatter(const char *id, Formatter fn) {
	static const int types[] = {WSTRING_V, STRING_V, VOID_V, ERROR_V};
	RegisterFor(types, 4, id, fn);
}

void RegisterDateTimeFormatter(const char *id, Formatter fn) {
	static const int types[] = {TIME_V, DATE_V, VOID_V, ERROR_V};
	RegisterFor(types, 4, id, fn);
}

// Looks up the exact type only; the fallback to VALUE_V and the shortening of the id belong to
// FormatValues.
Formatter FindFormatter(const char *id, int type) {
	RegisterStdFormatters();
	Formatter fn = nullptr;
	FindKey(id ? id : "", type, fn);
	return fn;
}

String EscapeFormat(const char *text) {
	String r;
	for(const char *s = text; *s; s++) {
		if(*s == '%')
			r.Cat('%');
		r.Cat(*s);
	}
	return r;
}

String FormatValues(int language, const char *format, const Value *const *args, int count) {
	RegisterStdFormatters();
	String result;
	// Carries over from one directive to the next: after "%2$d" a plain "%d" takes the third
	// argument.
	int pos = 0;
	const char *s = format;
	for(;;) {
		const char *literal = s;
		while(*s && *s != '%')
			s++;
		result.Cat(literal, (int)(s - literal));
		if(!*s)
			return result;
		s++;
		if(*s == '%') {
			result.Cat('%');
			s++;
			continue;
		}
		String fmt, nullText;
		bool hasNullText = false;
		int align = 0, width = 0, acc = 0;
		int badStar = INT_MIN;  // the position of a "*" outside the argument list
		// Start of the option text not yet copied to fmt. Moving it past "2$" or "10>" keeps those
		// numbers out of the options: "%2$08d" leaves "08".
		const char *pending = s;
		const char *idBegin = nullptr, *idEnd = nullptr;
		for(;;) {
			int c = *s;
			if(c == 0) {
				result.Cat("<unexpected end>");
				return result;
			}
			if(c >= '0' && c <= '9') {
				acc = acc * 10 + (c - '0');
				s++;
			}
			else if(c == '$' || c == ':') {
				// Positions are written from 1 and used from 0.
				pos = acc - 1;
				acc = 0;
				pending = ++s;
			}
			else if(c == '<' || c == '>' || c == '=') {
				align = c;
				width = acc;
				acc = 0;
				pending = ++s;
			}
			else if(c == '*') {
				// A "*" takes an int from the argument list and moves on. Before one of $ : < = >
				// it acts as the typed number, elsewhere its digits join the options: "%*d" with 5
				// and 42 formats 42 with option "5".
				fmt.Cat(pending, (int)(s - pending));
				int v = 0;
				if(pos >= 0 && pos < count)
					v = ReadInt(*args[pos]);
				else if(badStar == INT_MIN)
					badStar = pos;
				pos++;
				s++;
				int n = *s;
				if(n == '$' || n == ':' || n == '<' || n == '=' || n == '>')
					acc = v;
				else
					fmt.Cat(FormatIntDecimal(v));
				pending = s;
			}
			else if(c == '[') {
				fmt.Cat(pending, (int)(s - pending));
				const char *e = ++s;
				while(*e && *e != ']')
					e++;
				fmt.Cat(s, (int)(e - s));
				s = *e ? e + 1 : e;
				pending = s;
				// Bracketed text may hold letters without starting the id. If neither a letter nor
				// "~" follows the bracket, the directive ends here with an empty id.
				if(*s != '~' && !IsLetter(*s)) {
					idBegin = idEnd = s;
					break;
				}
			}
			else if(c == '~') {
				// What fmt holds so far becomes the text for a null argument: "%[none]~d" prints
				// none for null and formats other values with d.
				nullText = fmt;
				hasNullText = true;
				fmt.Clear();
				pending = ++s;
			}
			else if(c == '`') {
				fmt.Cat(pending, (int)(s - pending));
				idBegin = idEnd = s;
				break;
			}
			else if(IsLetter(c)) {
				fmt.Cat(pending, (int)(s - pending));
				idBegin = s;
				while(IsLetter(*s))
					s++;
				idEnd = s;
				break;
			}
			else {
				acc = 0;
				s++;
			}
		}
		// Set before the checks below, so that scanning resumes behind the directive even when it
		// is in error.
		s = idEnd;
		if(*s == '`')
			s++;
		if(badStar != INT_MIN || pos < 0 || pos >= count) {
			result.Cat("<invalid pos=");
			result.Cat(FormatIntDecimal(badStar != INT_MIN ? badStar : pos));
			result.Cat('>');
			continue;
		}
		const Value& arg = *args[pos];
		String piece;
		if(hasNullText && arg.IsNull())
			piece = nullText;
		else {
			int type = arg.GetType();
			String id(idBegin, idEnd);
			char key[8];
			bool cacheable = ShortId(idBegin, idEnd, key);
			Formatter fn = cacheable ? CachedFind(key, type) : nullptr;
			bool found = fn;
			// A null formatter is not cached, because CachedFind uses null for a miss.
			if(!found && cacheable && FindKey(id, type, fn) && fn) {
				found = true;
				CacheFound(key, type, fn);
			}
			while(!found) {
				// For each length of the id the exact type is tried before VALUE_V, and the empty
				// id is tried last.
				if(FindKey(id, type, fn) || FindKey(id, VALUE_V, fn)) {
					found = true;
					break;
				}
				if(id.IsEmpty())
					break;
				// The last letter becomes text after the piece: "%dth" gives "5th".
				id.Trim(id.GetLength() - 1);
				s = idBegin + id.GetLength();
			}
			if(!found || !fn) {
				piece = "<N/A '" + id + "' for type " + FormatIntDecimal(type) + ">";
			}
			else {
				Formatting f;
				f.language = language;
				f.arg = arg;
				f.format = std::move(fmt);
				f.id = std::move(id);
				if(!align) { // straight into the result: no piece to keep for the padding
					result.Cat(fn(f));
					pos++;
					continue;
				}
				piece = fn(f);
			}
		}
		if(align)
			Pad(piece, align, width);
		result.Cat(piece);
		pos++;
	}
}

String FormatValues(const char *format, const Value *const *args, int count) {
	return FormatValues(GetCurrentLanguage(), format, args, count);
}

String FormatValueList(int language, const char *format, const Vector<Value>& args) {
	// The buffer holds pointers into args, so the values themselves are not copied for the call.
	RawBuffer<const Value *> a(args.GetCount());
	for(int i = 0; i < args.GetCount(); i++)
		a[i] = &args[i];
	return FormatValues(language, format, a, args.GetCount());
}

String FormatList(const char *format, const Vector<Value>& args) {
	return FormatValueList(GetCurrentLanguage(), format, args);
}

} // namespace Qel
