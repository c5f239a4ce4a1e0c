// The binary form of a Value and its hexadecimal text ("serialized_binary"). Loading trusts
// nothing it reads: a bad form is a load error and leaves a void Value, never a half-built one.
#include <Core/Core.h>
#include <Core/Heap/ThreadSlot.h>

namespace Qel {

namespace {

// Arrays and maps nest through Value loading; deeper forms than this are refused rather
// than followed until the stack runs out.
const int MAX_LOAD_DEPTH = 256;

dword DepthSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

// The representation being loaded, released unless the load succeeds (also on a throw).
struct LoadingRep {
	Value::Void *rep;
	dword        slot;
	int          depth;

	LoadingRep(Value::Void *rep, dword slot) : rep(rep), slot(slot) {
		depth = (int)(intptr_t)ReadThreadSlot(slot);
		WriteThreadSlot(slot, (void *)(intptr_t)(depth + 1));
	}
	~LoadingRep() {
		WriteThreadSlot(slot, (void *)(intptr_t)depth);
		if(rep)
			rep->Release();
	}
	Value::Void *Take() {
		Value::Void *r = rep;
		rep = nullptr;
		return r;
	}
};

} // namespace

void Value::Serialize(Stream& s) {
	RegisterStdValueTypes();
	if(s.IsLoading()) {
		Load(s);
		return;
	}
	if(s.IsError())
		return;
	dword n = (dword)GetType() + 1;
	s.SerializePackedCount(n);
	if(IsString())
		s.SerializeString(str);
	else if(w[3] == HEAP)
		ptr->Serialize(s);
	else if(const ValueSmallOps *ops = GetOps())
		ops->Serialize(b, s);
}

void Value::Load(Stream& s) {
	if(s.IsError())
		return;
	dword n = 0;
	s.SerializePackedCount(n);
	if(s.IsError()) {
		*this = Value();
		return;
	}
	dword t = n - 1; // a stored 0 reads as 0xFFFFFFFF
	if(t >= 0x8000000) {
		*this = Value();
		s.SetLoadError();
		return;
	}
	*this = String();
	int tag = t == STRING_V ? 0 : t == VOID_V ? 3 : (int)t;
	if(tag == 0) {
		String x;
		s.SerializeString(x);
		if(s.IsError())
			SetVoid();
		else
			str = std::move(x);
		return;
	}
	const ValueSmallOps *ops = tag <= 254 ? ValueSmallOpsTable[tag] : nullptr;
	if(ops && ops->Serialize) {
		q[0] = q[1] = 0;
		w[3] = (dword)tag << 8;
		ops->Serialize(b, s);
		if(s.IsError() || tag == 3)
			SetVoid();
		return;
	}
	if(ValueFactory factory = FindValueFactory((int)t)) {
		dword slot = DepthSlot();
		if((intptr_t)ReadThreadSlot(slot) >= MAX_LOAD_DEPTH) {
			SetVoid();
			s.SetLoadError();
			return;
		}
		LoadingRep r(factory(), slot);
		r.rep->Serialize(s);
		if(s.IsError())
			SetVoid();
		else
			SetHeap(r.Take(), (int)t);
		return;
	}
	SetVoid();
	if(t != VOID_V && t != ERROR_V)
		s.SetLoadError();
}

String StoreValueAsString(const Value& v) {
	StringStream ss;
	Value x = v;
	SerializeWithEnvelope([&](Stream& s) { x.Serialize(s); }, ss);
	return HexEncodeString(ss.GetResult());
}

bool LoadValueFromString(Value& v, const String& text) {
	StringStream ss(HexDecode(text));
	Value x;
	if(!LoadWithEnvelope([&](Stream& s) { x.Serialize(s); }, ss))
		return false;
	v = std::move(x);
	return true;
}

} // namespace Qel
