// Each skin applied to an open dialog through SetSkin and the dialog taken from the X server:
// every skin starts from reset values, so a dialog after Classic and then the host skin shows
// what it shows after the host skin alone, pixel for pixel, and what a program of its own
// shows when it starts with the host skin. The screenshots stay in the test's folder
// "skin-screens" to be looked at.
#include "WidgetFixtures.h"
#include "Fixtures.h"
#include "SkinDialog.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

struct SkinScreen : ::testing::Test {
	PeerFolder  folder{"skin-screens"};
	SkinDialog *dialog = nullptr;

	void SetUp() override
	{
		folder.Shell("xdotool mousemove 0 0");
		dialog = new SkinDialog;
		dialog->OpenUnowned();
		PumpFor(300);
	}
	void TearDown() override
	{
		delete dialog;
		SetSkin(HostPlatformSkin);
	}
	Image Shot(void (*skin)(), const char *name)
	{
		if(skin)
			SetSkin(skin);
		PumpFor(250);
		Rect r = dialog->ScreenRect(); // with the menu bar, a frame
		String file = String(name) + ".png";
		EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && mkdir -p %s && cp %s %s",
		                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(),
		                               QEL_SKIN_SCREENS, file.Begin(), QEL_SKIN_SCREENS)), 0);
		return LoadImageFile(folder(file.Begin()));
	}
};

int Differing(const Image& a, const Image& b)
{
	if(a.GetSize() != b.GetSize())
		return -1;
	int n = 0;
	for(int y = 0; y < a.GetHeight(); y++)
		for(int x = 0; x < a.GetWidth(); x++)
			n += At(a, x, y) != At(b, x, y);
	return n;
}

// Takes the screen rectangle r into name.png of the folder, a copy in "skin-screens".
Image TakeShot(PeerFolder& folder, const Rect& r, const String& name)
{
	String file = name + ".png";
	EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && mkdir -p %s && cp %s %s",
	                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(),
	                               QEL_SKIN_SCREENS, file.Begin(), QEL_SKIN_SCREENS)), 0);
	return LoadImageFile(folder(file.Begin()));
}

// The dialog in a program of its own (child/SkinDialogChild.cpp), started under the skin at
// place skins[0] of the skin list and switched to each further one: a shot after each step.
Vector<Image> ProgramShots(const char *name, std::initializer_list<int> skins)
{
	PeerFolder folder(name);
	folder.Shell("xdotool mousemove 0 0");
	String dir = folder("");
	dir.Trim(dir.GetLength() - 1); // no backslash before the closing quote
	std::string command = TestProgramFolder() + "\\SkinDialogChild.exe \"" + std::string(dir.Begin()) + "\"";
	for(int s : skins)
		command += " " + std::to_string(s);
	std::atomic<bool> done = false;
	int code = -1;
	std::string output;
	Thread child;
	child.Run([&] {
		code = RunProgram(command, output);
		done = true;
	});
	Vector<Image> shots;
	for(int i = 0; i < (int)skins.size() && !done;) {
		Rect r;
		if(sscanf(LoadFile(folder(Sprintf("shot%d.txt", i))).Begin(), "%d %d %d %d", &r.left, &r.top, &r.right,
		          &r.bottom) != 4) {
			PumpFor(20);
			continue;
		}
		shots.Add(TakeShot(folder, r, Sprintf("%s-%d", name, i)));
		SaveFile(folder(Sprintf("taken%d", i)), "");
		i++;
	}
	while(!done)
		PumpFor(20);
	child.Wait();
	EXPECT_EQ(code, 0) << output;
	EXPECT_EQ(shots.GetCount(), (int)skins.size()) << output;
	return shots;
}

} // namespace

// What a fresh start with the host skin shows, the dialog shows again after any skin of the
// list and then the host skin: nothing a skin set stays behind.
TEST(SkinSwitch, AnySkinThenTheHostSkinLooksLikeAFreshStart)
{
	Vector<SkinList::Item> list = SkinList::Get();
	ASSERT_EQ(list.GetCount(), 8);
	Vector<Image> fresh = ProgramShots("fresh-host", {0});
	ASSERT_EQ(fresh.GetCount(), 1);
	ASSERT_FALSE(fresh[0].IsEmpty());
	for(int i = 1; i < list.GetCount(); i++) {
		String name = "switch-" + list[i].label;
		name.Replace(" ", "-");
		Vector<Image> shots = ProgramShots(name.Begin(), {0, i, 0});
		ASSERT_EQ(shots.GetCount(), 3);
		EXPECT_EQ(Differing(fresh[0], shots[0]), 0) << "two fresh starts";
		EXPECT_GT(Differing(fresh[0], shots[1]), 1000) << list[i].label.Begin() << " looks like the host skin";
		EXPECT_EQ(Differing(fresh[0], shots[2]), 0) << list[i].label.Begin() << ", then the host skin";
	}
}

TEST_F(SkinScreen, ClassicThenHostEqualsHostAlone)
{
	Image host = Shot(HostPlatformSkin, "host");
	ASSERT_FALSE(host.IsEmpty());
	Image classic = Shot(ClassicSkin, "classic");
	Image again = Shot(HostPlatformSkin, "classic-then-host");
	EXPECT_EQ(Differing(host, again), 0);
	EXPECT_GT(Differing(host, classic), 1000) << "the two skins look different";
	Image classicAgain = Shot(ClassicSkin, "host-then-classic");
	EXPECT_EQ(Differing(classic, classicAgain), 0);
}

TEST_F(SkinScreen, EverySkinOfTheListAppliesWithoutLeftovers)
{
	Vector<SkinList::Item> skins = SkinList::Get();
	Image host = Shot(HostPlatformSkin, "list-host");
	for(const SkinList::Item& s : skins) {
		String name = "skin-" + s.label;
		name.Replace(" ", "-");
		Image first = Shot(s.skin, name.Begin());
		Shot(ClassicSkin, "between");
		Image again = Shot(s.skin, (name + "-again").Begin());
		EXPECT_EQ(Differing(first, again), 0) << s.label.Begin();
	}
	EXPECT_EQ(Differing(host, Shot(HostPlatformSkin, "list-host-again")), 0);
}
