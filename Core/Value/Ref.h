// Ref: a typed reference that reads and writes a variable of a concrete type as a Value,
// through one shared operations object per type. A Ref does not own its variable.
#pragma once

namespace Qel {

class RefManager {
public:
	virtual int   GetType() = 0;                          // the Value type number
	virtual Value GetValue(const void *x) = 0;
	virtual bool  IsNull(const void *x) = 0;
	virtual void  SetValue(void *x, const Value& v) = 0;  // throws ValueTypeError, x unchanged
	virtual void  SetNull(void *x) = 0;
	virtual ~RefManager() {}
};

template <class T> class StdRef;

class Ref {
public:
	Ref(String& s);
	Ref(WString& s);
	Ref(int& i);
	Ref(int64& i);
	Ref(double& d);
	Ref(bool& b);
	Ref(Date& d);
	Ref(Time& t);
	Ref(Value& v);

	int   GetType() const                  { return m->GetType(); }
	Value GetValue() const                 { return m->GetValue(ptr); }
	bool  IsNull() const                   { return m->IsNull(ptr); }
	void  SetValue(const Value& v)         { m->SetValue(ptr, v); }
	void  SetNull()                        { m->SetNull(ptr); }
	RefManager *GetManager() const         { return m; }
	void *GetVoidPtr() const               { return ptr; }

	// A Value variable of any kind (type number 7); its Null is the int Null.
	class ValueRef : public RefManager {
	public:
		int   GetType() override                       { return VALUE_V; }
		Value GetValue(const void *x) override         { return *(const Value *)x; }
		bool  IsNull(const void *x) override           { return ((const Value *)x)->IsNull(); }
		void  SetValue(void *x, const Value& v) override { *(Value *)x = v; }
		void  SetNull(void *x) override                { *(Value *)x = Value(INT_NULL); }
	};

private:
	RefManager *m;
	void       *ptr;
};

} // namespace Qel
