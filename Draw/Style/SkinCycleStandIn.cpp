// Stand-in of the window core's skin-value cycle.
#include <Draw/Draw.h>

namespace Qel {

void ResetSkinValues()
{
	ResetRegisteredSkinValues();
	ClearDarkTheme();
}

void ReapplySkinValues()
{
	SetSkinChanged();
	RecomputeRegisteredSkinValues();
}

} // namespace Qel
