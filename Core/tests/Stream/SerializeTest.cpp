// Tests of binary serialisation: the byte formats, damaged input and the envelope.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <windows.h>

using namespace Qel;
using QelTest::Bytes;
using QelTest::Hex;

namespace {

// Runs one storing function on a fresh StringStream, which starts in storing mode, and returns the
// bytes it produced.
String Stored(void (*store)(Stream&)) {
	StringStream s;
	store(s);
	EXPECT_FALSE(s.IsError());
	return s.GetResult();
}

String Repeat(int c, int n) {
	StringBuffer b;
	b.CatFill(c, n);
	return String(b);
}

// A small object with one field of each kind of primitive.
struct Record {
	int     number = 0;
	dword   count = 0;
	String  text;
	WString wide;
	bool    a = false, b = false, c = false;
	int     x = 0, y = 0;
	String  packed;

	// The same code stores and loads, depending on the mode of the stream, so the order of these
	// calls is the byte format. A new field has to be added here and in operator==, or the round
	// trips will not notice its loss.
	void Serialize(Stream& s) {
		s.SerializeRaw32(&number, 1);
		s.SerializeCountU(count);
		s.SerializeString(text);
		s.SerializeWString(wide);
		s.PackFlags3(a, b, c);
		s.SerializeCompact16(x, y);
		s.SerializeRunLengthString(packed);
	}
	bool operator==(const Record& r) const {
		return number == r.number && count == r.count && text == r.text && wide == r.wide &&
		       a == r.a && b == r.b && c == r.c && x == r.x && y == r.y && packed == r.packed;
	}
};

// The values reach the longer forms: 130 characters need the five-byte string length, 100000 does
// not fit 16 bits, and 600 zeros exceed the longest run of 250. The two CB bytes at the end are
// the run-length escape itself.
Record Sample() {
	Record r;
	r.number = -5;
	r.count = 300;
	r.text = Repeat('t', 130);
	r.wide = WString(L"wide \x20AC text");
	r.a = r.c = true;
	r.x = 100000;
	r.y = -7;
	r.packed = Repeat(0, 600) + "tail" + Repeat(0xCB, 2);
	return r;
}

// The function keeps a reference to the record, so the record must outlive it.
Function<void (Stream&)> SerializeOf(Record& r) {
	return [&r](Stream& s) { r.Serialize(s); };
}

} // namespace

