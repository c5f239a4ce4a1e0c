// The global configuration store and its record.
#include <Core/Core.h>

namespace Qel {

namespace {

// The name at index i of serialized belongs to the routine at index i of serializers, so the two
// must grow together. A name found in neither is plain data held in entries.
struct Store {
	HashMap<String, String>          entries;
	HashIndex<String>                serialized;
	Vector<Function<void (Stream&)>> serializers;
	Vector<Function<void ()>>        flushes;
};

// Must be re-entrant: the registering functions call RegisterGlobalConfig while holding it, and
// flush and serialise routines run under it and may call back into the store.
LazyMutex sLock;

Store& GetStore() {
	static Store s;
	return s;
}

} // namespace

void RegisterGlobalConfig(const char *name) {
	Mutex::Lock __(sLock);
	GetStore().entries.Add(name, String());
}

void RegisterGlobalSerialize(const char *name, Function<void (Stream&)> serialize) {
	Mutex::Lock __(sLock);
	RegisterGlobalConfig(name);
	GetStore().serialized.Add(name);
	GetStore().serializers.Add(serialize);
}

void RegisterGlobalConfig(const char *name, Function<void ()> flush) {
	Mutex::Lock __(sLock);
	RegisterGlobalConfig(name);
	GetStore().flushes.Add(flush);
}

String GetGlobalConfigData(const char *name) {
	Mutex::Lock __(sLock);
	// Asking for an unknown name adds an empty entry, which is then written with the next record.
	return GetStore().entries.GetAdd(name);
}

void SetGlobalConfigData(const char *name, const String& data) {
	Mutex::Lock __(sLock);
	GetStore().entries.GetAdd(name) = data;
}

bool LoadFromGlobal(Function<void (Stream&)> serialize, const char *name) {
	StringStream in(GetGlobalConfigData(name));
	if(in.GetSize() == 0)
		return true;
	return LoadWithEnvelope(serialize, in);
}

void StoreToGlobal(Function<void (Stream&)> serialize, const char *name) {
	StringStream out;
	StoreWithEnvelope(serialize, out);
	SetGlobalConfigData(name, out.GetResult());
}

void SerializeGlobalConfigs(Stream& s) {
	Mutex::Lock __(sLock);
	Store& store = GetStore();
	// Flushes run when loading as well as when storing, and before the entries are counted, so
	// that entries they add are included.
	for(const Function<void ()>& flush : store.flushes)
		flush();
	// Both counts in the count-plus-one form: an empty store is the bytes 1, 1 and the tag.
	int version = 0;
	s.SerializeCount(version);
	int n = store.entries.GetCount();
	s.SerializeCount(n);
	// A damaged count ends with the first read that fails, not after billions of empty ones.
	for(int i = 0; i < n && !s.IsError(); i++) {
		String name;
		if(s.IsStoring())
			name = store.entries.GetKey(i);
		s.SerializeString(name);
		int q = store.entries.Find(name);
		if(q < 0) {
			// Only loading gets here. The data of an unknown name is still read, as the next name
			// begins right behind it.
			String scratch;
			s.SerializeString(scratch);
			continue;
		}
		int f = store.serialized.Find(name);
		if(f < 0) {
			s.SerializeString(store.entries[q]);
			continue;
		}
		const Function<void (Stream&)>& serialize = store.serializers[f];
		// The routine works on its own buffer, not on s: one that reads too little or too much
		// cannot shift the position of the entries that follow.
		String data;
		if(s.IsStoring()) {
			StringStream out;
			if(serialize)
				serialize(out);
			data = out.GetResult();
			s.SerializeString(data);
		}
		else {
			s.SerializeString(data);
			if(!s.IsError() && serialize) {
				StringStream in(data);
				in.SetLoading();
				serialize(in);
			}
		}
	}
	s.SerializeMagic(0x7D674D7B);
}

} // namespace Qel
