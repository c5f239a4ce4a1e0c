// Tests of the converters: the readers of typed text, each converter's Scan, Format and
// Filter with their exact (and translated) messages, ranges, Nulls and the shared instances.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// The message of an error Value, or "type N: text" for anything else.
String Outcome(const Value& v) {
	// The number is the type code of the Value. In these tests 1 is int, 2 double, 3 string, 4
	// date and 10 int64, so one comparison covers both type and content.
	if(v.IsError())
		return "error: " + v.GetRepString();
	return "type " + FormatIntDecimal(v.GetType()) + ": " + StdFormatText(v);
}

struct LanguageScope {
	int lang = GetCurrentLanguage();
	QelTest::DefaultCharsetScope charset;
	// The body of a destructor runs before the members are destroyed, so the language is put back
	// before the charset scope ends.
	~LanguageScope() { SetLanguage(lang); }
};

TEST(Converters, IntegersFromText) {
	// Numbers come out as int64 even when small. Blanks around the number and a sign are accepted,
	// but blanks inside it, hex and trailing letters are not. 18446744073709551614 is 2^64 - 2,
	// which wrapped to 64 bits would pass for -2.
	struct { const char *text; const char *outcome; } cases[] = {
		{"", "type 1: "}, {"42", "type 10: 42"}, {" \t42 \n", "type 10: 42"}, {"+7", "type 10: 7"},
		{"-0", "type 10: 0"}, {"4 2", "error: Invalid number !"}, {"0x10", "error: Invalid number !"},
		{"12a", "error: Invalid number !"}, {"-", "error: Invalid number !"}, {" ", "error: Invalid number !"},
		{"9223372036854775807", "type 10: 9223372036854775807"},
		{"-9223372036854775807", "type 10: -9223372036854775807"},
		{"9223372036854775808", "error: Invalid number !"},  // the int64 Null's magnitude
		{"-9223372036854775808", "error: Invalid number !"}, // the int64 Null
		{"18446744073709551614", "error: Invalid number !"}, // beyond int64: never wrapped
		{"18446744073709551615", "error: Invalid number !"},
		{"18446744073709551616", "error: Invalid number !"},
		{"99999999999999999999999", "error: Invalid number !"},
	};
	for(auto& c : cases)
		EXPECT_EQ(Outcome(IntValueFromText(c.text)), c.outcome) << c.text;
	EXPECT_EQ(IntValueFromText(nullptr).GetType(), INT_V);
	EXPECT_TRUE(IntValueFromText(nullptr).IsNull());
}

TEST(Converters, IntConverter) {
	const Convert& c = GetIntConvert();
	// The limits are symmetric: -2147483648, which an int could hold, is out of range.
	const char *range = "error: Number must be between -2147483647 and 2147483647.";
	struct { const char *text; const char *outcome; } cases[] = {
		{"2147483647", "type 1: 2147483647"}, {"-2147483647", "type 1: -2147483647"},
		{"2147483648", range}, {"-2147483648", range}, {"", "type 1: "}, {"x", "error: Invalid number !"},
		{"18446744073709551614", range}, // a wrapped -2 would pass the range
		{"9223372036854775808", range}, {"-9223372036854775808", range}, {"123456789012345678901234", range},
	};
	for(auto& t : cases)
		EXPECT_EQ(Outcome(c.Scan(t.text)), t.outcome) << t.text;
	EXPECT_EQ(Outcome(GetIntConvertNotNull().Scan("")), "error: Null value not allowed.");
	EXPECT_EQ(Outcome(c.Scan(WString(L"12"))), "type 1: 12");
	EXPECT_EQ(Outcome(c.Scan(12)), "type 1: 12"); // a typed Value is read through its text
	// The result type follows the number and not the range: 5 comes back as int, 5000000000 as
	// int64.
	ConvertInt wide(-10000000000LL, 10000000000LL);
	EXPECT_EQ(Outcome(wide.Scan("5000000000")), "type 10: 5000000000");
	EXPECT_EQ(Outcome(wide.Scan("5")), "type 1: 5");
	EXPECT_EQ(Outcome(wide.Scan("10000000001")), "error: Number must be between -10000000000 and 10000000000.");
	// With the widest range, a number beyond int64 still has to be refused by its size, since no
	// limit is left to catch a wrapped value.
	ConvertInt all(-INT64_MAX, INT64_MAX);
	EXPECT_EQ(Outcome(all.Scan("18446744073709551614")),
	          "error: Number must be between -9223372036854775807 and 9223372036854775807.");
	EXPECT_EQ(Outcome(all.Scan("-9223372036854775807")), "type 10: -9223372036854775807");
	EXPECT_EQ(c.Filter('-'), '-');
	EXPECT_EQ(c.Filter('+'), '+');
	EXPECT_EQ(c.Filter('7'), '7');
	EXPECT_EQ(c.Filter('a'), 0);
	// No number from 0 to 10 needs a minus, so that key is refused, while digits still pass.
	EXPECT_EQ(ConvertInt(0, 10).Filter('-'), 0);
	EXPECT_EQ(ConvertInt(0, 10).Filter('3'), '3');
}

