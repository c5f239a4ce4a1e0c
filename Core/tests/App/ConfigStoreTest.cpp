// The name table and the global configuration store. The store is the process's own: the
// first test sees it empty, the others add entries with names of their own.
#include "Fixtures.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

String Record() {
	StringStream out;
	SerializeGlobalConfigs(out);
	return out.GetResult();
}

bool LoadRecord(const String& data) {
	StringStream in(data);
	in.SetLoading();
	SerializeGlobalConfigs(in);
	return !in.IsError();
}

} // namespace

TEST(ConfigStore, EmptyStoreRecord) {
	EXPECT_EQ(Hex(Record()), "01 01 7B 4D 67 7D");
}

TEST(ConfigStore, InternName) {
	int a = InternName("qeltest name a");
	int b = InternName("qeltest name b");
	EXPECT_EQ(b, a + 1);
	EXPECT_EQ(InternName("qeltest name a"), a);
	EXPECT_EQ(InternName(nullptr), InternName(""));
	EXPECT_EQ(InternName("qeltest name c"), b + 1 + (InternName("") == b + 1));
}

TEST(ConfigStore, RecordRoundTrip) {
	static String written, seen;
	static int flushes;
	RegisterGlobalConfig("qeltest-a");
	SetGlobalConfigData("qeltest-a", "xyz");
	RegisterGlobalSerialize("qeltest-b", [](Stream& s) {
		if(s.IsStoring()) {
			s.Put("\x01\x02 bytes of b");
			written = "\x01\x02 bytes of b";
		}
		else
			seen = LoadStream(s);
	});
	RegisterGlobalConfig("qeltest-c", [] { SetGlobalConfigData("qeltest-c", Sprintf("flush %d", ++flushes)); });
	String record = Record();
	EXPECT_EQ(flushes, 1);
	EXPECT_TRUE(record.EndsWith("{Mg}"));
	EXPECT_NE(record.Find(String("\x09qeltest-a\x03xyz")), -1);
	EXPECT_NE(record.Find("\x09qeltest-b\x0d\x01\x02 bytes of b"), -1);
	EXPECT_NE(record.Find("\x09qeltest-c\x07" "flush 1"), -1);
	SetGlobalConfigData("qeltest-a", "changed");
	EXPECT_TRUE(LoadRecord(record));
	EXPECT_EQ(GetGlobalConfigData("qeltest-a"), "xyz");
	EXPECT_EQ(seen, written);
	EXPECT_EQ(flushes, 2); // before loading too
	EXPECT_EQ(GetGlobalConfigData("qeltest-c"), "flush 1"); // the record's, loaded after the flush

	// names this program does not know are skipped with their data
	String foreign = record;
	int at = foreign.Find("qeltest-a");
	foreign = foreign.Mid(0, at) + "qeltest-z" + foreign.Mid(at + 9);
	SetGlobalConfigData("qeltest-a", "kept");
	EXPECT_TRUE(LoadRecord(foreign));
	EXPECT_EQ(GetGlobalConfigData("qeltest-a"), "kept");
	EXPECT_EQ(GetGlobalConfigData("qeltest-z"), ""); // asking adds it, empty

	EXPECT_FALSE(LoadRecord(record.Mid(0, record.GetLength() - 1))); // no end tag
	String wrongTag = record;
	wrongTag = wrongTag.Mid(0, wrongTag.GetLength() - 1) + "!";
	EXPECT_FALSE(LoadRecord(wrongTag));
}

TEST(ConfigStore, ObjectsThroughTheStore) {
	struct Settings {
		int    a = 1;
		String b = "one";
		void   Serialize(Stream& s) {
			s.SerializeRaw32(&a, 1);
			s.SerializeString(b);
		}
	} x;
	auto fn = [&](Stream& s) { x.Serialize(s); };
	EXPECT_TRUE(LoadFromGlobal(fn, "qeltest-never-stored"));
	EXPECT_EQ(x.a, 1);
	x.a = 42;
	x.b = "forty-two";
	StoreToGlobal(fn, "qeltest-settings");
	x.a = 0;
	x.b = "";
	EXPECT_TRUE(LoadFromGlobal(fn, "qeltest-settings"));
	EXPECT_EQ(x.a, 42);
	EXPECT_EQ(x.b, "forty-two");
	String data = GetGlobalConfigData("qeltest-settings");
	SetGlobalConfigData("qeltest-settings", data.Mid(0, data.GetLength() - 3));
	x.a = 7;
	EXPECT_FALSE(LoadFromGlobal(fn, "qeltest-settings"));
	EXPECT_EQ(x.a, 7); // restored
}

TEST(ConfigStore, ConfigFileRoundTripAndDamage) {
	TempFolder tmp;
	String path = tmp("app.cfg");
	RegisterGlobalConfig("qeltest-file");
	SetGlobalConfigData("qeltest-file", String("stored in the file"));
	ASSERT_TRUE(StoreToFile(SerializeGlobalConfigs, path));
	String file = LoadFile(path);
	SetGlobalConfigData("qeltest-file", "other");
	EXPECT_TRUE(LoadFromFile(SerializeGlobalConfigs, path));
	EXPECT_EQ(GetGlobalConfigData("qeltest-file"), "stored in the file");

	// A cut or damaged file loads as nothing: the store stays as it was, and no length read
	// from the file makes the program allocate more than the file could hold.
	MemoryLimitKb(MemoryUsedKb() + 65536);
	int tried = 0;
	for(int cut = 0; cut < file.GetLength(); cut += 7) {
		SaveFile(path, file.Mid(0, cut));
		SetGlobalConfigData("qeltest-file", "before");
		EXPECT_FALSE(LoadFromFile(SerializeGlobalConfigs, path)) << cut;
		EXPECT_EQ(GetGlobalConfigData("qeltest-file"), "before") << cut;
		tried++;
	}
	for(int at = 0; at < file.GetLength(); at++) {
		String damaged = file;
		damaged = damaged.Mid(0, at) + "\xff\xff\xff\xff\x7f" + damaged.Mid(at + 1);
		SaveFile(path, damaged);
		SetGlobalConfigData("qeltest-file", "before");
		LoadFromFile(SerializeGlobalConfigs, path); // may load a different record; never dies
		tried++;
	}
	MemoryLimitKb(2147483647);
	EXPECT_GT(tried, 10);
}
