// Edit fields bound to a value type through a converter that is part of the same object, the
// instances over the standard converters, and the spin buttons, arrow keys and wheel that
// step an integer edit.
#pragma once

namespace Qel {

template <class T, class C>
class EditValue : public EditField, public C {
public:
	EditValue()                                  { SetConvert(*this); }
	template <class... A>
	explicit EditValue(A&&... limits) : C(std::forward<A>(limits)...) { SetConvert(*this); }

	// The converter's own limits and flags, with the field repainted after each change.
	EditValue& SetNotNull(bool b = true)         { C::NotNull(b); RefreshEdge(); return *this; }
};

template <class T, class C>
class EditMinMax : public EditValue<T, C> {
public:
	EditMinMax() = default;
	EditMinMax(T min, T max) { SetMinMax(min, max); }

	EditMinMax& SetMinMax(T min, T max)          { C::MinMax(min, max); this->RefreshEdge(); return *this; }
	EditMinMax& SetMin(T min)                    { return SetMinMax(min, T(C::GetMax())); }
	EditMinMax& SetMax(T max)                    { return SetMinMax(T(C::GetMin()), max); }
};

class EditString : public EditValue<WString, ConvertString> {
public:
	EditString& SetMaxLength(int n)              { MaxLen(n); RefreshEdge(); return *this; }
	int         GetMaxLength() const             { return ConvertString::GetMaxLength(); }
};

typedef EditMinMax<int, ConvertInt>       EditInt;
typedef EditMinMax<double, ConvertDouble> EditDouble;
typedef EditMinMax<Date, ConvertDate>     EditDate;
typedef EditMinMax<Time, ConvertTime>     EditTime;

// Steps of an integer edit: spin buttons at its right edge, Up and Down, and the wheel.
template <class T, class Base, class Inc = T>
class WithSpin : public Base {
public:
	WithSpin()
	{
		this->AppendFrame(spin);
		spin.inc.SetAction([this] { Increment(); });
		spin.inc.repeatCallback = [this] { Increment(); };
		spin.dec.SetAction([this] { Decrement(); });
		spin.dec.repeatCallback = [this] { Decrement(); };
	}

	WithSpin& SetStep(Inc s)                     { step = s; return *this; }
	WithSpin& SetStepFromMin(bool b = true)      { stepFromMin = b; return *this; }
	Inc       GetStep() const                    { return step; }

	void Increment() { Step(true); }
	void Decrement() { Step(false); }

	void WheelTurn(Point, int delta, dword) override { delta < 0 ? Decrement() : Increment(); }
	bool KeyInput(dword key, int count) override
	{
		if(key == K_UP) { Increment(); return true; }
		if(key == K_DOWN) { Decrement(); return true; }
		return Base::KeyInput(key, count);
	}

	SpinButtons spin;

private:
	Inc  step = 1;
	bool stepFromMin = false;

	// Moves onto the next multiple of the step, counted from 0 or from the minimum; Null
	// starts at the minimum (up) or the maximum (down), or at 0 where that is unbounded.
	void Step(bool up)
	{
		if(!this->IsEditable()) {
			BeepExclamation();
			return;
		}
		int64 lo = this->GetMin(), hi = this->GetMax();
		Value v = this->FetchValue();
		if(v.IsNull() || v.IsError()) {
			int64 start = up ? lo : hi;
			bool unbounded = up ? lo <= -INT_MAX : hi >= INT_MAX;
			this->PutValue(Value((int)(unbounded ? 0 : start)));
		}
		else {
			int64 b = stepFromMin ? lo : 0;
			int64 s = step;
			int64 t = v.GetInt64() - b + (up ? s : -s);
			int64 n = s ? t - t % (s < 0 ? -s : s) + b : t + b;
			if(up ? n <= hi : n >= lo) {
				this->PutValue(Value((int)n));
				this->RunAction();
			}
		}
		this->ForceFocus();
	}
};

typedef WithSpin<int, EditInt> EditIntSpin;

} // namespace Qel
