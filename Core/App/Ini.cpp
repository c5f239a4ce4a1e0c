// INI text with its directives and environment expansion, and the process's INI map.
#include <Core/Core.h>

namespace Qel {

namespace {

bool IsAlpha(int c)   { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c)   { return c >= '0' && c <= '9'; }
bool IsKeyStart(int c) { return IsAlpha(c) || c == '_' || c == '$'; }
bool IsKeyChar(int c)  { return IsKeyStart(c) || IsDigit(c); }

// White space, "//" comments to the end of the line and "/* */" comments.
const char *SkipBlanks(const char *s) {
	for(;;) {
		if(*s && (byte)*s <= ' ')
			s++;
		else if(s[0] == '/' && s[1] == '/')
			return s + strlen(s);
		else if(s[0] == '/' && s[1] == '*') {
			const char *e = strstr(s + 2, "*/");
			s = e ? e + 2 : s + strlen(s);
		}
		else
			return s;
	}
}

// The directive name at s, standing there in full and not followed by an identifier character.
const char *MatchDirective(const char *s, const char *name) {
	int n = (int)strlen(name);
	// "end" matches in "end // x" but not in "ending".
	if(strncmp(s, name, n) || IsAlpha(s[n]) || IsDigit(s[n]) || s[n] == '_')
		return nullptr;
	return s + n;
}

// Replaces "$NAME" and "${NAME}" with the variable's text and "$$" with one "$": "a$$b" becomes
// "a$b".
String ExpandEnvironment(const String& v) {
	StringBuffer r;
	const char *s = v.Begin(), *e = v.End();
	while(s < e) {
		if(*s != '$') {
			r.Cat(*s++);
			continue;
		}
		s++;
		if(s < e && *s == '$') {
			r.Cat('$');
			s++;
			continue;
		}
		const char *b, *q;
		if(s < e && *s == '{') {
			b = s + 1;
			q = (const char *)memchr(b, '}', e - b);
			if(!q)
				q = e;          // no closing brace: the name runs to the end of the value
			s = q < e ? q + 1 : e;
		}
		else {
			b = q = s;
			while(q < e && IsKeyChar((byte)*q))
				q++;
			s = q;
		}
		r.Cat(GetEnvironmentText(String(b, q)));
	}
	return String(r);
}

// Included files deeper than this are left out: a file that includes itself ends here.
constexpr int INCLUDE_DEPTH = 16;

void ParseIniAt(IniMap& map, Stream& in, const char *path, int depth) {
	// Local to one file: an included file starts with expansion off, and its own directives leave
	// the includer's setting alone.
	bool expand = false;
	for(;;) {
		String line = in.GetLine();
		if(line.IsNullMarker())
			return;
		const char *s = SkipBlanks(line);
		if(IsKeyStart((byte)*s)) {
			const char *k = s;
			while(IsKeyChar((byte)*s))
				s++;
			String key(k, s);
			s = SkipBlanks(s);
			if(*s != '=')
				continue;
			// The value takes the whole rest of the line, comments too: "a = b // c" gives "b //
			// c".
			String value = TrimBoth(String(s + 1, line.End()));
			// Since lookups find the first entry, a key set before an @include wins over the same
			// key in the included file.
			map.Add(key, expand ? ExpandEnvironment(value) : value);
		}
		else if(*s == '@') {
			s = SkipBlanks(s + 1);
			if(const char *q = MatchDirective(s, "include")) {
				String name = SkipBlanks(q);
				if(path && !IsFullPath(name))
					name = AppendFileName(GetFileFolder(GetFullPath(path)), name);
				FileIn file;
				// A file that does not open is passed over silently, and parsing goes on with the
				// next line.
				if(depth < INCLUDE_DEPTH && file.Open(name))
					ParseIniAt(map, file, name, depth + 1);
			}
			else if(MatchDirective(s, "end"))
				return;
			else if(MatchDirective(s, "replace-env"))
				expand = true;
			else if(MatchDirective(s, "ignore-env"))
				expand = false;
		}
	}
}

struct IniState {
	// Starts ahead of loadedVersion, so the first lookup loads the map.
	int    version = 1;
	int    loadedVersion = 0;
	char   path[512] = {};
	IniMap map;
};

LazyMutex sIniLock;

IniState& State() {
	static IniState s;
	return s;
}

// Under the INI lock.
void LoadIfNeeded(IniState& s) {
	if(s.loadedVersion == s.version)
		return;
	// Marked before the files are tried: when none yields a key, the empty map stands until the
	// version is raised again.
	s.loadedVersion = s.version;
	// GetIniFilePath takes the INI lock that the caller already holds, so that mutex must allow
	// re-entry by its own thread.
	s.map = IniMap::LoadFile(GetIniFilePath());
	if(s.map.GetCount() == 0)
		s.map = IniMap::LoadFile(FileInExeFolder("q.ini"));
	if(s.map.GetCount() == 0)
		s.map = IniMap::LoadFile("c:\\q.ini");
}

} // namespace

void ParseIni(IniMap& map, Stream& in, const char *path) { ParseIniAt(map, in, path, 0); }

IniMap IniMap::Load(Stream& in) {
	IniMap map;
	ParseIni(map, in, nullptr);
	return map;
}

IniMap IniMap::LoadFile(const char *path) {
	IniMap map;
	FileIn in;
	if(in.Open(path))
		ParseIni(map, in, path);
	return map;
}

Mutex& IniLock__() { return sIniLock.Get(); }

String GetIniKey(const char *id, const String& def) {
	Mutex::Lock __(sIniLock);
	IniState& s = State();
	LoadIfNeeded(s);
	int i = s.map.Find(id);
	// The default covers only a missing key; a key with an empty value gives the empty text.
	return i >= 0 ? s.map[i] : def;
}

String GetIniText(const char *id) { return GetIniKey(id, String()); }

IniMap GetIniMap() {
	Mutex::Lock __(sIniLock);
	IniState& s = State();
	LoadIfNeeded(s);
	return s.map;
}

// Read without the lock, so that typed settings can check their cached value cheaply; the acquire
// pairs with the release in sRaiseVersion.
int GetIniVersion() { return __atomic_load_n(&State().version, __ATOMIC_ACQUIRE); }

static void sRaiseVersion(IniState& s) {
	// The separate read and store lose no increment because both callers hold the INI lock.
	__atomic_store_n(&s.version, s.version + 1, __ATOMIC_RELEASE);
}

void ReloadIni() {
	Mutex::Lock __(sIniLock);
	// Nothing is read here; the next lookup reloads the map.
	sRaiseVersion(State());
}

void SetIniFile(const char *path) {
	Mutex::Lock __(sIniLock);
	IniState& s = State();
	// Null or empty clears the set path, and GetIniFilePath then falls back to the configuration
	// folder.
	strncpy(s.path, path ? path : "", 511);
	s.path[511] = 0;
	sRaiseVersion(s);
}

String GetIniFilePath() {
	Mutex::Lock __(sIniLock);
	const char *path = State().path;
	return *path ? String(path) : ConfigFilePath("q.ini");
}

} // namespace Qel
