// Typed INI settings, the registry of described settings and its texts, and the reader of
// files with [sections].
#include <Core/Core.h>
#include "AppInternal.h"

namespace Qel {

namespace {

LazyMutex sInt64Lock, sStringLock;

int  Current(const int& version) { return __atomic_load_n(&version, __ATOMIC_ACQUIRE); }
void MakeCurrent(int& version)   { __atomic_store_n(&version, GetIniVersion(), __ATOMIC_RELEASE); }

// The setting's text lower-cased and trimmed, for bool and double settings.
String LowerTrimmed(const char *id) {
	return TrimBoth(ToLower(GetIniText(id), GetDefaultCharset()));
}

// Sign, "0x" with hexadecimal or decimal digits, optional K, M, G or T. A text that starts
// with no digit, and one the lexer cannot read as a number ("0x", a decimal past 32 bits, a
// hexadecimal past 64), gives the 64-bit Null.
int64 ScanIniNumber(const String& text) {
	try {
		CParser p(text);
		bool negative = false;
		if(p.Char('-'))
			negative = true;
		else
			p.Char('+');
		const char *s = p.GetPtr();
		uint64 v;
		if(s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
			CParser hex(s + 2);
			hex.NoSkipSpaces();
			v = hex.ReadNumber64(16);
			s = hex.GetPtr();
		}
		else if(p.IsNumber()) {
			v = p.ReadNumber(10);
			s = p.GetSpacePtr();
		}
		else
			return INT64_NULL;
		switch(*s) {
		case 'K': v <<= 10; break;
		case 'M': v <<= 20; break;
		case 'G': v <<= 30; break;
		case 'T': v <<= 40; break;
		}
		return (int64)(negative ? 0 - v : v);
	}
	catch(CParser::Error&) {
		return INT64_NULL;
	}
}

} // namespace

// bool, int and double settings read their cached value without a lock once it is current;
// their value fits one aligned word or is written before the version that publishes it.

bool IniBoolParam::Load() {
	if(Current(version) == GetIniVersion())
		return value;
	Mutex::Lock __(IniLock__());
	if(version != GetIniVersion()) {
		String s = LowerTrimmed(id);
		value = s.IsEmpty() ? def() : s == "1" || s == "yes" || s == "true" || s == "y";
		MakeCurrent(version);
	}
	return value;
}

bool IniBoolParam::Set(bool v) {
	Mutex::Lock __(IniLock__());
	value = v;
	MakeCurrent(version);
	return v;
}

String IniBoolParam::ToText() { return IniBoolText(Load()); }

int IniIntParam::Load() {
	if(Current(version) == GetIniVersion())
		return value;
	Mutex::Lock __(IniLock__());
	if(version != GetIniVersion()) {
		int64 v = ScanIniNumber(GetIniText(id));
		value = IsNull(v) ? def() : (int)v;
		MakeCurrent(version);
	}
	return value;
}

int IniIntParam::Set(int v) {
	Mutex::Lock __(IniLock__());
	value = v;
	MakeCurrent(version);
	return v;
}

String IniIntParam::ToText() { return IntToString(Load()); }

int64 IniInt64Param::Load() {
	Mutex::Lock __(sInt64Lock);
	if(version != GetIniVersion()) {
		int64 v = ScanIniNumber(GetIniText(id));
		value = IsNull(v) ? def() : v;
		MakeCurrent(version);
	}
	return value;
}

int64 IniInt64Param::Set(int64 v) {
	Mutex::Lock __(sInt64Lock);
	value = v;
	MakeCurrent(version);
	return v;
}

String IniInt64Param::ToText() { return FormatInt64(Load()); }

double IniDoubleParam::Load() {
	Mutex::Lock __(IniLock__()); // eight bytes: not read without the lock
	if(version != GetIniVersion()) {
		double v = ScanDouble(LowerTrimmed(id), nullptr, true);
		value = IsNull(v) ? def() : v;
		MakeCurrent(version);
	}
	return value;
}

double IniDoubleParam::Set(double v) {
	Mutex::Lock __(IniLock__());
	value = v;
	MakeCurrent(version);
	return v;
}

String IniDoubleParam::ToText() { return DoubleToString(Load()); }

String IniStringParam::Load() {
	Mutex::Lock __(sStringLock);
	if(version != GetIniVersion()) {
		String s = TrimBoth(GetIniText(id));
		value() = s.IsEmpty() ? def() : s;
		MakeCurrent(version);
	}
	return value();
}

String IniStringParam::Set(const String& v) {
	Mutex::Lock __(sStringLock);
	value() = v;
	MakeCurrent(version);
	return v;
}

String IniStringParam::ToText() { return Load(); }

// The registry of described settings.

namespace {

struct Registered : Moveable<Registered> {
	String name;
	String description;
	String (*current)();
	String (*def)();
};

Vector<Registered>& RegisteredParams() {
	static Vector<Registered> list;
	return list;
}

} // namespace

void RegisterIniParam(const char *name, String (*current)(), String (*def)(),
                      const char *description) {
	Registered& p = RegisteredParams().Add();
	p.name = name ? name : "";
	p.description = description ? description : "";
	p.current = current;
	p.def = def;
}

String ListIniParams() {
	String r;
	for(const Registered& p : RegisteredParams())
		r += p.name + " = " + p.current() + " [default: " + p.def() + "]\r\n       " +
		     p.description + "\r\n";
	return r;
}

String MakeIniTemplate() {
	String r;
	for(const Registered& p : RegisteredParams())
		r += "#" + p.description + "\r\n" + p.name + "=" + p.def() + "\r\n\r\n";
	return r;
}

String MakeIniParamsText(bool commentDefaults) {
	String r;
	for(const Registered& p : RegisteredParams()) {
		String current = p.current();
		r += "#" + p.description + "\r\n";
		if(commentDefaults && current == p.def())
			r += "#";
		r += p.name + "=" + current + "\r\n\r\n";
	}
	return r;
}

// Files with [sections].

void IniSectionFile::Load(const char *path) {
	sections.Clear();
	maps.Clear();
	sections.Add(String());
	maps.Add();
	int current = 0;
	FileIn in(path);
	if(!in.IsOpen())
		return;
	for(String line; !(line = in.GetLine()).IsNullMarker();) {
		if(*line == '[') {
			const char *e = strchr(line.Begin() + 1, ']');
			String name(line.Begin() + 1, e ? e : line.End());
			current = sections.Find(name);
			if(current < 0) {
				current = sections.GetCount();
				sections.Add(name);
				maps.Add();
			}
			continue;
		}
		const char *eq = strchr(line, '=');
		String key = eq ? String(line.Begin(), eq) : line;
		if(key.IsEmpty())
			continue;
		String value = eq ? TrimBoth(String(eq + 1, line.End())) : String();
		maps[current].GetAdd(TrimBoth(key)) = value;
	}
}

String IniSectionFile::Get(const char *section, const char *key) const {
	int i = sections.Find(section);
	return i >= 0 ? Get(i, key) : String();
}

String IniSectionFile::Get(int section, const char *key) const {
	if(section < 0 || section >= maps.GetCount())
		return String();
	return maps[section].Get(key, String());
}

String IniSectionFile::GetAt(int section, int entry) const {
	if(section < 0 || section >= maps.GetCount() || entry < 0 || entry >= maps[section].GetCount())
		return String();
	return maps[section][entry];
}

} // namespace Qel
