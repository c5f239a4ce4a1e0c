// The registry of skinnable values and the skin-applied flag.
#include <Draw/Draw.h>

namespace Qel {

namespace {

struct SkinValueEntry : Moveable<SkinValueEntry> {
	byte  *state;
	void (*recompute)();
};

Vector<SkinValueEntry>& Registry()
{
	static Vector<SkinValueEntry> registry;
	return registry;
}

byte sSkinChanged;

} // namespace

void RegisterSkinValue(byte *state, byte *registered, void (*recompute)())
{
	if(*registered)
		return;
	SkinValueEntry& e = Registry().Add();
	e.state = state;
	e.recompute = recompute;
	*registered = 1;
}

void ClearSkinChanged() { sSkinChanged = 0; }
void SetSkinChanged()   { sSkinChanged = 1; }
bool IsSkinChanged()    { return sSkinChanged; }

void ResetRegisteredSkinValues()
{
	for(const SkinValueEntry& e : Registry())
		*e.state = SKIN_VALUE_NONE;
}

void RecomputeRegisteredSkinValues()
{
	// A recompute may register values read for the first time: walk by index.
	Vector<SkinValueEntry>& r = Registry();
	for(int i = 0; i < r.GetCount(); i++)
		r[i].recompute();
}

} // namespace Qel
