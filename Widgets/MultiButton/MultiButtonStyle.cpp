// The multi-button's style records: the default and the frame form's copy of it, both
// skinnable.
#include <Widgets/Widgets.h>

namespace Qel {

// Derives the whole record from ButtonStyle::Edge and the current style colours. The value is a
// snapshot: later changes to those sources reach it when this function runs again.
static MultiButtonStyle MultiButtonDefault()
{
	MultiButtonStyle s;
	// In UHD mode u doubles the borders, the separator inset and the side margins, while the top
	// and bottom margins stay at 2. The margins are thus 2, 2, 2, 2 normally and 4, 2, 4, 2 in UHD
	// mode.
	int u = IsUHDMode() ? 2 : 1;
	const ButtonStyle& e = ButtonStyle::Edge();
	Image da = CtrlsImg::DA();
	for(int i = 0; i < 4; i++) {
		s.edge[i] = EditFieldStyle::NormalEdge();
		s.simpleLook[i] = MakeLookWithColoredImage(e.look[i], da, e.imageColor[i]);
		s.leftLook[i] = s.leftInnerLook[i] = s.rightLook[i] = s.rightInnerLook[i] = e.look[i];
		s.framedLook[i] = e.look[i];
		s.trivialLook[i] = s.simpleLook[i];
		s.imageColor[i] = e.imageColor[i];
		// Normal, hot and pressed share the text colour; index 3, the disabled state, is the one
		// that differs.
		s.plainImageColor[i] = i < 3 ? StyleText() : StyleDisabled();
	}
	s.colorEdge = Value();
	s.background = Value();
	s.edgeByState = false;
	s.border = s.trivialBorder = u;
	s.pressOffset = e.pressOffset;
	s.separator1 = Value(StyleHighlight());
	s.separator2 = Value(StyleLight());
	s.separatorInset = 2 * u;
	s.buttonWidth = GetScrollBarSize();
	s.separatorsWhenTrivial = false;
	s.useTrivialLook = false;
	s.margin[0] = 2 * u;
	s.margin[1] = 2;
	s.margin[2] = 2 * u;
	s.margin[3] = 2;
	s.overPaint = 0;
	s.leftImageOffset = s.rightImageOffset = 0;
	s.errorColor = BlendColors(Color(255, 0, 0), Color(128, 0, 0), 128);
	s.clipEdge = false;
	s.paper = StylePaper();
	return s;
}

static MultiButtonStyle MultiButtonFrameDefault() { return MultiButtonStyle::Default(); }

// The differing function argument makes these two distinct types, which keeps the two records
// apart although both hold the same struct.
typedef SkinSetting<MultiButtonStyle, MultiButtonDefault>      MultiButtonSetting;
typedef SkinSetting<MultiButtonStyle, MultiButtonFrameDefault> MultiButtonFrameSetting;

const MultiButtonStyle& MultiButtonStyle::Default()      { return MultiButtonSetting::Get(); }
// Default first, so that a skin change refills it before the frame form copies it.
const MultiButtonStyle& MultiButtonStyle::DefaultFrame() { Default(); return MultiButtonFrameSetting::Get(); }
void MultiButtonStyle::SetDefault(const MultiButtonStyle& s)      { MultiButtonSetting::Set(s); }
void MultiButtonStyle::SetDefaultFrame(const MultiButtonStyle& s) { MultiButtonFrameSetting::Set(s); }

} // namespace Qel
