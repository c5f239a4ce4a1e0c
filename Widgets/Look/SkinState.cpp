// The skinnable scroll-bar sizes, the state bytes of the skinnable settings for skins that
// write records, and the skin list.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Keeps the scroll-bar sizes as settings computed on first use, the arrow size taking its default
// from the scroll-bar width. A setting's first Get notes the address of its state byte in a map
// guarded by a lock. MarkSkinWritten finds that byte by the value's address, so a record has to be
// read through its accessor before a skin writes to it.
int DefaultScrollBarSize() { return 17 << IsUHDMode(); }
int DefaultArrowSize()     { return GetScrollBarSize(); }

typedef SkinSetting<int, DefaultScrollBarSize> ScrollBarSize;
typedef SkinSetting<int, DefaultArrowSize>     ScrollBarArrowSize;

} // namespace

int  GetScrollBarSize()               { return ScrollBarSize::Get(); }
void SetScrollBarSize(int cx)         { ScrollBarSize::Set(cx); }
int  GetScrollBarArrowSize()          { return ScrollBarArrowSize::Get(); }
void SetScrollBarArrowSize(int cx)    { ScrollBarArrowSize::Set(cx); }

void SetMinSizeExtra(int n)
{
	SkinFlagValue::Set(n);
	ClearSkinChanged();
}

static HashMap<const void *, byte *>& SettingStates()
{
	static HashMap<const void *, byte *> states;
	return states;
}

static LazyMutex sSettingStatesLock;

void NoteSkinSetting(const void *value, byte *state)
{
	Mutex::Lock __(sSettingStatesLock);
	if(SettingStates().Find(value) < 0)
		SettingStates().Add(value, state);
}

void MarkSkinWritten(const void *value)
{
	byte *state;
	{
		Mutex::Lock __(sSettingStatesLock);
		byte *const *q = SettingStates().FindPtr(value);
		if(!q)
			Panic("A skin writes a record that is no skinnable setting");
		// Copied under the lock, since an Add from another thread may move the map's entries.
		state = *q;
	}
	*state = SKIN_VALUE_EXPLICIT;
	ClearSkinChanged();
}

void SkinList::InitFrom(const Record *records, int n)
{
	// Appends to the items already there, so a second call extends the list.
	for(int i = 0; i < n; i++) {
		Item& m = items.Add();
		m.skin = records[i].skin;
		m.label = records[i].label;
	}
}

} // namespace Qel
