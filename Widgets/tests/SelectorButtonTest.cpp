// The selector's button beside an edit field: attached as the field's right frame it is a
// child of the field that takes no focus; detached it goes.
#include "SelectorFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(FileSelButton, AttachesAsTheFieldsRightFrameAndDetaches)
{
	EditString field;
	field.PlaceRect(Rect(0, 0, 200, 20));
	int frames = field.FrameCount();
	FileSelButton fsb(FileSelButton::MODE_OPEN, "Pick");
	EXPECT_FALSE(fsb.GetButton().WantsFocus());
	EXPECT_EQ(fsb.GetButton().GetImage().GetSerialId(), CtrlImg::right_arrow().GetSerialId());
	fsb.Detach();                                     // not attached: nothing happens
	fsb.Attach(field);
	EXPECT_EQ(field.FrameCount(), frames + 1);
	EXPECT_EQ(fsb.GetButton().GetParent(), &field);
	field.UpdateRect();
	Rect r = fsb.GetButton().PlacedRect();
	EXPECT_GT(r.right - r.left, 0);
	EXPECT_LT(field.ViewSize().cx, 200 - (r.right - r.left) + 1);   // the view gave the button its room
	fsb.Detach();
	EXPECT_EQ(field.FrameCount(), frames);
	EXPECT_EQ(fsb.GetButton().GetParent(), nullptr);
}
