// Hashing, equality and ordering of Values, within a kind and across kinds.
#include <Core/Core.h>

namespace Qel {

namespace {

const dword K = 0xACF34CE7;

dword Hash64(int64 v) { return (dword)v * K ^ (dword)(v >> 32); }

// The inline numbers, read for an order across their kinds: any double makes both doubles,
// else both are compared as 64-bit integers, which gives what the kinds' own rules give.
bool IsInlineNumber(dword w3) { return w3 == 0x100 || w3 == 0x200 || w3 == 0xA00 || w3 == 0xB00; }

int64 InlineInt(const byte *b, dword w3) {
	return w3 == 0x100 ? *(const int *)b : w3 == 0xA00 ? *(const int64 *)b : b[0];
}

double InlineDouble(const byte *b, dword w3) {
	return w3 == 0x200 ? *(const double *)b : (double)InlineInt(b, w3);
}

bool IsInlineNull(const byte *b, dword w3) {
	switch(w3) {
	case 0x100: return *(const int *)b == INT_NULL;
	case 0x200: return IsNull(*(const double *)b);
	case 0xA00: return *(const int64 *)b == INT64_NULL;
	}
	return false;
}

} // namespace

dword Value::GetHashValue() const {
	if(IsString())
		return str.GetHashValue(); // the empty String hashes to 0 like every Null
	switch(w[3]) {
	case 0x100:
		return *(const int *)b == INT_NULL ? 0 : Hash64(*(const int *)b);
	case 0x200:
		return Qel::IsNull(*(const double *)b) ? 0 : HashDouble(*(const double *)b);
	case 0xA00:
		return *(const int64 *)b == INT64_NULL ? 0 : Hash64(*(const int64 *)b);
	}
	if(IsNull())
		return 0;
	if(w[3] == HEAP)
		return ptr->GetHashValue();
	const ValueSmallOps *ops = GetOps();
	return ops && ops->GetHashValue ? ops->GetHashValue(b) : 0;
}

bool Value::IsEqualSlow(const Value& v) const {
	int ta = GetType();
	int tb = v.GetType();
	if(ta != tb)
		return IsPolyEqual(v) || v.IsPolyEqual(*this);
	if(ta == VOID_V)
		return true;
	if(IsHeap() && v.IsHeap())
		return ptr->IsEqual(v.ptr);
	if(w[3] == v.w[3]) {
		const ValueSmallOps *ops = GetOps();
		return ops && ops->IsEqual ? ops->IsEqual(b, v.b) : memcmp(b, v.b, 16) == 0;
	}
	// One number in two forms: only a text can be both inline and on the heap.
	return ta == STRING_V && To<String>() == v.To<String>();
}

bool Value::IsPolyEqual(const Value& v) const {
	bool r;
	if(IsHeap())
		r = ptr->IsPolyEqual(v);
	else {
		const ValueSmallOps *ops = GetOps();
		r = ops && ops->IsPolyEqual && ops->IsPolyEqual(b, v);
	}
	return r || (IsNull() && v.IsNull());
}

int Value::PolyCompare(const Value& v) const {
	if(IsVoid())
		return 0;
	if(IsHeap())
		return ptr->PolyCompare(v);
	const ValueSmallOps *ops = GetOps();
	return ops && ops->PolyCompare ? ops->PolyCompare(b, v) : 0;
}

int Value::Compare(const Value& v) const {
	if(IsString() && v.IsString())
		return String0::Compare(str, v.str);
	if(IsInlineNumber(w[3]) && IsInlineNumber(v.w[3])) {
		bool an = IsInlineNull(b, w[3]);
		bool bn = IsInlineNull(v.b, v.w[3]);
		if(an || bn)
			return an == bn ? 0 : an ? -1 : 1;
		if(w[3] == 0x200 || v.w[3] == 0x200) {
			double x = InlineDouble(b, w[3]), y = InlineDouble(v.b, v.w[3]);
			return x < y ? -1 : x > y; // a NaN compares 0
		}
		int64 x = InlineInt(b, w[3]), y = InlineInt(v.b, v.w[3]);
		return x < y ? -1 : x > y;
	}
	// A text and a number do not know each other: only their Nulls order.
	if((IsString() && IsInlineNumber(v.w[3])) || (IsInlineNumber(w[3]) && v.IsString())) {
		bool an = IsString() ? str.IsEmpty() : IsInlineNull(b, w[3]);
		bool bn = v.IsString() ? v.str.IsEmpty() : IsInlineNull(v.b, v.w[3]);
		return an == bn ? 0 : an ? -1 : 1;
	}
	if(w[3] == v.w[3])
		switch(w[3]) {
		case 0x400: return ((const Date *)b)->Compare(*(const Date *)v.b);
		case 0x500: return ((const Time *)b)->Compare(*(const Time *)v.b);
		case 0xA00: {
			int64 x = *(const int64 *)b, y = *(const int64 *)v.b;
			return x < y ? -1 : x > y;
		}
		}
	bool an = IsNull();
	bool bn = v.IsNull();
	if(an || bn)
		return an == bn ? 0 : an ? -1 : 1;
	int ta = GetType();
	int tb = v.GetType();
	if(ta == tb) {
		if(ta == VOID_V)
			return 0;
		if(IsHeap() && v.IsHeap())
			return ptr->Compare(v.ptr);
		if(w[3] == v.w[3]) {
			const ValueSmallOps *ops = GetOps();
			return ops && ops->Compare ? ops->Compare(b, v.b) : 0;
		}
		if(ta == STRING_V)
			return String0::Compare(To<String>(), v.To<String>());
	}
	int r = PolyCompare(v);
	return r ? r : -v.PolyCompare(*this);
}

} // namespace Qel
