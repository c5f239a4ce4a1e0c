// ValueMap: a shared, copy-on-write, insertion-ordered map of Value keys to Values (Value
// type 12). Keys need not be unique; lookups find the first entry with an equal key.
#pragma once

namespace Qel {

struct LanguageInfo;

class ValueMap : public Moveable<ValueMap> {
public:
	// The record: a key index and the values at the same positions.
	class Data : public Value::Void {
	public:
		HashIndex<Value> key;
		ValueArray       value;

		Data() = default;

		// 48 bytes rather than the 64 of a general block.
		static void *operator new(size_t n)           { return n <= 48 ? MemAllocate48() : MemAllocate(n); }
		static void  operator delete(void *p, size_t n) { n <= 48 ? MemRelease48(p) : MemRelease(p); }
		// Keys and values taken over; the keys are hashed only when first needed (Index).
		Data(Vector<Value>&& keys, Vector<Value>&& values);

		// Whether key has its hash part. Only its keys may be read until Index builds it,
		// which a lookup in a large map, a change, a copy or GetKeys does first.
		bool   IsIndexed() const                      { return __atomic_load_n(&indexed, __ATOMIC_ACQUIRE); }
		void   Index() const;                         // safe on a shared record
		// The first entry with an equal key, or -1; a small map is searched without hashing.
		int    Find(const Value& k) const             { return IsIndexed() ? key.Find(k) : FindUnindexed(k); }
		int    FindNext(int i) const;

		bool   IsNull() const override                { return false; }
		void   Serialize(Stream& s) override;
		void   Xmlize(XmlMapper& m) override;
		void   Jsonize(JsonMapper& m) override;
		dword  GetHashValue() const override;
		bool   IsEqual(const Value::Void *p) const override;
		String AsString() const override;
		int    Compare(const Value::Void *p) const override;

		// The value slot of the first equal key, appended with a void value when absent.
		Value& GetAdd(const Value& k);

	private:
		mutable bool indexed = true;

		int    FindUnindexed(const Value& k) const;
	};
	// The class of the shared empty record, the only Null map.
	class NullData : public Data {
	public:
		bool IsNull() const override                  { return true; }
	};

	ValueMap() : data(&GetEmptyValueMapData())                   { data->Retain(); }
	ValueMap(const ValueMap& m) : data(m.data)        { data->Retain(); }
	ValueMap(ValueMap&& m) noexcept : data(m.data)    { m.data = &GetEmptyValueMapData(); m.data->Retain(); }
	ValueMap(HashIndex<Value>&& keys, Vector<Value>&& values);          // taken over
	ValueMap(const HashIndex<Value>& keys, const Vector<Value>& values); // copied
	ValueMap(HashMap<Value, Value>&& m);
	ValueMap(const HashMap<Value, Value>& m);
	~ValueMap()                                       { data->Release(); }

	// A Null Value gives the empty map, a ValueArray the map of int keys 0..n-1, a ValueMap
	// itself; anything else throws ValueTypeError.
	static ValueMap FromValue(const Value& v);
	static ValueMap FromValueArray(const ValueArray& a);

	ValueMap& operator=(const ValueMap& m)            { Assign(m); return *this; }
	ValueMap& operator=(ValueMap&& m) noexcept { Swap(data, m.data); return *this; }
	void Assign(const ValueMap& m);

	int    GetCount() const                           { return data->value.GetCount(); }
	bool   IsEmpty() const                            { return GetCount() == 0; }
	bool   IsNull() const                             { return data->IsNull(); }
	// Key and value i; outside the map the shared error Value.
	const Value& GetKey(int i) const {
		return (unsigned)i < (unsigned)data->key.GetCount() ? data->key[i] : StdErrorValue();
	}
	const Value& GetValue(int i) const                { return data->value.GetItem(i); }
	int    Find(const Value& key) const               { return data->Find(key); }
	int    FindNext(int i) const                      { return data->FindNext(i); }
	// The value of the first entry with an equal key, or the shared error Value.
	const Value& GetOrError(const Value& key) const;
	const Value& operator[](const Value& key) const   { return GetOrError(key); }
	const HashIndex<Value>& GetKeys() const           { data->Index(); return data->key; }
	const ValueArray& GetValues() const               { return data->value; }

	String ToString() const                           { return data->AsString(); }
	dword  GetHashValue() const                       { return data->GetHashValue(); }
	bool   IsEqual(const ValueMap& m) const           { return data->IsEqual(m.data); }
	bool   IsSameUnordered(const ValueMap& m) const;  // the same entries in any order
	int    Compare(const ValueMap& m) const           { return data->Compare(m.data); }
	bool   operator==(const ValueMap& m) const        { return IsEqual(m); }
	bool   operator!=(const ValueMap& m) const        { return !IsEqual(m); }

	void   Serialize(Stream& s);
	void   Xmlize(XmlMapper& m);   // the elements "key", then the elements "item"
	void   Jsonize(JsonMapper& m); // an array of objects {"key", "value"}

	void   Add(const Value& key, const Value& value);
	void   AddNamed(const char *key, const Value& value) { Add(String(key ? key : ""), value); }
	void   Set(const Value& key, const Value& value);  // the first equal key, else appended
	void   SetAt(int i, const Value& value);
	void   SetKey(int i, const Value& key);
	int    RemoveKey(const Value& key);              // every equal key; gives their number
	void   Remove(int i);
	Value  TakeValue(const Value& key);              // leaves a void value, the key stays
	HashMap<Value, Value> TakeContents();            // leaves the map empty, not Null
	void   Clear();                                  // the map becomes Null

	// Points a handle under construction at a fresh record, without releasing the old one.
	void   CreateData()                              { data = NewData(); }
	// The shared empty record, the only Null map, held by the process until exit.
	static Data& GetEmptyValueMapData();

private:
	Data *data;

	explicit ValueMap(Data *d) : data(d)                    { d->Retain(); } // shares d

	static Data *NewData();
	static Data *NewData(int count); // the shared empty record for no entries
	static Data *Copy(const Data& d); // keys copied, values shared
	void Unshare();

	friend class Value;
	friend class ValueArray;
};

// The order of tables and pair orders: texts by the language's collation, two doubles or two
// ints directly, everything else by Value::Compare.
int CompareValuesFast(const Value& a, const Value& b, const LanguageInfo& f);
int CompareTextsByLanguage(const Value& a, const Value& b, const LanguageInfo& f);

// Whether the entry (k1, v1) orders before (k2, v2).
class ValuePairOrder {
public:
	virtual bool operator()(const Value& k1, const Value& v1, const Value& k2, const Value& v2) const = 0;
	virtual ~ValuePairOrder() {}
};

// Keys by CompareValuesFast in the language's collation, equal keys by their values.
class StdValuePairOrder : public ValuePairOrder {
public:
	StdValuePairOrder(int language = 0) : language(language) {}

	bool operator()(const Value& k1, const Value& v1, const Value& k2, const Value& v2) const override;

private:
	int language;
};

class FnValuePairOrder : public ValuePairOrder {
public:
	typedef int (*Fn)(const Value& k1, const Value& v1, const Value& k2, const Value& v2);

	FnValuePairOrder(Fn fn) : fn(fn) {}

	bool operator()(const Value& k1, const Value& v1, const Value& k2, const Value& v2) const override {
		return fn(k1, v1, k2, v2) < 0;
	}

private:
	Fn fn;
};

} // namespace Qel
