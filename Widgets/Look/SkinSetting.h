// A skinnable setting: computed from its default on first use, set explicitly by a skin or
// the program, and computed again from the default after every skin change that leaves it
// alone.
#pragma once

namespace Qel {

template <class T, T (*Default)()>
class SkinSetting {
public:
	static const T& Get()
	{
		Slot& s = TheSlot();
		if(s.state == SKIN_VALUE_NONE) {
			RegisterSkinValue(&s.state, &s.registered, Recompute);
			s.value = Default();
			s.state = SKIN_VALUE_DEFAULT;
		}
		return s.value;
	}
	static void Set(const T& v)
	{
		Get();
		Slot& s = TheSlot();
		s.state = SKIN_VALUE_EXPLICIT;
		ClearSkinChanged();
		s.value = v;
	}

private:
	struct Slot {
		byte state = SKIN_VALUE_NONE;
		byte registered = 0;
		T    value = T();
	};

	static Slot& TheSlot()
	{
		static Slot s;
		return s;
	}
	static void Recompute() { Get(); }
};

} // namespace Qel