TEST(Converters, DoubleConverter) {
	// A decimal comma is read like a point, whatever the converter.
	EXPECT_EQ(Outcome(DoubleValueFromText("1,5")), "type 2: 1.5");
	EXPECT_EQ(Outcome(DoubleValueFromText("1e3")), "type 2: 1000");
	EXPECT_EQ(Outcome(DoubleValueFromText(" 2.5 ")), "type 2: 2.5");
	EXPECT_EQ(Outcome(DoubleValueFromText("1.5x")), "error: Invalid number !");
	// Refused by the reader itself as no number, before any converter compares it with its limits.
	// The 2e307 further down is readable and fails only against the limit of 1e307.
	EXPECT_EQ(Outcome(DoubleValueFromText("-1e308")), "error: Invalid number !");
	EXPECT_TRUE(DoubleValueFromText("").IsNull());
	EXPECT_EQ(DoubleValueFromText(nullptr).GetType(), DOUBLE_V);
	ConvertDouble two;
	// Setting a pattern makes Scan lenient as well: the number at the start counts and the rest,
	// such as " kg" or an unfinished exponent, is dropped. The shared converter has no pattern set
	// and refuses the same text.
	two.Pattern("%.2f");
	EXPECT_FALSE(two.IsComma());
	EXPECT_EQ(Outcome(two.Scan("12.50 kg")), "type 2: 12.5");
	EXPECT_EQ(Outcome(two.Scan("3e")), "type 2: 3");
	EXPECT_EQ(Outcome(two.Scan("1,25")), "type 2: 1.25");
	EXPECT_EQ(Outcome(GetDoubleConvert().Scan("12.50 kg")), "error: Invalid number !");
	EXPECT_EQ(two.Format(2.5), Value("2.50"));
	// A null is passed on as a null Value instead of being printed through the pattern.
	Value null = two.Format(Value());
	EXPECT_EQ(null.GetType(), INT_V);
	EXPECT_TRUE(null.IsNull());
	EXPECT_EQ(Outcome(ConvertDouble(0, 10).Scan("10.5")), "error: Number must be between 0 and 10.");
	EXPECT_EQ(Outcome(GetDoubleConvert().Scan("2e307")), "error: Number must be between -1e+307 and 1e+307.");
	EXPECT_EQ(Outcome(GetDoubleConvertNotNull().Scan("")), "error: Null value not allowed.");
	// Typed characters are rewritten to the form the converter uses: a comma becomes the decimal
	// point and a small e a capital.
	EXPECT_EQ(two.Filter(','), '.');
	EXPECT_EQ(two.Filter('e'), 'E');
	EXPECT_EQ(two.Filter('x'), 0);
	// A Format that writes a decimal comma makes the typed point a comma.
	struct CommaDouble : ConvertDouble {
		// Only the output is changed here, yet IsComma and Filter follow it: the converter learns
		// its decimal sign from what the overridden Format writes.
		Value Format(const Value& v) const override {
			String s = ConvertDouble::Format(v).ToString();
			s.Replace(".", ",");
			return s;
		}
	} comma;
	comma.Pattern("%.1f");
	EXPECT_TRUE(comma.IsComma());
	EXPECT_EQ(comma.Filter('.'), ',');
	EXPECT_EQ(comma.Format(1.5), Value("1,5"));
}