TEST(Serialize, ByteFormats) {
	// A packed count is one byte up to 254; FF announces four bytes, low byte first. A signed
	// count is stored plus one, so -1 gives 00 and 254 already needs the long form. Flags fill a
	// byte from the top bit: true, false, true is 101 and five zero bits, A0. A run is CB, the
	// byte and its length, at most 250, so 300 zeros become FA (250) and 32 (50); pairs stay as
	// they are.
	struct { const char *what; void (*store)(Stream&); const char *bytes; } cases[] = {
		{ "packed 0",   [](Stream& s) { dword v = 0; s.SerializePackedCount(v); },   "00" },
		{ "packed 254", [](Stream& s) { dword v = 254; s.SerializePackedCount(v); }, "FE" },
		{ "packed 255", [](Stream& s) { dword v = 255; s.SerializePackedCount(v); }, "FF FF 00 00 00" },
		{ "packed max", [](Stream& s) { dword v = 0xFFFFFFFF; s.SerializePackedCount(v); }, "FF FF FF FF FF" },
		{ "count -1",   [](Stream& s) { int v = -1; s.SerializeCount(v); },  "00" },
		{ "count 0",    [](Stream& s) { int v = 0; s.SerializeCount(v); },   "01" },
		{ "count 253",  [](Stream& s) { int v = 253; s.SerializeCount(v); }, "FE" },
		{ "count 254",  [](Stream& s) { int v = 254; s.SerializeCount(v); }, "FF FF 00 00 00" },
		{ "flags 3",    [](Stream& s) { bool a = true, b = false, c = true; s.PackFlags3(a, b, c); }, "A0" },
		{ "flags 8",    [](Stream& s) { bool t = true, f = false; s.PackFlags8(f, t, f, f, f, f, f, t); }, "41" },
		{ "string 0",   [](Stream& s) { String v; s.SerializeString(v); }, "00" },
		{ "string abc", [](Stream& s) { String v = "abc"; s.SerializeString(v); }, "03 61 62 63" },
		{ "null marker", [](Stream& s) { String v = MemReadStream("", 0).GetLine(); s.SerializeString(v); }, "00" },
		{ "wstring",    [](Stream& s) { WString v(L"a\x20AC"); s.SerializeWString(v); }, "02 61 00 AC 20" },
		{ "run 41x4 42", [](Stream& s) { byte d[] = { 0x41, 0x41, 0x41, 0x41, 0x42 }; s.SerializeRunLength(d, 5); }, "CB 41 04 42" },
		{ "run CB",     [](Stream& s) { byte d[] = { 0xCB }; s.SerializeRunLength(d, 1); }, "CB CB 01" },
		{ "run CB CB",  [](Stream& s) { byte d[] = { 0xCB, 0xCB }; s.SerializeRunLength(d, 2); }, "CB CB 02" },
		{ "run pairs",  [](Stream& s) { byte d[] = { 1, 1, 2, 3, 3 }; s.SerializeRunLength(d, 5); }, "01 01 02 03 03" },
		{ "run 300 zeros", [](Stream& s) { byte d[300] = {}; s.SerializeRunLength(d, 300); }, "CB 00 FA CB 00 32" },
		{ "run string", [](Stream& s) { String v = "aaaab"; s.SerializeRunLengthString(v); }, "05 CB 61 04 62" },
		{ "magic",      [](Stream& s) { s.SerializeMagic(0x61746164); }, "64 61 74 61" },
		{ "compact 32767",  [](Stream& s) { int v = 32767; s.SerializeCompact16(v); },  "FF 7F" },
		{ "compact -32767", [](Stream& s) { int v = -32767; s.SerializeCompact16(v); }, "01 80" },
		{ "compact -32768", [](Stream& s) { int v = -32768; s.SerializeCompact16(v); }, "00 80 00 80 FF FF" },
		{ "compact 100000", [](Stream& s) { int v = 100000; s.SerializeCompact16(v); }, "00 80 A0 86 01 00" },
		{ "tagged",     [](Stream& s) { SerializeTaggedVersion(s, 2, 0, 5, "Tg"); }, "02 54 67 03" },
		{ "tagged null", [](Stream& s) { SerializeTaggedVersion(s, -1, -1, 5, nullptr); }, "00 00" },
		{ "raw16",      [](Stream& s) { word v[] = { 0x0102, 0x0304 }; s.SerializeRaw16(v, 2); }, "02 01 04 03" },
	};
	for(auto& c : cases)
		EXPECT_EQ(Hex(Stored(c.store)), c.bytes) << c.what;
}

TEST(Serialize, StringLengthsAt126And127) {
	// The one-byte length of a string ends at 126, not at 254 as for a packed count. From 127 on
	// it is FF and four bytes, so 127 characters take 132 bytes.
	for(int n : { 126, 127, 254, 255, 70000 }) {
		String v = Repeat('x', n);
		StringStream s;
		s.SerializeString(v);
		String r = s.GetResult();
		std::string head = n < 127 ? Hex(r.Begin(), 1) : Hex(r.Begin(), 5);
		dword w = n;
		std::string expect = n < 127 ? Hex(&n, 1) : "FF " + Hex(&w, 4);
		EXPECT_EQ(head, expect) << n;
		EXPECT_EQ(r.GetLength(), (n < 127 ? 1 : 5) + n);
		// The stream that was written is rewound and switched to loading, so the string is read
		// back from the same buffer.
		s.Seek(0);
		s.SetLoading();
		String back;
		s.SerializeString(back);
		EXPECT_EQ(back, v) << n;
	}
}

