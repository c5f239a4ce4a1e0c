/*
 * Checks INI reading from raw text up to typed parameters. The text tests give strings or
 * temporary files to IniMap and compare the entries in file order, while the process tests aim the
 * process-wide INI at a temporary file through IniFileScope and read it with GetIniKey, GetIniText
 * and the INI_ parameters declared midway. The process map and the parameters keep what they have
 * read, so a test that rewrites its file has to call ReloadIni before it can expect the new
 * values.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace Qel;
using namespace QelTest;

namespace {

IniMap Parse(const char *text) {
	StringStream in{String(text)};
	return IniMap::Load(in);
}

String Dump(const IniMap& m) {
	String r;
	// Walking by index keeps order and duplicates visible: A=1 followed by A=2 gives "A=1|A=2|",
	// while a lookup by key would show one of them.
	for(int i = 0; i < m.GetCount(); i++)
		r += m.GetKey(i) + "=" + m[i] + "|";
	return r;
}

// Points the process's INI at a file of the test for the length of a test.
class IniFileScope {
public:
	IniFileScope(const String& path) { SetIniFile(path); }
	// Tests declare the scope after their TempFolder, so the process lets go of the path before
	// the folder object is destroyed.
	~IniFileScope() { SetIniFile(""); }
};

} // namespace

TEST(IniText, Lines) {
	// keys is the expected map in Dump form. A comment is skipped around a key but stays part of a
	// value, a key may not start with a digit, and "@endless" is an unknown directive that changes
	// nothing, whereas "@ end" stops the reading.
	struct Case {
		const char *text, *keys;
	} cases[] = {
		{"A=1\nA=2\n", "A=1|A=2|"},
		{"A=  x   \r\nB = x // y\n", "A=x|B=x // y|"},
		{"  /* c */ k_1$ /* c */ = v\n", "k_1$=v|"},
		{"$x=1\n_y=2\n", "$x=1|_y=2|"},
		{"# c\n; c\n[s]\n1=2\n// c\nnoequals\nk : v\n\n", ""},
		{"k=\n", "k=|"},
		{"k=a=b\n", "k=a=b|"},
		{"@endless\nk=1\n@ end\nk=2\n", "k=1|"},
		{"@unknown\nk=1\n", "k=1|"},
		{"@end\n", ""},
		{"", ""},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Dump(Parse(c.text)), c.keys) << c.text;
	// With duplicate keys the first entry wins the lookup, though both stay in the map.
	EXPECT_EQ(Parse("A=1\nA=2\n").Get("A", String()), "1");
}

TEST(IniText, EnvironmentExpansion) {
	SetEnvironmentVariableA("QELTEST_INI_HOME", "/home/ann");
	// A null value deletes the variable, so the row that uses it tests an undefined name, which
	// expands to nothing.
	SetEnvironmentVariableA("QELTEST_INI_EMPTY", nullptr);
	struct Case {
		const char *value, *expanded;
	} cases[] = {
		{"$$QELTEST_INI_HOME", "$QELTEST_INI_HOME"},
		{"${QELTEST_INI_HOME}/x", "/home/ann/x"},
		{"$QELTEST_INI_HOME/x", "/home/ann/x"},
		{"a$QELTEST_INI_EMPTY.b", "a.b"},
		{"$ x", " x"},
		{"${QELTEST_INI_HOME", "/home/ann"}, // no closing brace: the name runs to the end
		{"${QELTEST_INI_HOME}}", "/home/ann}"},
		{"100$", "100"},
	};
	for(const Case& c : cases) {
		// The same value is read twice, with expansion on for k and off again for raw, so raw must
		// come back untouched.
		String text = String("@replace-env\nk=") + c.value + "\n@ignore-env\nraw=" + c.value + "\n";
		IniMap m = Parse(text);
		// The default "?" matches no expected text, so a key that was not read cannot pass as an
		// empty value.
		EXPECT_EQ(m.Get("k", String("?")), c.expanded) << c.value;
		EXPECT_EQ(m.Get("raw", String("?")), c.value);
	}
	SetEnvironmentVariableA("QELTEST_INI_HOME", nullptr);
}

TEST(IniText, Includes) {
	TempFolder tmp;
	SetEnvironmentVariableA("QELTEST_INI_V", "env");
	CreateDirectoryA(tmp("sub"), nullptr);
	SaveFile(tmp("sub\\a.ini"), "@replace-env\n"
	                            "a=$QELTEST_INI_V\n"
	                            "@include b.ini\n"       // relative to sub
	                            "@include  /* c */ c.ini\n"
	                            "@include missing.ini\n"
	                            "after=$QELTEST_INI_V\n");
	SaveFile(tmp("sub\\b.ini"), "b=$QELTEST_INI_V\n@end\nnot=1\n"); // starts without expansion
	SaveFile(tmp("sub\\c.ini"), "@replace-env\nc=$QELTEST_INI_V\n");
	// Expansion is a state of each file: b.ini starts with it off although a.ini turned it on, and
	// a.ini still has it on for "after". The @end in b.ini ends that file alone, and the missing
	// include is skipped.
	EXPECT_EQ(Dump(IniMap::LoadFile(tmp("sub\\a.ini"))),
	          "a=env|b=$QELTEST_INI_V|c=env|after=env|");
	SaveFile(tmp("full.ini"), "@include " + tmp("sub\\c.ini") + "\nz=1\n");
	EXPECT_EQ(Dump(IniMap::LoadFile(tmp("full.ini"))), "c=env|z=1|");
	EXPECT_EQ(IniMap::LoadFile(tmp("none.ini")).GetCount(), 0);
	SetEnvironmentVariableA("QELTEST_INI_V", nullptr);
}

