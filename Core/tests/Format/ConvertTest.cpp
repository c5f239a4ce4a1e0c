// Tests of the base converter and the standard text of values.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

namespace {

TEST(Convert, StandardTexts) {
	const Convert& c = GetStdConvert();
	// The addresses are compared: repeated calls must return the same object.
	EXPECT_EQ(&c, &GetStdConvert());
	// Doubles get ten digits here, so 1.0 / 3 is shorter than in DoubleToString, which gives
	// fifteen. Nulls and errors become an empty text.
	struct { Value v; String text; } cases[] = {
		{true, "1"}, {false, "0"}, {42, "42"}, {2.5, "2.5"}, {1.0 / 3, "0.3333333333"},
		{1e15, "1e15"}, {1e-15, "1e-15"}, {(int64)1 << 40, "1099511627776"}, {"text", "text"},
		{Date(2024, 3, 5), DateToText(Date(2024, 3, 5))},
		{Time(2024, 3, 5, 7, 8, 9), TimeToText(Time(2024, 3, 5, 7, 8, 9), true)},
		{Value(), ""}, {ErrorValue("x"), ""}, {INT_NULL, ""}, {DOUBLE_NULL, ""},
	};
	for(auto& t : cases) {
		EXPECT_EQ(c.Format(t.v).GetString(), t.text) << t.text;
		EXPECT_EQ(StdFormatText(t.v), t.text) << t.text;
	}
	Value w = WString(L"\x20ac wide");
	// Format keeps wide text wide, while StdFormatText turns it into UTF-8: U+20AC becomes the
	// bytes E2 82 AC.
	EXPECT_EQ(c.Format(w).GetType(), WSTRING_V);
	EXPECT_EQ(StdFormatText(w), "\xe2\x82\xac wide");
	EXPECT_EQ(c.Scan("abc").To<String>(), "abc");
	EXPECT_EQ(c.Filter('x'), 'x');
	EXPECT_EQ(c.Filter(0x20AC), 0x20AC);
}

} // namespace
