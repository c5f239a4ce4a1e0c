// A skinnable setting: computed from its default on first use, set explicitly by a skin or
// the program, and computed again from the default after every skin change that leaves it
// alone.
#pragma once

namespace Qel {

// Records which state byte belongs to a setting's value, for SkinWrite.
void NoteSkinSetting(const void *value, byte *state);
// Flags the setting holding value as set by a skin; a value of no setting is a fatal error.
void MarkSkinWritten(const void *value);

// How a skin writes a style record: the record an accessor returned (with its defaults in),
// flagged as set by a skin, for single fields to be changed; what the skin leaves alone keeps
// its default.
template <class T>
T& SkinWrite(const T& record)
{
	MarkSkinWritten(&record);
	return const_cast<T&>(record);
}

template <class T, T (*Default)()>
class SkinSetting {
public:
	static const T& Get()
	{
		Slot& s = TheSlot();
		if(s.state == SKIN_VALUE_NONE) {
			if(!s.registered)
				NoteSkinSetting(&s.value, &s.state);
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
