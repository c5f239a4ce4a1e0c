// ValueMap: the record's operations, its binary form, copy on write, the changes through a
// handle and the pair orders.
#include <Core/Core.h>

namespace Qel {

namespace {

const dword K = 0xACF34CE7;
const int   MAX_RESERVE = 21845;
// Up to this many keys an unindexed map compares them all rather than build its hash part.
const int   UNINDEXED_FIND = 16;

// A vector of ints in the packed-count form; false when it did not load.
bool SerializeIntVector(Stream& s, Vector<int>& v) {
	int n = v.GetCount();
	s.SerializeCount(n);
	if(s.IsStoring()) {
		for(int x : v)
			s.Put32(x);
		return !s.IsError();
	}
	if(s.IsError())
		return false;
	if(n < 0) {
		s.SetLoadError();
		return false;
	}
	v.Clear();
	v.Reserve(n < MAX_RESERVE ? n : MAX_RESERVE);
	for(int i = 0; i < n; i++) {
		int x;
		s.SerializeRaw(&x, 4);
		if(s.IsError())
			return false;
		v.Add(x);
	}
	return true;
}

} // namespace

// Keys, a version (1), the unlinked keys, then the values. A form whose parts do not fit
// each other (a value count that is not the key count, an unlinked index outside the keys)
// is a load error and leaves the map empty.
void ValueMap::Data::Serialize(Stream& s) {
	if(s.IsError())
		return;
	if(s.IsStoring()) {
		Vector<Value> keys(key.GetKeys());
		SerializeValueVector(s, keys);
		int version = 1;
		s.SerializeCount(version);
		Vector<int> unlinked = key.GetUnlinked();
		SerializeIntVector(s, unlinked);
		value.data->Serialize(s);
		return;
	}
	key.Clear();
	value.Clear();
	Vector<Value> keys;
	SerializeValueVector(s, keys);
	int version = -1;
	s.SerializeCount(version);
	if(s.IsError())
		return;
	if(version < 0) {
		s.SetLoadError();
		return;
	}
	int n = keys.GetCount();
	HashIndex<Value> index(std::move(keys));
	Vector<int> list;
	if(!SerializeIntVector(s, list))
		return;
	bool valid = true;
	if(version >= 1) {
		for(int i : list)
			valid = valid && i >= 0 && i < n;
		if(valid)
			for(int k = list.GetCount() - 1; k >= 0; k--)
				index.Unlink(list[k]);
	}
	else {
		valid = list.GetCount() == n;
		for(int i = 0; valid && i < n; i++)
			if(list[i] < 0)
				index.Unlink(i);
	}
	if(!valid) {
		s.SetLoadError();
		return;
	}
	ValueArray values;
	values.Serialize(s);
	if(s.IsError())
		return;
	if(values.GetCount() != n) {
		s.SetLoadError();
		return;
	}
	key = std::move(index);
	value = std::move(values);
}

dword ValueMap::Data::GetHashValue() const {
	dword h = key.GetCount();
	for(const Value& k : key)
		h = h * K ^ k.GetHashValue();
	return value.GetHashValue() ^ h * K;
}

bool ValueMap::Data::IsEqual(const Value::Void *p) const {
	const Data& b = *(const Data *)p;
	if(this == &b)
		return true;
	if(key.GetCount() != b.key.GetCount())
		return false;
	for(int i = 0; i < key.GetCount(); i++)
		if(key[i] != b.key[i])
			return false;
	return value.IsEqual(b.value);
}

String ValueMap::Data::AsString() const {
	StringBuffer r;
	r.Cat("{ ");
	int n = value.GetCount() < key.GetCount() ? value.GetCount() : key.GetCount();
	for(int i = 0; i < n; i++) {
		if(i)
			r.Cat(", ");
		r.Cat(key[i].ToString());
		r.Cat(": ");
		r.Cat(value[i].ToString());
	}
	r.Cat(" }");
	return String(r);
}

int ValueMap::Data::Compare(const Value::Void *p) const {
	const Data& b = *(const Data *)p;
	int n = key.GetCount() < b.key.GetCount() ? key.GetCount() : b.key.GetCount();
	for(int i = 0; i < n; i++) {
		if(int r = CompareElements(key[i], b.key[i]))
			return r;
		if(int r = CompareElements(value[i], b.value[i]))
			return r;
	}
	return key.GetCount() < b.key.GetCount() ? -1 : key.GetCount() > b.key.GetCount();
}

ValueMap::Data::Data(Vector<Value>&& keys, Vector<Value>&& values)
	: key(std::move(keys), HashIndex<Value>::Unindexed()), value(std::move(values)), indexed(false) {}

void ValueMap::Data::Index() const {
	if(IsIndexed())
		return;
	static LazyMutex lock;
	Mutex::Lock __(lock);
	if(!IsIndexed()) {
		// Readers of a shared record see the hash part only once the flag is set.
		const_cast<HashIndex<Value>&>(key).Reindex();
		__atomic_store_n(&indexed, true, __ATOMIC_RELEASE);
	}
}

int ValueMap::Data::FindUnindexed(const Value& k) const {
	if(key.GetCount() <= UNINDEXED_FIND) {
		for(int i = 0; i < key.GetCount(); i++)
			if(key[i] == k)
				return i;
		return -1;
	}
	Index();
	return key.Find(k);
}

int ValueMap::Data::FindNext(int i) const {
	if(!IsIndexed()) {
		// Until indexed no key is unlinked and a ring holds its keys in index order.
		for(int j = i + 1; j < key.GetCount(); j++)
			if(key[j] == key[i])
				return j;
		return -1;
	}
	return key.FindNext(i);
}

Value& ValueMap::Data::GetAdd(const Value& k) {
	Index();
	int i = key.Find(k);
	if(i >= 0)
		return value.Writable()[i];
	key.Add(k);
	return value.Writable().Add();
}

ValueMap::Data& ValueMap::GetEmptyValueMapData() {
	static NullData empty; // its count of 1 is the process's own: it is never deleted
	return empty;
}

ValueMap::Data *ValueMap::NewData() { return new Data; }

ValueMap::Data *ValueMap::Copy(const Data& d) {
	Data *r = new Data;
	if(d.IsIndexed())
		r->key = d.key;
	else
		r->key = HashIndex<Value>(Vector<Value>(d.key.GetKeys()));
	r->value = d.value;
	return r;
}

// A map built from no entries is the shared empty record, the only Null map, as a default one is.
ValueMap::Data *ValueMap::NewData(int count) {
	if(count)
		return NewData();
	Data& e = GetEmptyValueMapData();
	e.Retain();
	return &e;
}

ValueMap::ValueMap(HashIndex<Value>&& keys, Vector<Value>&& values) {
	data = NewData(keys.GetCount());
	if(keys.GetCount()) {
		data->key = std::move(keys);
		data->value = ValueArray(std::move(values));
	}
}

ValueMap::ValueMap(const HashIndex<Value>& keys, const Vector<Value>& values) {
	data = NewData(keys.GetCount());
	if(keys.GetCount()) {
		data->key = keys;
		data->value = ValueArray(values);
	}
}

ValueMap::ValueMap(HashMap<Value, Value>&& m) {
	data = NewData(m.GetCount());
	if(m.GetCount()) {
		data->key = HashIndex<Value>(m.PickIndex().PickKeys());
		data->value = ValueArray(m.PickValues());
	}
}

ValueMap::ValueMap(const HashMap<Value, Value>& m) {
	data = NewData(m.GetCount());
	if(m.GetCount()) {
		data->key = HashIndex<Value>(Vector<Value>(m.GetKeys()));
		data->value = ValueArray(m.GetValues());
	}
}

void ValueMap::Assign(const ValueMap& m) {
	m.data->Retain();
	data->Release();
	data = m.data;
}

ValueMap ValueMap::FromValue(const Value& v) {
	if(v.IsNull())
		return ValueMap();
	if(v.GetType() == VALUEARRAY_V)
		return FromValueArray(ValueArray::FromValue(v));
	if(v.GetType() != VALUEMAP_V)
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> ValueMap", v, VALUEMAP_V);
	return ValueMap((Data *)v.GetVoidPtr());
}

ValueMap ValueMap::FromValueArray(const ValueArray& a) {
	ValueMap r;
	for(int i = 0; i < a.GetCount(); i++)
		r.Add(i, a[i]);
	return r;
}

const Value& ValueMap::GetOrError(const Value& key) const {
	int i = data->Find(key);
	return i >= 0 ? data->value[i] : StdErrorValue();
}

bool ValueMap::IsSameUnordered(const ValueMap& m) const {
	for(int i = 0; i < m.GetCount(); i++)
		if(!IsSame(GetOrError(m.GetKey(i)), m.GetValue(i)))
			return false;
	for(int i = 0; i < GetCount(); i++)
		if(!IsSame(m.GetOrError(GetKey(i)), GetValue(i)))
			return false;
	return true;
}

// Every change starts here, so the record it leaves is also indexed.
void ValueMap::Unshare() {
	if(data->GetRefCount() == 1) {
		data->Index();
		return;
	}
	Data *d = Copy(*data);
	data->Release();
	data = d;
}

void ValueMap::Serialize(Stream& s) {
	if(s.IsStoring()) {
		data->Serialize(s);
		return;
	}
	Data *d = LoadFreshRecord<Data>(s);
	data->Release();
	data = d;
}

void ValueMap::Add(const Value& key, const Value& value) {
	Value k = key, v = value; // either may live in this map
	Unshare();
	data->key.Add(std::move(k));
	data->value.Add(v);
}

void ValueMap::Set(const Value& key, const Value& value) {
	Value k = key, v = value;
	Unshare();
	int i = data->key.Find(k);
	if(i < 0) {
		data->key.Add(std::move(k));
		data->value.Add(v);
	}
	else
		data->value.Writable()[i] = std::move(v);
}

void ValueMap::SetAt(int i, const Value& value) {
	if((unsigned)i >= (unsigned)GetCount())
		return;
	Value v = value;
	Unshare();
	data->value.Writable()[i] = std::move(v);
}

void ValueMap::SetKey(int i, const Value& key) {
	if((unsigned)i >= (unsigned)data->key.GetCount())
		return;
	Value k = key;
	Unshare();
	data->key.Set(i, std::move(k));
}

int ValueMap::RemoveKey(const Value& key) {
	Value k = key;
	Unshare();
	int i = data->key.Find(k);
	if(i < 0)
		return 0;
	Vector<int> gone;
	for(; i >= 0; i = data->key.FindNext(i))
		gone.Add(i);
	SortIntsBy(gone.begin(), gone.end(), [](int a, int b) { return a < b; });
	data->key.RemoveIndexes(gone);
	data->value.Writable().RemoveIndexes(gone);
	return gone.GetCount();
}

void ValueMap::Remove(int i) {
	if((unsigned)i >= (unsigned)GetCount())
		return;
	Unshare();
	data->key.Remove(i);
	data->value.Remove(i);
}

Value ValueMap::TakeValue(const Value& key) {
	Value k = key;
	Unshare();
	int i = data->key.Find(k);
	if(i < 0)
		return StdErrorValue();
	return std::move(data->value.Writable()[i]);
}

HashMap<Value, Value> ValueMap::TakeContents() {
	Unshare();
	Vector<Value> keys = data->key.PickKeys();
	Vector<Value> values = data->value.TakeVector();
	return HashMap<Value, Value>(HashIndex<Value>(std::move(keys)), std::move(values));
}

void ValueMap::Clear() {
	Data& e = GetEmptyValueMapData();
	e.Retain();
	data->Release();
	data = &e;
}

// Texts through the language's collation.

namespace {

// The UTF-16 units of a text value. Short 8-bit texts are decoded into the caller's buffer, so
// that sorting by a text column allocates nothing per comparison; the rest go through hold.
struct sTextUnits {
	enum { BUFFER = 64 };
	wchar        buffer[BUFFER];
	WString      hold;
	const wchar *units;
	int          count;