TEST(Serialize, StringReaderAcceptsThePaddedForms) {
	// The writer does not produce these forms, but the reader takes them. A set top bit in the
	// length, 83 or the 80 of the long form, means that one more byte, here 00, stands before the
	// text; the rest of the length is 3 and 5. A plain 7F is a length of 127.
	struct { const char *bytes; const char *text; } cases[] = {
		{ "83 00 61 62 63",                     "abc" },
		{ "FF 05 00 00 80 00 31 32 33 34 35",   "12345" },
		{ "7F" /* then 127 bytes */,            nullptr },
		{ "80 00",                              "" },
	};
	for(auto& c : cases) {
		String data = Bytes(c.bytes);
		String expect = c.text ? String(c.text) : Repeat('z', 127);
		if(!c.text)
			data.Cat(expect);
		StringStream s(data);
		// The old content must be replaced, by the empty text of the last case too.
		String v = "old";
		s.SerializeString(v);
		EXPECT_FALSE(s.IsError()) << c.bytes;
		EXPECT_EQ(v, expect) << c.bytes;
		// Reaching the end shows that the extra byte was consumed; otherwise it would have become
		// the first character.
		EXPECT_TRUE(s.IsEof()) << c.bytes;
	}
}

TEST(Serialize, EveryPrimitiveRoundTrips) {
	Record r = Sample();
	StringStream s;
	r.Serialize(s);
	EXPECT_FALSE(s.IsError());
	String data = s.GetResult();
	Record back;
	StringStream in(data);
	// In throwing mode a damaged read ends the test at once instead of leaving fields at their
	// defaults.
	in.LoadThrowing();
	back.Serialize(in);
	EXPECT_TRUE(back == r);
	EXPECT_TRUE(in.IsEof());
	EXPECT_FALSE(in.IsError());

	// The stored null marker reads back as an ordinary empty String.
	String null = MemReadStream("", 0).GetLine();
	// GetLine at the end of its source gives the null marker. With an ordinary empty String here,
	// the checks below would prove nothing.
	ASSERT_TRUE(null.IsNullMarker());
	StringStream t;
	t.SerializeString(null);
	StringStream u(t.GetResult());
	String e = "x";
	u.SerializeString(e);
	EXPECT_TRUE(e.IsEmpty());
	EXPECT_FALSE(e.IsNullMarker());
}

TEST(Serialize, CompactAndCountsRoundTripAtTheirEdges) {
	// Values from -32767 to 32767 take two bytes. -32768 is the escape, stored as 00 80, so it is
	// itself written in the long form with four more bytes, like 32768 and 100000.
	for(int v : { 0, 1, -1, 32767, -32767, -32768, 32768, INT_MAX, INT_MIN, 100000 }) {
		StringStream s;
		int a = v;
		s.SerializeCompact16(a);
		StringStream in(s.GetResult());
		int b = 0;
		in.SerializeCompact16(b);
		EXPECT_EQ(b, v);
	}
	// 253 is the last value with a one-byte form and 254 the first with five. INT_MAX is stored as
	// 80000000 hex, which fits only because the stored count is unsigned.
	for(int v : { -1, 0, 253, 254, 255, INT_MAX }) {
		StringStream s;
		int a = v;
		s.SerializeCount(a);
		StringStream in(s.GetResult());
		// 7 is not among the tested values, so a load that leaves its variable alone is noticed.
		int b = 7;
		in.SerializeCount(b);
		EXPECT_EQ(b, v);
	}
}

TEST(Serialize, RunLengthRoundTripsTrickyData) {
	// The lengths lie around the longest run: 250 fits one run, 251 and 252 need a second one. The
	// escape byte CB needs its three-byte form even when it occurs once, and 251 of them combine
	// both rules.
	String cases[] = {
		"", "a", Repeat(0xCB, 1), Repeat(0xCB, 2), Repeat(0xCB, 3), Repeat(0xCB, 251),
		Repeat('a', 249) + Repeat('a', 2), Repeat('a', 250), Repeat('a', 251), Repeat('a', 252),
		"ab" + Repeat(0xCB, 5) + "cc" + Repeat('d', 1000),
	};
	for(auto& v : cases) {
		StringStream s;
		String a = v;
		s.SerializeRunLengthString(a);
		StringStream in(s.GetResult());
		String b;
		in.SerializeRunLengthString(b);
		EXPECT_FALSE(in.IsError()) << v.GetLength();
		EXPECT_EQ(b, v) << v.GetLength();

		StringStream ws;
		// Some cases are not valid UTF-8. That does not matter, as only the wide string before and
		// after the trip is compared.
		WString w = Utf8ToWString(v);
		ws.SerializeRunLengthWString(w);
		StringStream win(ws.GetResult());
		WString wb;
		win.SerializeRunLengthWString(wb);
		EXPECT_TRUE(wb == w);
	}
}