TEST(Converters, DateConverter) {
	String day = DateToText(Date(2024, 3, 5));
	const Convert& c = GetDateConvert();
	// Letters after a complete date are ignored, but further digits make it invalid, as they could
	// belong to the date.
	EXPECT_EQ(Outcome(c.Scan(day + " abc")), "type 4: " + day);
	EXPECT_EQ(Outcome(c.Scan(day + " 12")), "error: Invalid date !");
	EXPECT_EQ(Outcome(c.Scan("nonsense")), "error: Invalid date !");
	EXPECT_TRUE(c.Scan("").IsNull());
	EXPECT_EQ(c.Scan("").GetType(), DATE_V);
	EXPECT_EQ(Outcome(GetDateConvertNotNull().Scan("")), "error: Null value not allowed.");
	// The time of day is dropped, so a Time and a Date of the same day give the same text.
	EXPECT_EQ(c.Format(Time(2024, 3, 5, 7, 8, 9)), Value(day));
	EXPECT_EQ(c.Format(Value()), Value(String()));
	// The process-wide limits narrow every converter's own range.
	SetDefaultDateRange(Date(2000, 1, 1), Date(2100, 1, 1));
	String limits = "error: Date must be between " + DateToText(Date(2000, 1, 1)) + " and " +
	                DateToText(Date(2100, 1, 1)) + ".";
	// The tighter limit wins on each side. Own limits of 1900 to 3000 shrink to 2000 to 2100, and
	// in the next check the converter's own 2050 stays, being below 2100.
	EXPECT_EQ(Outcome(ConvertDate(Date(1900, 1, 1), Date(3000, 1, 1)).Scan(DateToText(Date(1990, 1, 1)))), limits);
	EXPECT_EQ(Outcome(ConvertDate(Date(1900, 1, 1), Date(2050, 1, 1)).Scan(DateToText(Date(2060, 1, 1)))),
	          "error: Date must be between " + DateToText(Date(2000, 1, 1)) + " and " + DateToText(Date(2050, 1, 1)) + ".");
	SetDefaultDateRange(Date(-4000, 1, 1), Date(4000, 1, 1));
	EXPECT_TRUE(DefaultMinDate() == Date(-4000, 1, 1));
	EXPECT_EQ(c.Filter('5'), FilterDateChar('5'));
	EXPECT_EQ(c.Filter('x'), FilterDateChar('x'));
}

TEST(Converters, TimeConverter) {
	String day = DateToText(Date(2024, 3, 5));
	ConvertTime c;
	// Each part left out is 0. Once a time has begun it must be complete and end the text: "10:",
	// "10 30" and a trailing x are refused, although the date converter overlooks trailing
	// letters.
	struct { String text; const char *outcome; } cases[] = {
		{day, "05 00:00:00"}, {day + " 10", "05 10:00:00"}, {day + " 10:30", "05 10:30:00"},
		{day + " 10:30:15", "05 10:30:15"}, {day + " 25:00", "invalid"}, {day + " 10:00:00 x", "invalid"},
		{day + " 10:60", "invalid"}, {day + " 10:", "invalid"}, {day + " 10 30", "invalid"},
		{day + " -1", "invalid"}, {"x", "invalid"},
	};
	// Every refusal must carry the same message, whether the date or the time part is at fault.
	for(auto& t : cases) {
		Value v = c.Scan(t.text);
		if(v.IsError()) {
			EXPECT_STREQ(t.outcome, "invalid") << t.text;
			EXPECT_EQ(v.GetRepString(), "Invalid time !");
			continue;
		}
		Time tm = v.GetTime();
		EXPECT_EQ(Sprintf("%02d %02d:%02d:%02d", tm.day, tm.hour, tm.minute, tm.second), t.outcome) << t.text;
	}
	bool hastime = true;
	Value base = Time(2000, 1, 1, 7, 8, 9);
	// With a base, the parts left out come from it instead of being 0: the hour is typed, minute 8
	// and second 9 are taken over.
	Value v = ScanValueOfType(TIME_V, day + " 11", base, &hastime);
	EXPECT_TRUE(hastime);
	EXPECT_TRUE(v.GetTime() == Time(2024, 3, 5, 11, 8, 9)); // minute and second from the base
	// The flag tells a typed time from a borrowed one, which the result alone does not show: here
	// 07:08:09 all comes from the base.
	v = ScanValueOfType(TIME_V, day, base, &hastime);
	EXPECT_FALSE(hastime);
	EXPECT_TRUE(v.GetTime() == Time(2024, 3, 5, 7, 8, 9));
	ConvertTime end;
	// Applies only when no time is typed, so that a day given as an upper limit includes its last
	// second. A typed 8 still means 08:00:00.
	end.DayEnd();
	EXPECT_TRUE(end.Scan(day).GetTime() == Time(2024, 3, 5, 23, 59, 59));
	EXPECT_TRUE(end.Scan(day + " 8").GetTime() == Time(2024, 3, 5, 8, 0, 0));
	EXPECT_EQ(Outcome(GetTimeConvertNotNull().Scan("")), "error: Null value not allowed.");
	// The upper limit is 9 o'clock on the same day, so the time of day counts in the range check
	// and not just the date.
	EXPECT_EQ(Outcome(ConvertTime(Time(2024, 1, 1), Time(2024, 3, 5, 9, 0, 0)).Scan(day + " 10")),
	          "error: Time must be between " + TimeToText(Time(2024, 1, 1), true) + " and " +
	          TimeToText(Time(2024, 3, 5, 9, 0, 0), true) + ".");
	// Format: a time at midnight shows its date only, unless the time is always shown.
	EXPECT_EQ(c.Format(Time(2024, 3, 5)), Value(day));
	EXPECT_EQ(c.Format(Time(2024, 3, 5, 6, 7, 8)), Value(TimeToText(Time(2024, 3, 5, 6, 7, 8), true)));
	// TimeAlways and Seconds change c for good, so the checks of the plain format have to come
	// before them.
	c.TimeAlways();
	EXPECT_EQ(c.Format(Date(2024, 3, 5)), Value(TimeToText(Time(2024, 3, 5), true)));
	c.Seconds(false);
	EXPECT_EQ(c.Format(Time(2024, 3, 5, 6, 7, 8)), Value(TimeToText(Time(2024, 3, 5, 6, 7, 8), false)));
	EXPECT_EQ(c.Format(Value()), Value(String()));
	EXPECT_EQ(c.Format(ErrorValue("e")), Value(String()));
	// Comma and colon are handled by the time converter itself, and a letter such as q goes to the
	// date filter.
	EXPECT_EQ(c.Filter(','), '.');
	EXPECT_EQ(c.Filter(':'), ':');
	EXPECT_EQ(c.Filter('q'), FilterDateChar('q'));
}

