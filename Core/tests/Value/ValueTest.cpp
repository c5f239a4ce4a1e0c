// Tests of the Value core: the 16-byte forms, type numbers and names, the Null test, copies
// and assignment (also from inside the target), the checked accessors with their exact
// error texts, the slow conversions and error Values.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <math.h>

using namespace Qel;
using namespace QelTest;

namespace {

// Pins the in-memory form of a Value and the behaviour built on it: copying, assignment, checked
// access, conversion and text. Word copies the 16 raw bytes out and returns the dword at i, which
// must be 0 to 3; the form tests use it to see tags that the public calls hide. Later tests stay
// with the public calls and rely on two rules: a Null converts to the target's own Null where it
// has one, and a failed conversion throws ValueTypeError. Layout values assume little-endian
// words.
dword Word(const Value& v, int i) {
	dword w[4];
	memcpy(w, &v, 16);
	return w[i];
}

TEST(Value, FormsAndTypes) {
	static_assert(sizeof(Value) == 16);
	// w3 is the expected last word. For the inline kinds int, double, Date, Time, int64 and bool
	// it is the type number shifted left by 8, so int64, type 10, has 0xA00. void has 0x300
	// although its type is 0, and the heap kinds share 0xFF00. The 14-character String fills it
	// with its last letters 'm' and 'n', a zero byte and the length 0x0E.
	struct { Value v; int type; const char *name; bool null; dword w3; } cases[] = {
		{Value(), 0, "void", true, 0x300},
		{Value(String()), 3, "String", true, 0},
		{Value("abcdefghijklmn"), 3, "String", false, 0x0E006E6D},   // 14 bytes: still small
		{Value(String(std::string(40, 'x').c_str())), 3, "String", false, 0},
		{Value(5), 1, "int", false, 0x100},
		{Value(INT_NULL), 1, "int", true, 0x100},
		{Value(2.5), 2, "double", false, 0x200},
		{Value(-1e308), 2, "double", true, 0x200},
		{Value(-1e306), 2, "double", false, 0x200},
		{Value((int64)1 << 40), 10, "int64", false, 0xA00},
		{Value(INT64_NULL), 10, "int64", true, 0xA00},
		{Value(false), 11, "bool", false, 0xB00},
		{Value(Date(2024, 3, 5)), 4, "Date", false, 0x400},
		{Value(Date()), 4, "Date", true, 0x400},
		{Value(Time(2024, 3, 5, 1, 2, 3)), 5, "Time", false, 0x500},
		{Value(WString(L"w")), 8, "N3Qel12RichValueRepINS_7WStringEEE", false, 0xFF00},
		{Value(WString()), 8, "N3Qel12RichValueRepINS_7WStringEEE", true, 0xFF00},
		{ErrorValue("bad"), 6, "N3Qel13ValueErrorClsE", true, 0xFF00},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EQ(c.v.GetType(), c.type);
		EXPECT_EQ(c.v.GetTypeName(), c.name);
		EXPECT_EQ(c.v.IsNull(), c.null);
		// For a String, w3 of 0 means the word is not checked, as in the 40-character row.
		if(c.type != 3 || c.w3) {
			EXPECT_EQ(Word(c.v, 3), c.w3);
		}
	}
	EXPECT_EQ(Word(Value(), 0), 0x80000000u);
	Value s40 = cases[3].v;
	EXPECT_NE(Word(s40, 3) & 0xFFFF0000, 0u); // a block string: kind byte and length marker
	// Heap kinds share one tag, so their type number sits in word 2.
	EXPECT_EQ(Word(Value(WString(L"w")), 2), 8u);
	EXPECT_EQ(Word(Value(WString(L"w")), 1), 0u);
	// Sixteen zero bytes are the empty String.
	Value zero;
	// Overwriting the bytes is harmless only because a void Value owns no heap representation that
	// would have to be released.
	memset((void *)&zero, 0, 16);
	EXPECT_EQ(zero.GetType(), 3);
	EXPECT_TRUE(zero.IsNull());
	EXPECT_EQ(zero.ToString(), "");
	// An inline kind of another subsystem: its tag names it.
	dword rgb = 0x112233;
	Value color = Value::Inline(39, &rgb, 4);
	EXPECT_EQ(color.GetType(), 39);
	EXPECT_EQ(color.GetTypeName(), "39");
	// With no registered name the source is given by its number; the target is the type's mangled
	// name, "i" for int.
	EXPECT_EQ(TypeErrorText([&] { color.To<int>(); }), "Invalid value conversion: 39 -> i");
}

TEST(Value, CopiesShareAndAssignmentIsSafeFromInside) {
	String text(std::string(100, 'q').c_str());
	Value a = text;
	Value b = a;
	EXPECT_EQ(b.To<String>().Begin(), a.To<String>().Begin()); // one shared block
	Value w = WString(L"wide text");
	{
		Value c = w;
		// c shares the representation instead of copying it, and leaving the block gives its
		// reference back.
		EXPECT_EQ(w.GetVoidPtr()->GetRefCount(), 2);
	}
	EXPECT_EQ(w.GetVoidPtr()->GetRefCount(), 1);
	// Releasing the old content before taking the new reference would destroy the text here, since
	// w holds the only one.
	w = w;
	EXPECT_EQ(w.GetWString(), WString(L"wide text"));
	// A Value holding the only reference to a representation is assigned a copy of what
	// lives inside it: the text arrives intact.
	struct Holder : RawValueRep<String> {
		Holder(const String& s) : RawValueRep<String>(s) {}
	};
	Value outer(new Holder(text), 200);
	const Value *inner = nullptr;
	Value element = outer; // a second holder...
	outer = Value();       // ...so that element now holds the last reference
	// A representation with a Value inside it, so that the source of an assignment can live in
	// memory owned by its target.
	struct Box : Value::Void {
		Value item;
	};
	Box *box = new Box;
	box->item = text;
	Value target(box, 201);
	inner = &box->item;
	// The item's content must be secured before the old box is released, or the copy would read
	// freed memory. Afterwards box and inner both dangle.
	target = *inner;       // releases the box that holds *inner
	EXPECT_EQ(target.To<String>(), text);
	Value moved = std::move(target);
	// A move leaves its source void, not merely unspecified.
	EXPECT_TRUE(target.IsVoid());
	EXPECT_EQ(moved.To<String>(), text);
	Value many[4] = {1, text, WString(L"three"), 4.5};
	Swap(many[0], many[1]);
	Swap(many[1], many[2]);
	// After the two swaps the order is text, L"three", 1, 4.5, so this copies the 1 over the 4.5.
	many[3] = many[2];
	EXPECT_EQ(many[0].To<String>(), text);
	EXPECT_EQ(many[1].GetWString(), WString(L"three"));
	EXPECT_EQ(many[3].To<int>(), 1);
}

TEST(Value, CheckedAccessorsNameTheirTypes) {
	// The texts are compared letter for letter, and the type after the arrow is not always the one
	// asked for: GetInt reports d and GetTime reports the Date type. To<T> does not convert
	// between numbers, so To<double> on an int throws where GetDouble would succeed.
	struct { Function<void ()> f; const char *text; } cases[] = {
		{[] { Value("1.5").GetDouble(); }, "Invalid value conversion: String -> x"},
		{[] { Value("12").GetInt(); }, "Invalid value conversion: String -> d"},
		{[] { Value("12").GetInt64(); }, "Invalid value conversion: String -> d"},
		{[] { Value("1").GetBool(); }, "Invalid value conversion: String -> x"},
		{[] { Value(5).GetString(); }, "Invalid value conversion: int -> N3Qel7WStringE"},
		{[] { Value(5).GetWString(); }, "Invalid value conversion: int -> N3Qel7WStringE"},
		{[] { Value(5).GetTimeDate(); }, "Invalid value conversion: int -> N3Qel4TimeE"},
		{[] { Value(5).GetTime(); }, "Invalid value conversion: int -> N3Qel4DateE"},
		{[] { Value(5).To<String>(); }, "no error"}, // a non-heap Value reads as the String it is
		{[] { Value(2.5).To<int>(); }, "Invalid value conversion: double -> i"},
		{[] { Value(5).To<double>(); }, "Invalid value conversion: int -> d"},
		{[] { Value(5).To<bool>(); }, "Invalid value conversion: int -> b"},
		{[] { Value(5).To<int64>(); }, "Invalid value conversion: int -> x"},
		{[] { Value(5).To<Date>(); }, "Invalid value conversion: int -> N3Qel4DateE"},
		{[] { Value(5).To<Time>(); }, "Invalid value conversion: int -> N3Qel4TimeE"},
		{[] { Value(WString(L"w")).To<String>(); },
		 "Invalid value conversion: N3Qel12RichValueRepINS_7WStringEEE -> N3Qel6StringE"},
		{[] { Value("s").To<WString>(); }, "Invalid value conversion: String -> N3Qel7WStringE"},
	};
	for(auto& c : cases)
		EXPECT_EQ(TypeErrorText(c.f), c.text);
	try {
		Value(7).GetString();
		FAIL();
	}
	catch(ValueTypeError& e) {
		// The error carries the target's type number and the Value that failed, and a copy of the
		// exception keeps that Value too.
		EXPECT_EQ(e.target, WSTRING_V);
		EXPECT_EQ(e.src.To<int>(), 7);
		ValueTypeError copy = e;
		EXPECT_EQ(copy.src.To<int>(), 7);
	}
}

TEST(Value, SlowConversions) {
	// An int64 is cut to its low 32 bits, so 2^32 + 5 becomes 5.
	EXPECT_EQ(Value(((int64)1 << 32) + 5).GetInt(), 5);
	// The fraction is dropped towards zero; rounding down would give -3.
	EXPECT_EQ(Value(-2.9).GetInt(), -2);
	// A double outside the int range gives INT_MIN, and so does NaN.
	EXPECT_EQ(Value(1e10).GetInt(), INT_MIN);
	EXPECT_EQ(Value(NAN).GetInt(), INT_MIN);
	EXPECT_EQ(Value(true).GetInt(), 1);
	EXPECT_EQ(Value(-5).GetInt64(), -5);
	EXPECT_EQ(Value(1e19).GetInt64(), INT64_MIN);
	EXPECT_EQ(Value(-9.0e18).GetInt64(), -9000000000000000000LL);
	// The int64 range ends near -9.22e18, so -9.0e18 above converts exactly and -9.5e18 falls back
	// to INT64_MIN.
	EXPECT_EQ(Value(-9.5e18).GetInt64(), INT64_MIN);
	EXPECT_EQ(Value(7).GetDouble(), 7.0);
	EXPECT_EQ(Value((int64)1 << 53).GetDouble(), 9007199254740992.0);
	EXPECT_EQ(Value(false).GetDouble(), 0.0);
	// NaN is not zero, so it counts as true.
	EXPECT_TRUE(Value(NAN).GetBool());
	EXPECT_FALSE(Value((int64)0).GetBool());
	EXPECT_EQ(Value().GetInt(), INT_NULL);
	EXPECT_EQ(Value().GetDouble(), DOUBLE_NULL);
	// The Null is translated, not widened: the int's Null becomes the int64's own.
	EXPECT_EQ(Value(INT_NULL).GetInt64(), INT64_NULL);
	// bool has no Null, so a Null reads as false.
	EXPECT_FALSE(Value().GetBool());
	EXPECT_EQ(ErrorValue("x").GetInt(), INT_NULL);
	EXPECT_EQ(Value(WString(L"\x20ac")).GetString(), "\xe2\x82\xac");
	EXPECT_EQ(Value("\xe2\x82\xac").GetWString(), WString(L"\x20ac"));
	// A Date becomes midnight of its day; the other way, GetTimeDate drops the time of day.
	EXPECT_TRUE(Value(Date(2024, 3, 5)).GetTime() == Time(2024, 3, 5, 0, 0, 0));
	EXPECT_TRUE(Value(Date(2024, 3, 5)).DateToTime() == Time(2024, 3, 5));
	EXPECT_TRUE(Value(Time(2024, 3, 5, 7, 8, 9)).GetTimeDate() == Date(2024, 3, 5));
	EXPECT_TRUE(Value().GetTime().IsNull());
	EXPECT_TRUE(Value().GetTimeDate().IsNull());
}

TEST(Value, ErrorsAndTexts) {
	Value e = ErrorValue("bad");
	EXPECT_EQ(e.GetType(), ERROR_V);
	EXPECT_TRUE(e.IsError());
	EXPECT_EQ(e.ToString(), "");
	// ToString shows an error as empty like other Nulls; its message is reached through the
	// representation, To<String> or GetRepString.
	EXPECT_EQ(e.GetVoidPtr()->AsString(), "<error: 'bad'>");
	EXPECT_EQ(e.To<String>(), "bad");
	EXPECT_EQ(e.GetRepString(), "bad");
	// A null pointer is accepted as an empty message.
	EXPECT_EQ(ErrorValue((const char *)nullptr).GetRepString(), "");
	EXPECT_EQ(Word(e, 2), 6u);
	struct { Value v; String text; } texts[] = {
		{Value(42), "42"}, {Value(INT_NULL), ""}, {Value(2.5), "2.5"}, {Value(true), "true"},
		{Value(false), "false"}, {Value((int64)-7), "-7"}, {Value("s"), "s"},
		{Value(WString(L"w")), "w"}, {Value(), ""}, {Value(Date(2024, 3, 5)), DateToText(Date(2024, 3, 5))},
		{Value(Time(2024, 3, 5, 7, 8, 9)), TimeToText(Time(2024, 3, 5, 7, 8, 9), true)},
	};
	for(auto& t : texts)
		EXPECT_EQ(t.v.ToString(), t.text);
}

} // namespace