	explicit sTextUnits(const Value& v) {
		if(v.GetType() == STRING_V) {
			String s = v.GetString();
			int n = s.GetLength();
			if(n <= BUFFER) {
				int cs = ResolveCharset(CHARSET_DEFAULT);
				count = cs == CHARSET_UTF8 ? Utf8ToUtf16Buffer(s.Begin(), n, buffer)
				                           : (ByteToUnicode(buffer, s.Begin(), n, cs), n);
				units = buffer;
				return;
			}
		}
		hold = v.GetWString();
		units = hold.Begin();
		count = hold.GetLength();
	}
};

} // namespace

int CompareTextsByLanguage(const Value& a, const Value& b, const LanguageInfo& f) {
	sTextUnits x(a), y(b);
	return f.compare(x.units, x.count, y.units, y.count, f.language);
}

int CompareValuesFast(const Value& a, const Value& b, const LanguageInfo& f) {
	if(IsTextValue(a) && IsTextValue(b))
		return CompareTextsByLanguage(a, b, f);
	return CompareElements(a, b);
}

bool StdValuePairOrder::operator()(const Value& k1, const Value& v1, const Value& k2, const Value& v2) const {
	const LanguageInfo& f = GetLanguageInfo(language);
	int r = CompareValuesFast(k1, k2, f);
	if(r)
		return r < 0;
	return CompareValuesFast(v1, v2, f) < 0;
}

Value::Value(const ValueMap& m) {
	m.data->Retain();
	SetHeap(m.data, VALUEMAP_V);
}

} // namespace Qel