TEST(Converters, StringConverter) {
	ConvertString c(3);
	// Trimming comes before the length check: the text is eight characters long as typed, but the
	// three that remain fit.
	c.TrimBoth();
	EXPECT_EQ(Outcome(c.Scan(" \tabc \r\n")), "type 3: abc");
	EXPECT_EQ(Outcome(c.Scan("abcd")), "error: Please enter no more than 3 characters.");
	EXPECT_EQ(Outcome(c.Scan("\xc4\x8d\xc4\x8d")), "error: Please enter no more than 3 characters."); // 4 bytes
	// Length is counted in the units of the string given. The same two letters take four bytes in
	// UTF-8 and are refused above, while as wide characters they are two units and pass.
	Value w = c.Scan(WString(L"\x10d\x10d"));  // 2 units
	EXPECT_EQ(w.GetType(), WSTRING_V);
	EXPECT_EQ(c.Scan(WString(L"  ")).GetType(), WSTRING_V);
	EXPECT_EQ(Outcome(c.Scan(5)), "error: Please enter no more than 3 characters.");
	EXPECT_EQ(Outcome(c.Scan("   ")), "type 3: ");
	EXPECT_EQ(Outcome(ConvertString(10, true).Scan("")), "error: Null value not allowed.");
	EXPECT_EQ(Outcome(GetStringConvertNotNull().Scan(WString())), "error: Null value not allowed.");
	// Without a trim option, blanks at both ends are part of the text and stay.
	EXPECT_EQ(Outcome(GetStringConvert().Scan(" a ")), "type 3:  a ");
	Value e = ErrorValue("kept");
	// An error that comes in is handed on with its own message and is not checked as text.
	EXPECT_EQ(c.Scan(e).GetRepString(), "kept");
}

