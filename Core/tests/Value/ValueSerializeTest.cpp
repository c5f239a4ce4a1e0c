// Tests of the binary form of Values: the exact bytes of every kind, round trips, the hex
// text of "serialized_binary", and hostile forms (truncated, bit-flipped, lying counts, deep
// nesting), which must end in a load error and a void Value, never a crash.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

std::string Store(const Value& v) {
	StringStream ss;
	Value x = v;
	x.Serialize(ss);
	return Hex(ss.GetResult());
}

// Loads bytes from a stream that does not throw; error tells whether the load failed.
Value Load(const String& bytes, bool& error) {
	StringStream ss(bytes);
	ss.SetLoading();
	Value v = "previous";
	v.Serialize(ss);
	error = ss.IsError();
	return v;
}

Value Load(const char *hex, bool& error) { return Load(Bytes(hex), error); }

struct Form {
	Value       v;
	const char *bytes;
};

// The forms of every kind the core registers; arrays and maps nest the others.
std::vector<Form> Forms() {
	ValueArray a;
	a << 1 << "a";
	ValueMap m;
	m.Add("a", 1);
	ValueMap nested;
	nested.Add(1, a);
	nested.Add(WString(L"w"), m);
	return {
		{Value(5), "02 05 00 00 00"},
		{Value(String()), "04 00"},
		{Value(), "01"},
		{Value("abc"), "04 03 61 62 63"},
		{Value(1.5), "03 00 00 00 00 00 00 F8 3F"},
		{Value(Date(2024, 3, 5)), "05 05 03 E8 07"},
		{Value(Date(-4000, 1, 1)), "05 01 01 60 F0"},
		{Value(Time(2024, 3, 5, 6, 7, 8)), "06 05 03 E8 07 06 07 08"},
		{Value((int64)-2), "0B FE FF FF FF FF FF FF FF"},
		{Value(true), "0C 01"},
		{Value(false), "0C 00"},
		{Value(WString(L"ab")), "09 02 61 00 62 00"},
		{Value(Complex(1.5, -2)), "15 00 00 00 00 00 00 F8 3F 00 00 00 00 00 00 00 C0"},
		{Value(ValueArray()), "0A 01"},
		{Value(a), "0A 03 02 01 00 00 00 04 01 61"},
		{Value(ValueMap()), "0D 01 02 01 01"},
		{Value(m), "0D 02 04 01 61 02 01 02 02 01 00 00 00"},
		{Value(nested), "0D 03 02 01 00 00 00 09 01 77 00 02 01 03 0A 03 02 01 00 00 00 04 01 61 0D 02 04 01 61 02 01 02 02 01 00 00 00"},
	};
}

TEST(ValueSerialize, EveryKindStoresItsExactBytesAndReadsBack) {
	for(const Form& f : Forms()) {
		SCOPED_TRACE(f.bytes);
		EXPECT_EQ(Store(f.v), f.bytes);
		bool error;
		Value back = Load(f.bytes, error);
		EXPECT_FALSE(error);
		EXPECT_EQ(back.GetType(), f.v.GetType());
		EXPECT_TRUE(back == f.v || (back.IsNull() && f.v.IsNull()));
		EXPECT_EQ(Store(back), f.bytes);
	}
	// Long texts: the length goes into a 32-bit field after 0xFF.
	String text(std::string(200, 'q').c_str());
	EXPECT_EQ(Store(text).substr(0, 17), "04 FF C8 00 00 00");
	bool error;
	EXPECT_EQ(Load(Bytes(Store(text).c_str()), error).To<String>(), text);
}

TEST(ValueSerialize, TypeNumbersAndTheirPackedForm) {
	// 253 still fits one byte (254); 254 needs the 0xFF escape.
	EXPECT_EQ(Store(Value(new RawValueRep<int>(1), 253)), "FE");
	EXPECT_EQ(Store(Value(new RawValueRep<int>(1), 254)), "FF FF 00 00 00");
	// A stored error carries no text and reads back as void, without an error.
	EXPECT_EQ(Store(ErrorValue("lost")), "07");
	struct { const char *bytes; bool error; } cases[] = {
		{"07", false},                 // error: void
		{"01", false},                 // void
		{"00", true},                  // count 0: type -1
		{"65", true},                  // type 100: unknown
		{"FF 00 00 00 08", true},      // type 0x07FFFFFF: unknown
		{"FF 01 00 00 08", true},      // type 0x08000000: out of range
		{"FF FF FF FF FF", true},
		{"FF", true},                  // truncated type
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.bytes);
		bool error;
		Value v = Load(c.bytes, error);
		EXPECT_EQ(error, c.error);
		EXPECT_TRUE(v.IsVoid());
	}
	// A throwing stream raises LoadingError for the same forms.
	StringStream ss(Bytes("65"));
	ss.SetLoading();
	ss.LoadThrowing();
	Value v;
	EXPECT_THROW(v.Serialize(ss), LoadingError);
}

// Every cut of every form fails to load and leaves a void Value.
TEST(ValueSerialize, TruncatedFormsAreLoadErrors) {
	for(const Form& f : Forms()) {
		String bytes = Bytes(f.bytes);
		for(int n = 0; n < bytes.GetLength(); n++) {
			SCOPED_TRACE(std::string(f.bytes) + " cut at " + std::to_string(n));
			bool error;
			Value v = Load(String(bytes.Begin(), n), error);
			EXPECT_TRUE(error);
			EXPECT_TRUE(v.IsVoid());
		}
	}
}