// Every prefix of a stored record is a load error: an exception in throwing mode, the
// code -2 otherwise, and never a crash or an endless read.
TEST(Serialize, TruncatedInputIsALoadError) {
	Record r = Sample();
	StringStream s;
	r.Serialize(s);
	String data = s.GetResult();
	// The loop stops one byte short of the full length, since the whole record loads without an
	// error.
	for(int n = 0; n < data.GetLength(); n++) {
		String part(data.Begin(), n);
		StringStream t(part);
		t.LoadThrowing();
		Record back;
		EXPECT_THROW(back.Serialize(t), LoadingError) << n;
		StringStream q(part);
		// The record still holds whatever the throwing load had read; only the error code of this
		// second stream counts.
		back.Serialize(q);
		EXPECT_EQ(q.GetError(), -2) << n;
	}
}

TEST(Serialize, DamagedLengthsFailWithoutAllocatingThem) {
	// Each case announces more than its bytes deliver, or contradicts itself. "FF E0 93 04 00" is
	// a length of 300000 followed by a single character; "03 CB 41 04" promises 3 bytes but holds
	// a run of 4; "A0 86 01 00" announces 100000 words with one present. The raw overshoot would
	// write 5 bytes into an array of 4, so the run must be checked against the space left before
	// it is filled.
	struct { const char *what; const char *bytes; void (*load)(Stream&); } cases[] = {
		{ "string 2 GB",   "FF FE FF FF 7F 61 62",       [](Stream& s) { String v; s.SerializeString(v); } },
		{ "string padded", "FF FE FF FF FF 00 61",       [](Stream& s) { String v; s.SerializeString(v); } },
		{ "wstring 1 G",   "FF 00 00 00 40 61 00",       [](Stream& s) { WString v; s.SerializeWString(v); } },
		{ "wstring 2 G",   "FF FF FF FF 7F 61 00",       [](Stream& s) { WString v; s.SerializeWString(v); } },
		{ "wstring 300000", "FF E0 93 04 00 61 00",      [](Stream& s) { WString v; s.SerializeWString(v); } },
		{ "wstring short", "05 61 00 62 00",             [](Stream& s) { WString v; s.SerializeWString(v); } },
		{ "rle string 2 G", "FF FF FF FF 7F CB 00 FF",   [](Stream& s) { String v; s.SerializeRunLengthString(v); } },
		{ "rle overshoot", "03 CB 41 04",                [](Stream& s) { String v; s.SerializeRunLengthString(v); } },
		{ "rle cut escape", "04 41 CB 41",               [](Stream& s) { String v; s.SerializeRunLengthString(v); } },
		{ "rle raw overshoot", "CB 41 05",               [](Stream& s) { byte d[4]; s.SerializeRunLength(d, 4); } },
		{ "rle 4 GB",      "FF FF FF FF FF 41",          [](Stream& s) { String v; s.SerializeRunLengthString(v); } },
		{ "packed cut",    "FF 01 02",                   [](Stream& s) { dword v; s.SerializePackedCount(v); } },
		{ "flags empty",   "",                           [](Stream& s) { bool a, b; s.PackFlags2(a, b); } },
		{ "magic",         "64 61 74 62",                [](Stream& s) { s.SerializeMagic(0x61746164); } },
		{ "magic short",   "64 61 74",                   [](Stream& s) { s.SerializeMagic(0x61746164); } },
		{ "compact cut",   "00 80 01",                   [](Stream& s) { int v; s.SerializeCompact16(v); } },
		{ "bits huge",     "FF FF FF 3F 01 00 00 00",    [](Stream& s) { BitVector v; v.Serialize(s); } },
		{ "bits negative", "FF FF FF FF",                [](Stream& s) { BitVector v; v.Serialize(s); } },
		{ "bits short",    "A0 86 01 00 01 00 00 00",    [](Stream& s) { BitVector v; v.Serialize(s); } },
	};
	// The same damage is read twice, first for the code -2 and then in throwing mode for the
	// exception.
	for(auto& c : cases) {
		StringStream s(Bytes(c.bytes));
		c.load(s);
		EXPECT_EQ(s.GetError(), -2) << c.what;
		StringStream t(Bytes(c.bytes));
		t.LoadThrowing();
		EXPECT_THROW(c.load(t), LoadingError) << c.what;
	}
}