TEST(IniText, FileThatIncludesItselfEnds) {
	TempFolder tmp;
	SaveFile(tmp("self.ini"), "k=1\n@include self.ini\n");
	IniMap m = IniMap::LoadFile(tmp("self.ini"));
	// Each nested load adds one k=1. More than one entry proves the include was followed, fewer
	// than 100 that the nesting is cut off; the exact depth is left open.
	EXPECT_GT(m.GetCount(), 1);
	EXPECT_LT(m.GetCount(), 100);
}

TEST(IniProcess, LookupAndReload) {
	TempFolder tmp;
	String path = tmp("q.ini");
	SaveFile(path, "QELTEST_A=1\nQELTEST_A=2\n");
	IniFileScope scope(path);
	EXPECT_EQ(GetIniFilePath(), path);
	// Taken as a base because earlier tests in the process may have moved the version already.
	int version = GetIniVersion();
	EXPECT_EQ(GetIniKey("QELTEST_A", "d"), "1");
	EXPECT_EQ(GetIniKey("QELTEST_NONE", "d"), "d");
	EXPECT_EQ(GetIniText("QELTEST_NONE"), "");
	SaveFile(path, "QELTEST_A=3\n");
	EXPECT_EQ(GetIniText("QELTEST_A"), "1"); // loaded once per version
	ReloadIni();
	EXPECT_EQ(GetIniVersion(), version + 1);
	EXPECT_EQ(GetIniText("QELTEST_A"), "3");
	EXPECT_EQ(Dump(GetIniMap()), "QELTEST_A=3|");
}

// RegisteredTexts depends on these names, defaults and descriptions, and on their order: it
// expects the block of qeltest_int64 right after that of qeltest_int.
INI_BOOL(qeltest_bool, true, "A bool");
INI_INT(qeltest_int, 7, "An int");
INI_INT64(qeltest_int64, -1, "An int64");
INI_DOUBLE(qeltest_double, 0.5, "A double");
INI_STRING(qeltest_string, "dflt", "A text");

TEST(IniParams, Conversions) {
	TempFolder tmp;
	String path = tmp("params.ini");
	IniFileScope scope(path);
	// Case and outer blanks do not matter, but the whole word does: "yess" and "2" are false and
	// do not fall back to the default true, as the empty value does.
	struct BoolCase {
		const char *text;
		bool        value;
	} bools[] = {
		{"  YES  ", true}, {"1", true}, {"y", true}, {"True", true},
		{"no", false}, {"2", false}, {"yess", false}, {"", true /* the default */},
	};
	for(const BoolCase& c : bools) {
		SaveFile(path, String("qeltest_bool=") + c.text + "\n");
		ReloadIni();
		EXPECT_EQ((bool)qeltest_bool, c.value) << c.text;
	}
	// INT64_NULL stands for "the parameter's default". Suffixes are upper case multiples of 1,024,
	// so 64K is 65,536 while 12k stops at the k and gives 12.
	struct IntCase {
		const char *text;
		int64       value;
	} ints[] = {
		{"64K", 65536}, {"-0x10", -16}, {"+ 12", 12}, {"0X1fM", 31 << 20}, {"3G", 3LL << 30},
		{"- /* c */ 5", -5}, {"12 junk", 12}, {"12k", 12},
		{"abc", INT64_NULL}, {"", INT64_NULL},
		// not read by the lexer: the default, never an error out of Load
		{"0x", INT64_NULL}, {"0xg", INT64_NULL}, {"4294967296", INT64_NULL},
		{"0x10000000000000000", INT64_NULL},
	};
	for(const IntCase& c : ints) {
		SaveFile(path, String("qeltest_int=") + c.text + "\nqeltest_int64=" + c.text + "\n");
		ReloadIni();
		SCOPED_TRACE(c.text);
		// The int parameter keeps the low 32 bits, as the cast does: 3G is 3,221,225,472 and
		// becomes -1,073,741,824.
		EXPECT_EQ(qeltest_int.Load(), IsNull(c.value) ? 7 : (int)c.value);
		EXPECT_EQ(qeltest_int64.Load(), IsNull(c.value) ? -1 : c.value);
	}
	SaveFile(path, "qeltest_int=8G\nqeltest_int64=1T\n");
	ReloadIni();
	EXPECT_EQ(qeltest_int.Load(), 0); // the low 32 bits
	EXPECT_EQ(qeltest_int64.Load(), 1099511627776LL);

	struct DoubleCase {
		const char *text;
		double      value;
	} doubles[] = {{"1,25", 1.25}, {" 2.5 ", 2.5}, {"1e3", 1000}, {"x", 0.5}, {"", 0.5}};
	for(const DoubleCase& c : doubles) {
		SaveFile(path, String("qeltest_double=") + c.text + "\n");
		ReloadIni();
		EXPECT_EQ(qeltest_double.Load(), c.value) << c.text;
	}
	SaveFile(path, "qeltest_string=  some text  \n");
	ReloadIni();
	EXPECT_EQ(qeltest_string.Load(), "some text");
	SaveFile(path, "qeltest_string=   \n");
	ReloadIni();
	EXPECT_EQ(qeltest_string.Load(), "dflt");
}