// Flipped bits either still make a well-formed Value (which then stores to bytes that read
// back the same) or a load error with a void Value; both streams modes agree.
TEST(ValueSerialize, BitFlippedFormsLoadWholeOrNotAtAll) {
	for(const Form& f : Forms()) {
		String bytes = Bytes(f.bytes);
		for(int i = 0; i < bytes.GetLength(); i++)
			for(int bit = 0; bit < 8; bit++) {
				std::string flipped(bytes.Begin(), bytes.GetLength());
				flipped[i] ^= 1 << bit;
				String b(flipped.data(), (int)flipped.size());
				SCOPED_TRACE(Hex(b));
				bool error;
				Value v = Load(b, error);
				if(error) {
					EXPECT_TRUE(v.IsVoid());
					Value kept = "kept";
					EXPECT_FALSE(LoadValueFromString(kept, HexEncodeString(b)));
					continue;
				}
				std::string again = Store(v);
				bool error2;
				Value w = Load(Bytes(again.c_str()), error2);
				EXPECT_FALSE(error2);
				EXPECT_EQ(Store(w), again);
			}
	}
}

TEST(ValueSerialize, CountsThatLieAreLoadErrors) {
	struct { const char *name, *bytes; } cases[] = {
		{"array count 0", "0A 00"},
		{"array claims 2^31-2 elements", "0A FF FF FF FF 7F 02 01 00 00 00"},
		{"array claims 2^32-2 elements", "0A FF FF FF FF FF 01"},
		{"string claims 2^31-1 bytes", "04 FF FF FF FF 7F 61"},
		{"wstring claims 2^32-2 units", "09 FF FE FF FF FF 61 00"},
		{"map with more keys than values", "0D 02 04 01 61 02 01 01"},
		{"map with more values than keys", "0D 01 02 01 02 01"},
		{"map unlinked index past the keys", "0D 02 04 01 61 02 02 05 00 00 00 02 02 01 00 00 00"},
		{"map negative unlinked index", "0D 02 04 01 61 02 02 FF FF FF FF 02 02 01 00 00 00"},
		{"map unlinked list claims 2^31", "0D 02 04 01 61 02 FF FF FF FF 7F 00 00 00 00"},
		{"map version 0 with a short key list", "0D 03 04 01 61 04 01 62 01 02 00 00 00 00 03 02 01 00 00 00 02 02 00 00 00"},
		{"map version count 0", "0D 01 00 01 01"},
		{"map key count 0", "0D 00 02 01 01"},
		{"map values count 0", "0D 01 02 01 00"},
		{"unknown kind inside an array", "0A 02 65"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.name);
		bool error;
		Value v = Load(c.bytes, error);
		EXPECT_TRUE(error);
		EXPECT_TRUE(v.IsVoid());
	}
}

TEST(ValueSerialize, MapFormsKeepUnlinkedKeys) {
	// Version 0: one int per key; a negative one unlinks its key.
	bool error;
	Value v = Load("0D 03 04 01 61 04 01 62 01 03 00 00 00 00 FF FF FF FF 03 02 01 00 00 00 02 02 00 00 00", error);
	ASSERT_FALSE(error);
	ValueMap m = ValueMap::FromValue(v);
	EXPECT_EQ(m.GetCount(), 2);
	EXPECT_EQ(m.Find("a"), 0);
	EXPECT_EQ(m.Find("b"), -1); // unlinked: present, not found
	EXPECT_EQ(m.GetKey(1), Value("b"));
	// Version 1 stores the unlinked keys and reads them back unlinked.
	EXPECT_EQ(Store(v), "0D 03 04 01 61 04 01 62 02 02 01 00 00 00 03 02 01 00 00 00 02 02 00 00 00");
	Value again = Load(Store(v).c_str(), error);
	EXPECT_FALSE(error);
	EXPECT_EQ(ValueMap::FromValue(again).Find("b"), -1);
}

TEST(ValueSerialize, NestingIsBounded) {
	auto nested = [](int depth) {
		String b;
		for(int i = 0; i < depth; i++)
			b.Cat("\x0A\x02", 2);
		b.Cat("\x0A\x01", 2);
		return b;
	};
	bool error;
	Value v = Load(nested(200), error);
	EXPECT_FALSE(error);
	int depth = 0;
	for(Value x = v; x.GetCount() == 1; x = x.GetItem(0))
		depth++;
	EXPECT_EQ(depth, 200);
	v = Load(nested(100000), error);
	EXPECT_TRUE(error);
	EXPECT_TRUE(v.IsVoid());
	// The depth is counted again after a failed load.
	v = Load(nested(200), error);
	EXPECT_FALSE(error);
}

TEST(ValueSerialize, SerializedBinaryText) {
	String text = StoreValueAsString(Value(5));
	// "data", the form, "end\0" and the 32-bit count of the bytes from "data" on.
	EXPECT_EQ(text, "646174610205000000656e64000d000000");
	Value v;
	EXPECT_TRUE(LoadValueFromString(v, "64 61 74 61 02 05 00 00 00 65 6E 64 00 0D 00 00 00\n"));
	EXPECT_EQ(v, Value(5));
	ValueMap m;
	m.Add("k", WString(L"v"));
	m.Add(2, Date(2024, 1, 2));
	Value mv = m;
	EXPECT_TRUE(LoadValueFromString(v, StoreValueAsString(mv)));
	EXPECT_EQ(v, mv);
	// A failed load keeps what the Value held.
	v = "kept";
	EXPECT_FALSE(LoadValueFromString(v, "6461746102050000"));
	EXPECT_FALSE(LoadValueFromString(v, "646174616565656e64000d000000"));
	EXPECT_FALSE(LoadValueFromString(v, ""));
	EXPECT_EQ(v, Value("kept"));
}

} // namespace