TEST(Serialize, AfterAnErrorTheRoutinesLeaveTheirVariables) {
	// FF announces four more bytes, and none follow.
	StringStream s(Bytes("FF"));
	dword v = 5;
	s.SerializePackedCount(v);
	EXPECT_TRUE(s.IsError());
	StringStream t(Bytes("03 61 62 63 02"));
	// The bytes are valid and would load as "abc", so it is the earlier error alone that keeps the
	// string from changing.
	t.SetError(7);
	String str = "keep";
	t.SerializeString(str);
	EXPECT_EQ(str, "keep");
	int count = 9;
	t.SerializeCount(count);
	EXPECT_EQ(count, -1); // a count that failed to load reads -1
	bool a = true, b = true;
	t.PackFlags2(a, b);
	EXPECT_TRUE(a && b);
	// The first error code stays; the failed loads after it do not replace it with -2.
	EXPECT_EQ(t.GetError(), 7);
}

TEST(Serialize, TaggedVersion) {
	// A stream already at its end gives INT_MIN without an error, so a caller can tell a stream
	// with nothing left from one whose tag or version does not match.
	StringStream empty(String(""));
	EXPECT_EQ(SerializeTaggedVersion(empty, 1, 0, 9, "tag"), INT_MIN);
	EXPECT_FALSE(empty.IsError());

	// The version is stored plus one: 03 means 2, 0A means 9, the upper limit, and 0B means 10,
	// just above it. The results 2 and 9 also show that the version argument, 1, plays no part in
	// loading. In the last case FF announces four bytes of which only one is present.
	struct { const char *bytes; int result; } cases[] = {
		{ "03 74 61 67 03",  2 },
		{ "03 74 61 67 0A",  9 },
		{ "03 74 61 67 0B",  INT_MIN }, // version above the range
		{ "03 74 61 67 00",  INT_MIN }, // -1 is below it
		{ "03 74 61 78 03",  INT_MIN }, // another tag
		{ "02 74 61 03",     INT_MIN }, // another length
		{ "03 74 61",        INT_MIN }, // cut in the tag
		{ "03 74 61 67",     INT_MIN }, // cut before the version
		{ "03 74 61 67 FF 03", INT_MIN },
	};
	for(auto& c : cases) {
		StringStream s(Bytes(c.bytes));
		s.LoadThrowing(); // never throws: a failed check is a soft error with code 0
		EXPECT_EQ(SerializeTaggedVersion(s, 1, 0, 9, "tag"), c.result) << c.bytes;
		EXPECT_EQ(s.IsError(), c.result == INT_MIN) << c.bytes;
		if(s.IsError()) {
			EXPECT_EQ(s.GetError(), 0) << c.bytes;
		}
	}
}