TEST(IniParams, CachedUntilReloadAndSetUntilReload) {
	TempFolder tmp;
	String path = tmp("cache.ini");
	SaveFile(path, "qeltest_int=1\nqeltest_string=a\n");
	IniFileScope scope(path);
	EXPECT_EQ(qeltest_int.Load(), 1);
	SaveFile(path, "qeltest_int=2\nqeltest_string=b\n");
	EXPECT_EQ(qeltest_int.Load(), 1);
	qeltest_int.Set(5);
	qeltest_string.Set("set");
	EXPECT_EQ(qeltest_int.Load(), 5);
	EXPECT_EQ(qeltest_string.Load(), "set");
	// The reload drops both the cached values and those given by Set, so the second contents of
	// the file show through.
	ReloadIni();
	EXPECT_EQ(qeltest_int.Load(), 2);
	EXPECT_EQ(qeltest_string.Load(), "b");
}

TEST(IniParams, RegisteredTexts) {
	TempFolder tmp;
	String path = tmp("texts.ini");
	SaveFile(path, "qeltest_int=9\n");
	IniFileScope scope(path);
	String list = ListIniParams();
	EXPECT_NE(list.Find("qeltest_int = 9 [default: 7]\r\n       An int\r\n"), -1) << list;
	EXPECT_NE(list.Find("user_log = false [default: false]\r\n       Activates logging of user actions\r\n"), -1);
	// The template carries the defaults, hence 7 here although the file sets 9.
	String tmpl = MakeIniTemplate();
	EXPECT_NE(tmpl.Find("#An int\r\nqeltest_int=7\r\n\r\n#An int64\r\nqeltest_int64=-1\r\n\r\n"), -1) << tmpl;
	// With true, a parameter the file does not set is written as a commented line; with false the
	// same line is live.
	String text = MakeIniParamsText(true);
	EXPECT_NE(text.Find("#An int\r\nqeltest_int=9\r\n\r\n"), -1) << text;
	EXPECT_NE(text.Find("#A bool\r\n#qeltest_bool=true\r\n\r\n"), -1);
	EXPECT_NE(MakeIniParamsText(false).Find("#A bool\r\nqeltest_bool=true\r\n\r\n"), -1);
	EXPECT_NE(text.Find("#A double\r\n#qeltest_double=0.5\r\n\r\n"), -1);
}

TEST(IniSectionFile, SectionsAndEntries) {
	TempFolder tmp;
	String path = tmp("s.ini");
	SaveFile(path, "top = 1\n"
	               "[ one ]\n"
	               "a= x \n"
	               "a=y\n"
	               "   \n"
	               "=ignored\n"
	               "noeq\n"
	               "[two\n"
	               "b=2\n"
	               "[ one ]\n"
	               "c=3\n");
	IniSectionFile f;
	f.Load(path);
	// Section 0 has no name and takes the lines before the first header. The second "[ one ]"
	// continues the first, and "[two" counts as a header without its closing bracket.
	ASSERT_EQ(f.GetCount(), 3);
	EXPECT_EQ(f.GetSection(1), " one ");
	EXPECT_EQ(f.GetSection(2), "two");
	EXPECT_EQ(f.Get("", "top"), "1");
	// Here the last duplicate wins, unlike in IniMap.
	EXPECT_EQ(f.Get(" one ", "a"), "y");
	EXPECT_EQ(f.Get(" one ", "c"), "3");
	EXPECT_EQ(f.Get(1, ""), "");       // the line of blanks: an empty key with an empty value
	EXPECT_EQ(f.GetAt(1, 1), "");
	EXPECT_EQ(f.GetAt(1, 2), "");      // noeq
	// Section 1 holds a, the empty key, noeq and c at 0 to 3; the second a replaced the value in
	// place and took no new index.
	EXPECT_EQ(f.GetAt(1, 3), "3");
	EXPECT_EQ(f.GetAt(1, 4), "");
	EXPECT_EQ(f.Get("two", "b"), "2");
	EXPECT_EQ(f.Get("three", "b"), "");
	EXPECT_EQ(f.Get(7, "b"), "");
	EXPECT_EQ(f.GetAt(-1, 0), "");
	IniSectionFile missing;
	missing.Load(tmp("none.ini"));
	// The unnamed section exists even when there is no file to read.
	EXPECT_EQ(missing.GetCount(), 1);
}
