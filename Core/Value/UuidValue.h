// Uuid as a Value (type 50, on the heap; no order), and the generator of fresh identifiers
// as texts.
#pragma once

namespace Qel {

enum { UUID_V = 50 };

template <> struct ValueTypeOf<Uuid> { enum { number = UUID_V, tag = 0 }; };

inline bool   ValueRepIsNull(const Uuid& u)        { return u.IsNullInstance(); }
dword         ValueRepHash(const Uuid& u);
inline dword  GetHashValue(const Uuid& u)          { return ValueRepHash(u); } // as a map key
inline String ValueRepAsString(const Uuid& u)      { return u.ToString(); }
inline void   ValueRepXmlize(Uuid& u, XmlMapper& m) { u.Xmlize(m); }
inline void   ValueRepJsonize(Uuid& u, JsonMapper& m) { u.Jsonize(m); }

inline Uuid::operator Value() const { return Value(new RichValueRep<Uuid>(*this), UUID_V); }

// Gives the 32-digit text of a new random Uuid as a String Value.
class UuidValueGenClass : public ValueGen {
public:
	Value Get() override;
};

ValueGen& UuidValueGen();

// Once per process, from the static initialiser of every unit that includes Core.h.
void RegisterUuidValueType();

namespace {
struct sRegisterUuidValueType {
	sRegisterUuidValueType() { RegisterUuidValueType(); }
} sRegisterUuidValueType__;
}

} // namespace Qel