TEST(Serialize, EnvelopeBytes) {
	// An envelope is the four bytes of "data", an optional version of four bytes, the payload,
	// "end" with a zero byte, and the count of all bytes before the count itself: 4 + 4 + 4 = 12
	// (0C) with a version, 8 without.
	struct { int version; const char *bytes; } cases[] = {
		{ 3,                 "64 61 74 61 03 00 00 00 65 6E 64 00 0C 00 00 00" },
		{ NO_STREAM_VERSION, "64 61 74 61 65 6E 64 00 08 00 00 00" },
	};
	for(auto& c : cases) {
		StringStream s;
		s.Put("pre", 3); // the byte count is measured from the envelope's own start
		// An empty function stands for an empty payload and still stores successfully.
		EXPECT_TRUE(StoreWithEnvelope(Function<void (Stream&)>(), s, c.version));
		EXPECT_EQ(Hex(s.GetResult().Mid(3)), c.bytes);
	}
	StringStream s;
	String payload = "abc";
	StoreWithEnvelope([&](Stream& s) { s.SerializeString(payload); }, s, 1);
	// The payload adds one length byte and three characters, so the count becomes 4 + 4 + 4 + 4 =
	// 16, hex 10.
	EXPECT_EQ(Hex(s.GetResult()), "64 61 74 61 01 00 00 00 03 61 62 63 65 6E 64 00 10 00 00 00");
}

TEST(Serialize, EnvelopeRoundTripLeavesTheStreamLoadingAndThrowing) {
	Record r = Sample();
	StringStream s;
	ASSERT_TRUE(StoreWithEnvelope(SerializeOf(r), s, 4));
	EXPECT_TRUE(s.IsStoring());
	StringStream in(s.GetResult());
	Record back;
	EXPECT_TRUE(LoadWithEnvelope(SerializeOf(back), in, 4));
	EXPECT_TRUE(back == r);
	// The stream is not put back into its former mode: whoever reads on from it must expect
	// exceptions.
	EXPECT_TRUE(in.IsLoading());
	EXPECT_TRUE(in.GetStyle() & STREAM_THROW);
}

TEST(Serialize, FailedEnvelopeLoadsRestoreTheObject) {
	Record r = Sample();
	StringStream s;
	StoreWithEnvelope(SerializeOf(r), s, 3);
	String good = s.GetResult();
	String longer; // a payload longer than the loader reads
	{
		// The extra string follows a complete record, so the loader has filled every field before
		// it meets a wrong end mark.
		StringStream t;
		String extra = "x";
		StoreWithEnvelope([&](Stream& s) { r.Serialize(s); s.SerializeString(extra); }, t, 3);
		longer = t.GetResult();
	}
	String damaged = good;
	// This is the high byte of the count at the very end, so the mismatch shows only after the
	// whole payload has been read.
	damaged.SetAt(good.GetLength() - 1, 0x7F); // the byte count
	// Without a version the loader takes the stored version bytes for the start of the payload.
	struct { const char *what; String data; int version; } cases[] = {
		{ "other version", good, 4 },
		{ "no version",    good, NO_STREAM_VERSION },
		{ "longer payload", longer, 3 },
		{ "byte count",    damaged, 3 },
		{ "empty",         String(), 3 },
	};
	for(auto& c : cases) {
		Record obj;
		obj.number = 42;
		obj.text = "before";
		// The copy is taken before the load, because a failing load may already have overwritten
		// fields when it finds the fault; the object must equal this copy afterwards.
		Record before = obj;
		StringStream in(c.data);
		EXPECT_FALSE(LoadWithEnvelope(SerializeOf(obj), in, c.version)) << c.what;
		EXPECT_TRUE(obj == before) << c.what;
	}
	// Cuts inside the end mark and the byte count are covered as well, where the record itself has
	// arrived in full.
	for(int n = 0; n < good.GetLength(); n++) {
		Record obj;
		obj.text = "before";
		Record before = obj;
		StringStream in(good.Mid(0, n));
		EXPECT_FALSE(LoadWithEnvelope(SerializeOf(obj), in, 3)) << n;
		EXPECT_TRUE(obj == before) << n;
	}
}

