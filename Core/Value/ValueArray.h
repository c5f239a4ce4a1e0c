// ValueArray: a shared, copy-on-write array of Values (Value type 9). Copies share one
// record; the first change through a handle whose record is shared copies the elements.
#pragma once

namespace Qel {

class ValueArray : public Moveable<ValueArray> {
public:
	// The record: a Value representation holding the elements.
	class Data : public Value::Void {
	public:
		Vector<Value> data;

		// 24 bytes rather than the 32 of the smallest general block.
		static void *operator new(size_t n)           { return n <= 24 ? MemAllocateClass(19) : MemAllocate(n); }
		static void  operator delete(void *p, size_t n) { n <= 24 ? MemReleaseClass(19, p) : MemRelease(p); }

		bool   IsNull() const override                { return data.IsEmpty(); }
		void   Serialize(Stream& s) override;
		void   Xmlize(XmlMapper& m) override;
		void   Jsonize(JsonMapper& m) override;
		dword  GetHashValue() const override;
		bool   IsEqual(const Value::Void *p) const override;
		String AsString() const override;
		int    Compare(const Value::Void *p) const override;
	};
	// The class of the shared empty record, which the process holds for its lifetime.
	class NullData : public Data {};

	ValueArray() : data(&EmptyData())                 { data->Retain(); }
	ValueArray(const ValueArray& a) : data(a.data)    { data->Retain(); }
	ValueArray(ValueArray&& a) noexcept : data(a.data) { a.data = &EmptyData(); a.data->Retain(); }
	explicit ValueArray(Vector<Value>&& v);          // takes the elements over
	explicit ValueArray(const Vector<Value>& v);     // copies them
	ValueArray(std::initializer_list<Value> init);
	~ValueArray()                                     { data->Release(); }

	static ValueArray FromVector(Vector<Value>&& v)   { return ValueArray(std::move(v)); }
	// A Null Value gives the empty array, a ValueMap its values, a ValueArray itself;
	// anything else throws ValueTypeError.
	static ValueArray FromValue(const Value& v);

	ValueArray& operator=(const ValueArray& a)        { Assign(a); return *this; }
	ValueArray& operator=(ValueArray&& a) noexcept { Swap(data, a.data); return *this; }
	void Assign(const ValueArray& a);

	int    GetCount() const                           { return data->data.GetCount(); }
	bool   IsEmpty() const                            { return data->data.IsEmpty(); }
	bool   IsNull() const                             { return IsEmpty(); }
	// Element i; outside the array the shared error Value.
	const Value& GetItem(int i) const {
		return (unsigned)i < (unsigned)GetCount() ? data->data[i] : StdErrorValue();
	}
	const Value& operator[](int i) const              { return GetItem(i); }
	const Vector<Value>& Get() const                  { return data->data; }
	const Value *begin() const                        { return data->data.begin(); }
	const Value *end() const                          { return data->data.end(); }

	String ToString() const                           { return data->AsString(); }
	dword  GetHashValue() const                       { return data->GetHashValue(); }
	bool   IsEqual(const ValueArray& a) const         { return data == a.data || data->IsEqual(a.data); }
	int    Compare(const ValueArray& a) const         { return data->Compare(a.data); }
	bool   operator==(const ValueArray& a) const      { return IsEqual(a); }
	bool   operator!=(const ValueArray& a) const      { return !IsEqual(a); }

	void   Serialize(Stream& s);
	void   Xmlize(XmlMapper& m);   // one element "item" per element
	void   Jsonize(JsonMapper& m); // a JSON array

	void   Clear();
	void   Add(const Value& v);
	ValueArray& operator<<(const Value& v)            { Add(v); return *this; }
	void   Set(int i, const Value& v);                // extends the array with voids
	Value& At(int i);                                 // the same
	void   SetCount(int n);
	void   SetCount(int n, const Value& v);
	void   Remove(int i, int count = 1);
	void   RemoveIndexes(const Vector<int>& sorted);   // ascending, distinct
	void   Insert(int i, const ValueArray& a);        // a may be this array
	Value  TakeAt(int i);                             // leaves a void in its place
	Vector<Value> TakeVector();

	// Points a handle under construction at a fresh record, without releasing the old
	// pointer, and gives its elements.
	Vector<Value>& CreateData();

private:
	Data *data;

	explicit ValueArray(Data *d) : data(d)                    { d->Retain(); } // shares d

	static Data& EmptyData();
	void Unshare();
	Vector<Value>& Writable()                         { Unshare(); return data->data; }

	friend class Value;
	friend class ValueMap;
};

// The binary form of a vector of Values: the count, then each Value. Loading reserves at most
// 21845 elements up front and gives up at the first error, leaving the vector empty.
void SerializeValueVector(Stream& s, Vector<Value>& v);

// A fresh record of type D loaded from s (empty when the load failed); a throw releases it.
template <class D>
D *LoadFreshRecord(Stream& s) {
	D *d = new D;
	try {
		d->Serialize(s);
	}
	catch(...) {
		d->Release();
		throw;
	}
	return d;
}

// Element pairs of arrays and maps: two inline ints or doubles directly, else Value::Compare.
int CompareElements(const Value& a, const Value& b);

} // namespace Qel