TEST(Converters, MapJoinFormatAndFixedConverters) {
	MapConvert m;
	// Keys and results may be of any mix of types, and keys compare by value, so 1.0 finds the
	// entry made for the int 1.
	m.Add(1, "one").Add("b", 2);
	EXPECT_EQ(m.Format(1.0), Value("one"));
	EXPECT_EQ(m.Format("b"), Value(2));
	// Without a default, a value that is not in the map gives a void Value.
	EXPECT_TRUE(m.Format(7).IsVoid());
	m.Default("?");
	EXPECT_EQ(m.Format(7), Value("?"));
	JoinConvert j;
	EXPECT_EQ(j.Format(ValueArray{1, 2}), Value(String()));
	j.Add("<");
	// Fixed text takes no column.
	EXPECT_EQ(j.NextColumn(), 0);
	// Add(2) inserts element 2 and moves the next column to 3. The converter added without a
	// number takes that column, which leaves 4. So row gives 2.5, then one third as the double
	// converter writes it, while elements 0 and 1 are not used.
	j.Add(2).Add(", ").Add(GetDoubleConvert()).Add(">");
	EXPECT_EQ(j.NextColumn(), 4);
	ValueArray row{"a", 0, 2.5, 1.0 / 3};
	EXPECT_EQ(j.Format(row), Value("<2.5, 0.3333333333>"));
	ValueMap named;
	named.Add("x", 1);
	named.Add("y", 2);
	named.Add("z", 3);
	// A map is taken by position, not by key: element 2 is the value under "z", element 0 the one
	// under "x".
	EXPECT_EQ(JoinConvert().Add(2).Add("/").Add(0).Format(named), Value("3/1"));
	EXPECT_EQ(JoinConvert().Add(5).Add("|").Format(row), Value("|")); // past the elements: nothing
	// A Value that is no array counts as element 0.
	EXPECT_EQ(JoinConvert().Add(0).Format(7), Value("7"));
	FormatConvert f("%s-%s");
	// The elements of an array, or the values of a map, fill the format's fields in turn, and a
	// single Value fills one.
	EXPECT_EQ(f.Format(ValueArray{"a", "b"}), Value("a-b"));
	EXPECT_EQ(FormatConvert("<%d>").Format(5), Value("<5>"));
	EXPECT_EQ(FormatConvert("%d:%d").Format(named), Value("1:2"));
	Value e = ErrorValue("x");
	EXPECT_TRUE(GetNoConvert().Format(e).IsError());
	// The same object each time, so callers may keep a reference or compare addresses.
	EXPECT_EQ(&GetNoConvert(), &GetNoConvert());
	EXPECT_EQ(GetErrorConvert().Scan("anything").GetType(), ERROR_V);
	EXPECT_EQ(GetErrorConvert().Scan("anything").GetRepString(), "");
	EXPECT_EQ(NotNullError().GetRepString(), "Null value not allowed.");
	// For these type codes the text is not read, and a null int comes back instead of an error.
	for(int type : {0, 6, 7, 9, 12, 100})
		EXPECT_EQ(Outcome(ScanValueOfType(type, "12")), "type 1: ") << type;
	// A BOOL_V is read as a plain integer and comes back as int64, and a WSTRING_V as a narrow
	// string, so the result need not have the type asked for.
	EXPECT_EQ(Outcome(ScanValueOfType(BOOL_V, "1")), "type 10: 1");
	EXPECT_EQ(Outcome(ScanValueOfType(WSTRING_V, "w")), "type 3: w");
}

TEST(Converters, MessagesAreTranslated) {
	LanguageScope scope;
	SetLanguage(LanguageCode('D', 'E', 'D', 'E'));
	// The limits are set inside the translated sentence, which in German goes on after the second
	// number.
	EXPECT_EQ(Outcome(GetIntConvert().Scan("3000000000")),
	          "error: Die Zahl muss zwischen -2147483647 und 2147483647 liegen.");
	EXPECT_EQ(Outcome(GetDateConvert().Scan(String("nonsense"))), "error: " + String(TranslateText("Invalid date !")));
	EXPECT_NE(NotNullError().GetRepString(), "Null value not allowed.");
	SetDefaultDateRange(Date(2000, 1, 1), Date(2100, 1, 1));
	// Fetched before the range is set back, since the message names the limits in force during the
	// scan. The comparison waits until the range is restored.
	String message = GetDateConvert().Scan(DateToText(Date(1990, 1, 1))).GetRepString();
	SetDefaultDateRange(Date(-4000, 1, 1), Date(4000, 1, 1));
	EXPECT_EQ(message, String(TranslateText("Date must be between ")) + DateToText(Date(2000, 1, 1)) + " und " +
	                   DateToText(Date(2100, 1, 1)) + ".");
}

} // namespace