TEST(Serialize, EnvelopesInStrings) {
	Record r = Sample();
	StringStream s;
	StoreWithEnvelope(SerializeOf(r), s, 2);
	String stored = StoreToString(SerializeOf(r), 2);
	// Both ways give identical bytes, so a string stored here could also be loaded through a
	// stream.
	EXPECT_EQ(stored, s.GetResult());
	Record back;
	EXPECT_TRUE(LoadFromString(SerializeOf(back), stored, 2));
	EXPECT_TRUE(back == r);
	Record obj;
	obj.text = "before";
	Record before = obj;
	// The mode without a version must be chosen on both sides; it does not mean "accept whichever
	// version was stored".
	EXPECT_FALSE(LoadFromString(SerializeOf(obj), stored, NO_STREAM_VERSION));
	EXPECT_FALSE(LoadFromString(SerializeOf(obj), stored.Mid(0, stored.GetLength() - 1), 2));
	EXPECT_TRUE(obj == before);
}

TEST(Serialize, AnEnvelopeWhosePayloadSetsAnErrorDoesNotLoad) {
	// A tagged version that does not match sets a soft error without throwing; the load
	// still failed, so the object comes back as it was.
	StringStream s;
	// Version 7 is within the limits 0 to 9 used for storing but above the 5 that the loader
	// accepts.
	StoreWithEnvelope([](Stream& s) { SerializeTaggedVersion(s, 7, 0, 9, "t"); }, s, 1);
	int v = 1;
	auto load = [&](Stream& s) {
		int r = SerializeTaggedVersion(s, v, 0, 5, "t");
		// INT_MIN signals a failed check and must not end up in the variable.
		if(r != INT_MIN)
			v = r;
	};
	StringStream in(s.GetResult());
	// The envelope bytes are intact, so it is only the error left by the payload that makes the
	// load fail.
	EXPECT_FALSE(LoadWithEnvelope(load, in, 1));
	EXPECT_EQ(v, 1);
}

TEST(Serialize, AFailedValueConversionInThePayloadRestoresTheObject) {
	Record r = Sample();
	StringStream s;
	StoreWithEnvelope(SerializeOf(r), s, 1);
	Record obj;
	obj.text = "before";
	// The flag lets the exception occur once. The load function is used both to read the data and
	// to put the old state back, and a second throw would break the restore.
	bool loading = false;
	auto load = [&](Stream& s) {
		obj.Serialize(s);
		if(s.IsLoading() && !loading) {
			loading = true; // only the load from the data fails, not the restore
			throw ValueTypeError("Invalid value conversion: String -> i", Value("x"), INT_V);
		}
	};
	StringStream in(s.GetResult());
	// The conversion error does not leave LoadWithEnvelope; it is reported as false like damaged
	// data.
	EXPECT_FALSE(LoadWithEnvelope(load, in, 1));
	EXPECT_EQ(obj.text, "before");
}

TEST(Serialize, FilesWithEnvelope) {
	QelTest::TempFolder dir;
	String path = dir("record.bin");
	Record r = Sample();
	ASSERT_TRUE(StoreToFile(SerializeOf(r), path, 2));
	Record back;
	EXPECT_TRUE(LoadFromFile(SerializeOf(back), path, 2));
	EXPECT_TRUE(back == r);

	Record untouched;
	untouched.number = 11;
	EXPECT_FALSE(LoadFromFile(SerializeOf(untouched), dir("missing.bin"), 2));
	EXPECT_EQ(untouched.number, 11);
	// The file is intact but has version 2, so a load that asks for 3 fails and the record keeps
	// its value.
	EXPECT_FALSE(LoadFromFile(SerializeOf(untouched), path, 3));
	EXPECT_EQ(untouched.number, 11);
	// Missing folders are not created; the store reports false.
	EXPECT_FALSE(StoreToFile(SerializeOf(r), dir("no\\such\\folder.bin"), 2));
}

