// ValueArray: the record's operations, copy on write and the changes through a handle.
#include <Core/Core.h>

namespace Qel {

namespace {

// Compares, hashes, streams and changes arrays of Values kept in counted records that handles
// share. Each handle holds one count on its record. Element changes reach the vector through
// Writable, whose Unshare first gives the handle a record of its own when the count is not 1; a
// write that skipped this would show in the other handles. Loading fills a fresh record, and
// default arrays share one empty record.
const dword K = 0xACF34CE7;
const int   MAX_RESERVE = 21845;

} // namespace

int CompareElements(const Value& a, const Value& b) {
	if(a.Is<double>() && b.Is<double>()) {
		double x = a.To<double>(), y = b.To<double>();
		// The second comparison supplies 1 or 0, so 2 against 1 gives 1, and a NaN on either side
		// gives 0.
		return x < y ? -1 : x > y;
	}
	if(a.Is<int>() && b.Is<int>()) {
		int x = a.To<int>(), y = b.To<int>();
		return x < y ? -1 : x > y;
	}
	return a.Compare(b);
}

void SerializeValueVector(Stream& s, Vector<Value>& v) {
	if(s.IsError())
		return;
	int n = v.GetCount();
	s.SerializeCount(n);
	if(s.IsStoring()) {
		for(Value& x : v)
			x.Serialize(s);
		return;
	}
	if(s.IsError())
		return;
	if(n < 0) {
		s.SetLoadError();
		return;
	}
	v.Clear();
	// The count comes from the stream and may be far too large, so 1000000 reserves only 21845 and
	// the vector grows as elements really load.
	v.Reserve(n < MAX_RESERVE ? n : MAX_RESERVE);
	for(int i = 0; i < n; i++) {
		v.Add().Serialize(s);
		if(s.IsError()) {
			v.Clear();
			return;
		}
	}
}

void ValueArray::Data::Serialize(Stream& s) { SerializeValueVector(s, data); }

dword ValueArray::Data::GetHashValue() const {
	// Starting from the count makes an empty array hash to 0, as a Null Value does. The
	// multiplication makes the order of elements count.
	dword h = data.GetCount();
	for(const Value& v : data)
		h = h * K ^ v.GetHashValue();
	return h;
}

bool ValueArray::Data::IsEqual(const Value::Void *p) const {
	// The cast is unchecked: p must be a record of this same class, which Value ensures by
	// comparing types first.
	const Vector<Value>& b = ((const Data *)p)->data;
	if(data.GetCount() != b.GetCount())
		return false;
	for(int i = 0; i < data.GetCount(); i++)
		if(data[i] != b[i])
			return false;
	return true;
}

String ValueArray::Data::AsString() const {
	StringBuffer r;
	r.Cat('[');
	for(int i = 0; i < data.GetCount(); i++) {
		if(i)
			r.Cat(", ");
		r.Cat(data[i].ToString());
	}
	r.Cat(']');
	return String(r);
}

// The first differing pair decides, then the length: [1, 5] is before [2], and [1] before [1, 0].
int ValueArray::Data::Compare(const Value::Void *p) const {
	const Vector<Value>& b = ((const Data *)p)->data;
	int n = data.GetCount() < b.GetCount() ? data.GetCount() : b.GetCount();
	for(int i = 0; i < n; i++)
		if(int r = CompareElements(data[i], b[i]))
			return r;
	return data.GetCount() < b.GetCount() ? -1 : data.GetCount() > b.GetCount();
}

ValueArray::Data& ValueArray::EmptyData() {
	static NullData empty; // its count of 1 is the process's own: it is never deleted
	return empty;
}

ValueArray::ValueArray(Vector<Value>&& v) {
	data = new Data;
	data->data = std::move(v);
}

ValueArray::ValueArray(const Vector<Value>& v) {
	data = new Data;
	data->data = v;
}

ValueArray::ValueArray(std::initializer_list<Value> init) {
	data = new Data;
	data->data = Vector<Value>(init);
}

Vector<Value>& ValueArray::CreateData() {
	data = new Data;
	return data->data;
}

void ValueArray::Assign(const ValueArray& a) {
	// Retaining first keeps the record alive when both handles already share it.
	a.data->Retain();
	data->Release();
	data = a.data;
}

ValueArray ValueArray::FromValue(const Value& v) {
	if(v.IsNull())
		return ValueArray();
	if(v.GetType() == VALUEMAP_V)
		return ((const ValueMap::Data *)v.GetVoidPtr())->value;
	if(v.GetType() != VALUEARRAY_V)
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> ValueArray", v, VALUEARRAY_V);
	return ValueArray((Data *)v.GetVoidPtr());
}

void ValueArray::Unshare() {
	if(data->GetRefCount() == 1)
		return;
	Data *d = new Data;
	d->data = data->data;
	data->Release();
	data = d;
}

void ValueArray::Serialize(Stream& s) {
	if(s.IsStoring()) {
		data->Serialize(s);
		return;
	}
	Data *d = LoadFreshRecord<Data>(s);
	data->Release();
	data = d;
}

void ValueArray::Clear() {
	// A shared record is left to its other holders and replaced, which saves copying elements only
	// to drop them.
	if(data->GetRefCount() != 1) {
		data->Release();
		data = new Data;
	}
	else
		data->data.Clear();
}

void ValueArray::Add(const Value& v) {
	Value x = v; // v may be an element of this array
	Writable().Add(std::move(x));
}

void ValueArray::Set(int i, const Value& v) {
	Value x = v;
	At(i) = std::move(x);
}

// The reference stays good only until the next change. Copying the handle and then writing through
// it would change both arrays.
Value& ValueArray::At(int i) {
	if(i < 0)
		Panic("Negative index into a ValueArray");
	return Writable().At(i);
}

void ValueArray::SetCount(int n) {
	Writable().SetCountExact(n < 0 ? 0 : n);
}

void ValueArray::SetCount(int n, const Value& v) {
	Value x = v;
	Writable().SetCountFill(n < 0 ? 0 : n, x);
}

void ValueArray::Remove(int i, int count) {
	// Subtracting avoids the overflow of i + count. A range that overruns the end is ignored
	// whole, not clipped: with 5 elements, (3, 2) removes two and (3, 3) none.
	if(i < 0 || count <= 0 || count > GetCount() - i)
		return;
	Writable().Remove(i, count);
}

void ValueArray::RemoveIndexes(const Vector<int>& sorted) {
	// The whole list is checked before anything changes, so {1, 1} or {3, 1} removes nothing.
	for(int k = 0; k < sorted.GetCount(); k++)
		if(sorted[k] < 0 || sorted[k] >= GetCount() || (k && sorted[k] <= sorted[k - 1]))
			return;
	Writable().RemoveIndexes(sorted);
}

void ValueArray::Insert(int i, const ValueArray& a) {
	if(i < 0 || i > GetCount())
		return;
	ValueArray keep = a; // a second holder makes a shared record copy first
	Vector<Value>& v = Writable();
	int n = keep.GetCount();
	if(n == 0)
		return;
	// Opens the gap, then fills it from keep, which still has the old elements: [1, 2] inserted
	// into itself at 1 gives [1, 1, 2, 2].
	v.InsertN(i, n);
	for(int k = 0; k < n; k++)
		v[i + k] = keep.data->data[k];
}

Value ValueArray::TakeAt(int i) {
	if((unsigned)i >= (unsigned)GetCount())
		return Value();
	return std::move(Writable()[i]);
}

Vector<Value> ValueArray::TakeVector() {
	Vector<Value> r = std::move(Writable());
	return r;
}

Value::Value(const ValueArray& a) {
	// The Value shares the record, and this count makes a later change through the handle copy
	// first.
	a.data->Retain();
	SetHeap(a.data, VALUEARRAY_V);
}

} // namespace Qel
