// What the skins share: the base step and the extra look.
#include <Widgets/Widgets.h>

namespace Qel {

void HostSkinPrologue()
{
	SetGuiEffectsLevel(2);
	SetPopupAnimationKind(!DefaultFullBackPaint());
	ImlOverrideByName(CtrlsImg::Init(), CtrlsImg::Init());
}

static Value& ExtraLook()
{
	static Value *look = new Value; // read until the process ends
	return *look;
}

void SetSkinExtraLook(const Value& look, bool onlyIfNull)
{
	if(onlyIfNull && !ExtraLook().IsNull())
		return;
	ExtraLook() = look;
}

Value GetSkinExtraLook() { return ExtraLook(); }

} // namespace Qel