TEST(Serialize, AFailedStoreKeepsThePreviousFile) {
	QelTest::TempFolder dir;
	String path = dir("record.bin");
	Record r = Sample();
	ASSERT_TRUE(StoreToFile(SerializeOf(r), path, 2));
	String before = LoadFile(path);

	// Both functions fail only after the whole record has been written, so a store that wrote
	// straight into the target would already have replaced its content.
	Function<void (Stream&)> failing = [&r](Stream& s) { r.Serialize(s); s.SetError(-1); };
	EXPECT_FALSE(StoreToFile(failing, path, 2));
	Function<void (Stream&)> throwing = [&r](Stream& s) { r.Serialize(s); throw Exc("stop"); };
	// Unlike a failed load, an exception from the storing function reaches the caller, and the
	// previous file must survive that path too.
	EXPECT_THROW(StoreToFile(throwing, path, 2), Exc);

	EXPECT_TRUE(LoadFile(path) == before);
	// Names ends each entry with a space, so this says that the target is the only file in the
	// folder.
	EXPECT_EQ(dir.Names(), "record.bin ") << "no file of a failed store is left";
	Record back;
	EXPECT_TRUE(LoadFromFile(SerializeOf(back), path, 2));
	EXPECT_TRUE(back == r);
}

TEST(Serialize, TwoStoresOfOneFileDoNotShareTheirTemporaryFile) {
	// A second store of the same file while the first one writes (here from within it):
	// each writes its own file beside the target, and the last to finish wins.
	QelTest::TempFolder dir;
	String path = dir("record.bin");
	// The records differ only in their number, -5 against 99, which tells below whose store won.
	Record first = Sample(), second = Sample();
	second.number = 99;
	bool inner = false;
	Function<void (Stream&)> outer = [&](Stream& s) {
		first.Serialize(s);
		// The inner store runs to its end while the outer one is still writing. The outer one then
		// finishes last and replaces the result, so the file holds the first record.
		inner = StoreToFile(SerializeOf(second), path, 2);
	};
	EXPECT_TRUE(StoreToFile(outer, path, 2));
	EXPECT_TRUE(inner);
	Record back;
	EXPECT_TRUE(LoadFromFile(SerializeOf(back), path, 2));
	EXPECT_TRUE(back == first);
	EXPECT_EQ(dir.Names(), "record.bin ");
}

TEST(Serialize, WithoutAFileNameTheConfigurationFileIsUsed) {
	String path = DefaultConfigFilePath();
	EXPECT_TRUE(path.EndsWith("CoreTest.cfg")) << path.Begin();
	Record r = Sample();
	// Neither call passes a path or a version, so the defaults of storing and loading have to
	// agree.
	ASSERT_TRUE(StoreToFile(SerializeOf(r)));
	Record back;
	EXPECT_TRUE(LoadFromFile(SerializeOf(back)));
	EXPECT_TRUE(back == r);
	// This file lies outside any TempFolder, so the test has to delete it itself, or it would
	// still be there for the next run.
	EXPECT_TRUE(DeleteFileW(ToWide(path).Begin()));
}

TEST(Serialize, BitVectorStoresItsWordsUpToTheLastNonZero) {
	// The format is a count of 32-bit words, then the words, low byte first. Bit 33 is bit 1 of
	// the second word, so that word is 02 and bit 0 makes the first one 01.
	struct { std::vector<int> bits; int words; const char *bytes; } cases[] = {
		{ {},        0, "00 00 00 00" },
		{ { 1 },     1, "01 00 00 00 02 00 00 00" },
		{ { 33, 0 }, 2, "02 00 00 00 01 00 00 00 02 00 00 00" },
	};
	for(auto& c : cases) {
		BitVector v;
		for(int i : c.bits)
			v.Set(i, true);
		StringStream s;
		v.Serialize(s);
		EXPECT_EQ(Hex(s.GetResult()), c.bytes);
		StringStream in(s.GetResult());
		BitVector back;
		// Bit 200 lies beyond the words of every case, so the load must clear it; the loop to 256
		// below checks that no old bit survives.
		back.Set(200, true);
		back.Serialize(in);
		EXPECT_FALSE(in.IsError());
		for(int i = 0; i < 256; i++)
			EXPECT_EQ(back.Get(i), v.Get(i)) << i;
	}
	// A vector that had a bit set and cleared is not stored like an empty one: trailing zero words
	// are dropped, but the first word stays.
	BitVector zero;
	zero.Set(100, true);
	zero.Set(100, false);
	StringStream s;
	zero.Serialize(s);
	EXPECT_EQ(Hex(s.GetResult()), "01 00 00 00 00 00 00 00"); // all words zero: n = 1
}
