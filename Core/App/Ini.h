// The INI configuration: key = value files with @include, @end, @replace-env and
// @ignore-env; the process's INI map, loaded lazily from the first of three candidate files;
// typed settings that cache their value until the INI is reloaded; the registry of described
// settings; and a reader of files with [sections].
#pragma once

namespace Qel {

// Keys and values in file order; a key may repeat and a lookup finds its first entry.
class IniMap : public HashMap<String, String> {
public:
	static IniMap Load(Stream& in);             // includes resolve against the current folder
	static IniMap LoadFile(const char *path);   // empty when the file does not open
};

// Parses INI text into map; path is the file being read, or null.
void ParseIni(IniMap& map, Stream& in, const char *path);

// The process's INI: the set file, else "q.ini" in the configuration folder, next to the
// executable, or "c:\q.ini", the first of them that has a key.
String GetIniKey(const char *id, const String& def);
String GetIniText(const char *id);
IniMap GetIniMap();
void   ReloadIni();
void   SetIniFile(const char *path); // at most 511 bytes are taken
int    GetIniVersion();
String GetIniFilePath();

// Typed settings: static records of the code that owns a switch, read with Load (or by
// conversion) and cached until the next ReloadIni or SetIniFile. A value that does not read
// as the type gives the default.
struct IniBoolParam {
	const char *id;
	bool      (*def)();
	int         version;
	bool        value;

	bool   Load();
	bool   Set(bool v); // until the next reload
	String ToText();
	operator bool()     { return Load(); }
};

struct IniIntParam {
	const char *id;
	int       (*def)();
	int         version;
	int         value;

	int    Load();
	int    Set(int v);
	String ToText();
	operator int()      { return Load(); }
};

struct IniInt64Param {
	const char *id;
	int64     (*def)();
	int         version;
	int64       value;

	int64  Load();
	int64  Set(int64 v);
	String ToText();
	operator int64()    { return Load(); }
};

struct IniDoubleParam {
	const char *id;
	double    (*def)();
	int         version;
	double      value;

	double Load();
	double Set(double v);
	String ToText();
	operator double()   { return Load(); }
};

struct IniStringParam {
	const char *id;
	String&   (*value)(); // the holder of the cached value
	String    (*def)();
	int         version;

	String Load();
	String Set(const String& v);
	String ToText();
	operator String()   { return Load(); }
};

// Described settings, registered at start-up, and three texts made of them.
void   RegisterIniParam(const char *name, String (*current)(), String (*def)(),
                        const char *description);
String ListIniParams();
String MakeIniTemplate();
String MakeIniParamsText(bool commentDefaults);

// A registered setting named after its variable, with its default and description:
// INI_BOOL(HttpRequest_Trace, false, "Activates HTTP requests tracing").
#define QEL_INI_PARAM__(Type, T, textOf, var, dflt, info)                                      \
	static T var##_default__() { return dflt; }                                                \
	Type var = {#var, var##_default__, 0, {}};                                                 \
	static String var##_text__() { return var.ToText(); }                                      \
	static String var##_dtext__() { return textOf(var##_default__()); }                        \
	static const bool var##_registered__ =                                                     \
		(RegisterIniParam(#var, var##_text__, var##_dtext__, info), true)

#define INI_BOOL(var, dflt, info)   QEL_INI_PARAM__(IniBoolParam, bool, IniBoolText, var, dflt, info)
#define INI_INT(var, dflt, info)    QEL_INI_PARAM__(IniIntParam, int, IntToString, var, dflt, info)
#define INI_INT64(var, dflt, info)  QEL_INI_PARAM__(IniInt64Param, int64, FormatInt64, var, dflt, info)
#define INI_DOUBLE(var, dflt, info) QEL_INI_PARAM__(IniDoubleParam, double, DoubleToString, var, dflt, info)
#define INI_STRING(var, dflt, info)                                                            \
	static String& var##_value__() { static String v; return v; }                              \
	static String var##_default__() { return dflt; }                                           \
	IniStringParam var = {#var, var##_value__, var##_default__, 0};                            \
	static String var##_text__() { return var.ToText(); }                                      \
	static String var##_dtext__() { return var##_default__(); }                                \
	static const bool var##_registered__ =                                                     \
		(RegisterIniParam(#var, var##_text__, var##_dtext__, info), true)

inline String IniBoolText(bool b) { return b ? "true" : "false"; }

// An INI file with [sections]: section 0 is the unnamed one, for lines before the first
// header; a repeated header continues its section and a repeated key replaces the value.
class IniSectionFile {
public:
	void   Load(const char *path);

	int    GetCount() const                             { return sections.GetCount(); }
	const String& GetSection(int i) const               { return sections[i]; }
	String Get(const char *section, const char *key) const;
	String Get(int section, const char *key) const;
	String GetAt(int section, int entry) const;

private:
	HashIndex<String>               sections;
	Vector<HashMap<String, String>> maps;
};

} // namespace Qel
