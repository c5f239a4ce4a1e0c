// Tests of the Format engine: positions, widths, alignment, Null texts, the shrinking of
// ids, the inline error texts, and the standard formatters.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <atomic>
#include <stdio.h>

using namespace Qel;

namespace {

TEST(Format, DirectivesPositionsAndErrors) {
	Value color = Value::Inline(39, "\x11\x22\x33\x00", 4);
	struct { const char *format; Vector<Value> args; const char *text; } cases[] = {
		{"100%%", {}, "100%"},
		{"abc %", {}, "abc <unexpected end>"},
		{"%5", {1}, "<unexpected end>"},
		{"%2:s and %1:s", {"a", "b"}, "b and a"},
		{"%2:s and %1:s, %s", {"a", "b"}, "b and a, b"},
		{"%3:s", {"a", "b"}, "<invalid pos=2>"},
		{"%0:d", {1}, "<invalid pos=-1>"},
		{"%d %d", {1}, "1 <invalid pos=1>"},
		{"%2$d%1$d", {1, 2}, "21"},
		{"%5>d|", {42}, "   42|"},
		{"%5<d|", {42}, "42   |"},
		{"%6=d|", {42}, "  42  |"},
		{"%7=d|", {42}, "  42   |"},
		{"%2<s", {"abcdef"}, "ab"},
		{"%<d|", {42}, "|"},
		{"%1001<d", {42}, "42<invalid padding>"},
		{"%*<s|", {-1, "ab"}, "ab<invalid padding>|"},
		{"%[none]~d", {INT_NULL}, "none"},
		{"%[none]~d", {7}, "7"},
		{"%d", {INT_NULL}, ""},
		{"%d", {2.9}, "2"},
		{"%", {2.9}, "<unexpected end>"},
		{"%`", {2.9}, "2"},
		{"%.2f", {2.5}, "2.50"},
		{"%q", {5}, "5q"},
		{"%dth", {5}, "5th"},
		{"%d", {"ab"}, "abd"},
		{"%s", {5}, ""},
		{"%`", {color}, ""},        // the type-7 entry: the kind's text, none without its record
		{"%d`x", {3}, "3x"},
		{"%[n/a]vt", {String()}, "n/a"},
		{"%[n/a]vt", {"x"}, "x"},
		{"%*d", {5, 42}, "   42"},
		{"%*<s|", {4, "ab"}, "ab  |"},
		{"%*:s", {2, "a", "b"}, "a"},
		{"%s%*d", {"x"}, "x<invalid pos=1>"},
		{"%[a]", {1}, "1"},
		{"%N", {1}, "1N"},
		{"%N", {Value::Inline(40, "", 0)}, "N"},   // the type-7 entry takes any type
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.format);
		EXPECT_EQ(FormatList(c.format, c.args), c.text);
	}
	EXPECT_EQ(FormatTwo("%d-%d", 1, 2), "1-2");
	EXPECT_EQ(FormatOne("%s", "x"), "x");
	EXPECT_EQ(FormatTwenty("%20:d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20), "20");
	EXPECT_EQ(EscapeFormat("50% off %d"), "50%% off %%d");
	EXPECT_EQ(FormatOne(EscapeFormat("50% off %d"), 1), "50% off %d");
	EXPECT_EQ(FormatOne("%5d", INT_NULL), "-2147483648"); // printf's own text of INT_MIN
}

TEST(Format, PrintfFormattersTakeOnlyFlagsWidthsAndPrecisions) {
	char h[64];
	snprintf(h, sizeof(h), "%08.3f|%-6x|%+d|%lld|%c", 3.14159, 255, 5, (long long)1 << 40, 'A');
	EXPECT_EQ(FormatFive("%08.3f|%-6x|%+d|%lld|%c", 3.14159, 255, 5, (int64)1 << 40, 65), String(h));
	EXPECT_EQ(FormatOne("%X", 255), "FF");
	EXPECT_EQ(FormatOne("%lX", 255), "FF");
	EXPECT_EQ(FormatOne("%g", 0.5), "0.5");
	EXPECT_EQ(FormatOne("%e", 1500.0), String((snprintf(h, sizeof(h), "%e", 1500.0), h)));
	EXPECT_EQ(FormatOne("%llx", -1), "ffffffffffffffff");
	EXPECT_EQ(FormatOne("%02d", 7), "07");
	// Option texts that would make printf read arguments never passed are cleaned first.
	EXPECT_EQ(FormatOne("%[ %s %n ]d", 5), String((snprintf(h, sizeof(h), "% d", 5), h)));
	EXPECT_EQ(FormatOne("%[.*]d", 5), "5");
	// Widths beyond 1000 are cut to 1000: whole, never past a buffer.
	EXPECT_EQ(FormatOne("%999999999d", 5).GetLength(), 1000);
	EXPECT_EQ(FormatOne("%.1200f", 1.0).GetLength(), 1002);
}

TEST(Format, ChoiceAndNames) {
	struct { const char *format; Value v; const char *text; } cases[] = {
		{"%[1:file;files]s", 1, "file"},
		{"%[1:file;files]s", 2, "files"},
		{"%[10%1:st;2:nd;3:rd;th]s", 22, "nd"},
		{"%[10%1:st;2:nd;3:rd;th]s", 17, "th"},
		{"%[1,2,3:few;many]s", 3, "few"},
		{"%[1:one;2:two]s", 5, ""},
		{"%[0%1:x;0:y;z]s", 7, "y"},  // a modulus below 1 counts as 1
		{"%[-1:minus;other]s", -1, "minus"},
		{"%Month", 1, "January"},
		{"%month", 12, "december"},
		{"%MONTH", 2, "FEBRUARY"},
		{"%Mon", 3, "Mar"},
		{"%MON", 3, "MAR"},
		{"%Day", 0, "Sunday"},
		{"%day", 6, "saturday"},
		{"%Dy", 1, "Mo"},
		{"%DY", 1, "MO"},
		{"%Day", 7, ""},
		{"%Month", 13, ""},
		{"%tw", 0, "12"},
		{"%tw", 12, "12"},
		{"%tw", 13, "1"},
		{"%0tw", 13, "01"},
		{"%a", 28, "ab"},
		{"%A", 703, "AAA"},
		{"%r", 1994, "mcmxciv"},
		{"%R", 49, "XLIX"},
		{"%R", INT_NULL, ""},
	};
	for(auto& c : cases)
		EXPECT_EQ(FormatOne(c.format, c.v), c.text) << c.format;
}

TEST(Format, StringsNumbersAndDates) {
	struct { const char *format; Value v; const char *text; } cases[] = {
		{"%s", "abc", "abc"},
		{"%s", WString(L"wide"), "wide"},
		{"%5s|", "ab", "   ab|"},
		{"%-5s|", "ab", "ab   |"},
		{"%.2s|", "abcdef", "    ab|"}, // the width defaults to the count before the cut
		{"%2.2s|", "abcdef", "ab|"},
		{"%6.3s|", "abcdef", "   abc|"},
		{"%-6.3s|", "abcdef", "abc   |"},
		{"%s", Value(), ""},
		{"%`", "text", "text"},
		{"%n", 1234.5678, "1234.5678"},
		{"%2n", 2.5, "2.5"},
		{"%!2n", 2.5, "2.500000"},    // "!" before the digits: the digits stay 6
		{"%2!n", 2.5, "2.50"},
		{"%3v", 1234.5678, "1230"},
		{"%3v", 1234567.8, "1.23e6"},
		{"%+2nf", 2.5, "+2.5"},
		{"%2,nf", 2.5, "2,5"},
		{"%2!nf", 2.0, "2.00"},
		{"%3ne", 1500.0, "1500"},      // "e" alone does not force the exponent form
		{"%3nfe", 1500.0, "1500e"},    // no such id: it shrinks to "nf"
		{"%2^+2v", 1.5e20, "1.5e+20"},
		{"%-2n", 1234.5, "1200"},
		{"%n", Value(), ""},
		{"%2nl", 1234567.891, "1,234,567.89"},
		{"%2@nl", 1234567.891, "1234567.89"},
		{"%2,nl", 1234567.891, "1,234,567,89"},
		{"%d", true, "1"},
		{"%`", Date(2024, 3, 5), "03/05/2024"},
		{"%`", Time(2024, 3, 5, 7, 8, 9), "03/05/2024 07:08:09"},
		{"%`", Value(), ""},
		{"%`", ErrorValue("e"), ""},
	};
	for(auto& c : cases)
		EXPECT_EQ(FormatOne(LANG_EN_US, c.format, c.v), c.text) << c.format;
}

String Shout(const Formatting& f) { return ToUpper(f.arg.GetString(), CHARSET_UTF8) + "!" + f.format; }
String Whisper(const Formatting&) { return "psst"; }
String Strict(const Formatting& f) { return IntToString(f.arg.To<int>()); }

TEST(Format, RegisteredFormatters) {
	RegisterFormatter(STRING_V, "shout", Shout);
	RegisterFormatter(STRING_V, "shout", Whisper); // the first one stays
	EXPECT_EQ(FormatOne("%3shout", "hey"), "HEY!3");
	EXPECT_EQ(FindFormatter("shout", STRING_V), Shout);
	EXPECT_EQ(FindFormatter("shout", INT_V), nullptr);
	RegisterValueFormatter("anything", Whisper);
	EXPECT_EQ(FormatOne("%anything", 5), "psst");
	EXPECT_EQ(FormatOne("%anything", "s"), "psst");
	RegisterFormatter(STRING_V, "strict", Strict);
	EXPECT_THROW(FormatOne("%strict", "x"), ValueTypeError); // a formatter's error passes
	RegisterFormatter(INT_V, "nothing", nullptr);
	EXPECT_EQ(FormatOne("%nothing", 5), "<N/A 'nothing' for type 1>");
	// A formatter for the type registered after the one for every type takes over at once.
	RegisterValueFormatter("late", Whisper);
	EXPECT_EQ(FormatOne("%late", 7), "psst");
	RegisterFormatter(INT_V, "late", Strict);
	EXPECT_EQ(FormatOne("%late", 7), "7");
	EXPECT_EQ(FormatOne("%late", "s"), "psst");
	EXPECT_EQ(FormatTwo("%late %late", 8, 9), "8 9");
}

// Formatting while another thread registers: the registry grows under the lookups. The id
// is too long for the cache in front of the registry, so every directive reads the registry.
TEST(Format, FormatsWhileAnotherThreadRegisters) {
	RegisterFormatter(INT_V, "concurrentreader", Strict);
	std::atomic<bool> done(false);
	std::atomic<int> started(0), wrong(0);
	Thread registrar;
	registrar.Run([&] {
		while(started < 3)
			Sleep(0);
		int64 start = GetElapsedMicroseconds();
		for(int i = 0; i < 15000 && GetElapsedMicroseconds(start) < 500000; i++)
			RegisterFormatter(10000 + i % 50, "growing" + IntToString(i), Whisper);
		done = true;
	});
	Thread readers[3];
	for(Thread& t : readers)
		t.Run([&] {
			started++;
			for(int i = 0; !done; i++)
				if(FormatTwo("%concurrentreader %concurrentreaderx", i, i) != IntToString(i) + " " + IntToString(i) + "x")
					wrong++;
		});
	registrar.Wait();
	for(Thread& t : readers)
		t.Wait();
	EXPECT_EQ(wrong, 0);
}

} // namespace
