// The progress bar's position and painting, and the progress window: the show delay, the
// granularity of repaints, the scaling of large totals, Cancel, and workers that feed it and
// see the Cancel, and a window that shows a worker's last step on the screen.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

ProgressStyle Bare() {
	ProgressStyle s = ProgressStyle::Default();
	s.classic = false;
	s.noMargins = true;
	return s;
}

TEST(ProgressIndicator, ThePositionIsProportionalAndLimited) {
	static ProgressStyle bare = Bare();
	ProgressIndicator pi;
	pi.SetStyle(bare);
	pi.PlaceRect(Rect(0, 0, 200, 12));
	pi.Set(50, 100);
	EXPECT_EQ(pi.GetPixelPos(), 100);
	pi.Set(150, 100);
	EXPECT_EQ(pi.GetPixelPos(), 200);
	pi.Set(1, 3);
	EXPECT_EQ(pi.GetPixelPos(), 66);
	// Without a total the block travels: a pixel every 15 ms, wrapping after 200 + 50.
	int t0 = GetElapsedTicks(0);
	pi.Set(0, 0);
	int p0 = pi.GetPixelPos();
	EXPECT_LT(p0, 250);
	Sleep(100);
	int dt = GetElapsedTicks(t0);
	pi.Set(0, 0);
	int moved = (pi.GetPixelPos() - p0 + 250) % 250;
	EXPECT_NEAR(moved, dt / 15, 2);
}

TEST(ProgressIndicator, ClassicBarsFillFromTheStartAndVerticalOnesFromTheBottom) {
	ProgressIndicator pi;
	pi.SetColor(Color(255, 0, 0));
	Rect m = pi.GetMargins();
	pi.PlaceRect(Rect(0, 0, 100 + m.left + m.right, 10 + m.top + m.bottom));
	pi.Set(25, 100);
	Image h = Painted(pi.GetSize().cx, pi.GetSize().cy, [&](Draw& w) { pi.PaintView(w); });
	int y = m.top + 5;
	EXPECT_EQ(At(h, m.left, y), Color(255, 0, 0));
	EXPECT_EQ(At(h, m.left + 24, y), Color(255, 0, 0));
	EXPECT_EQ(At(h, m.left + 25, y), StylePaper());

	pi.PlaceRect(Rect(0, 0, 10 + m.left + m.right, 100 + m.top + m.bottom));
	pi.Set(25, 100);
	Image v = Painted(pi.GetSize().cx, pi.GetSize().cy, [&](Draw& w) { pi.PaintView(w); });
	int x = m.left + 5, bottom = m.top + 100;
	EXPECT_EQ(At(v, x, bottom - 1), Color(255, 0, 0));
	EXPECT_EQ(At(v, x, bottom - 25), Color(255, 0, 0));
	EXPECT_EQ(At(v, x, bottom - 26), StylePaper());
	EXPECT_EQ(At(v, x, m.top), StylePaper());
}

struct ProgressCase : ::testing::Test {
	ProgressCase() { InitWindowSystem(GetModuleHandleA(nullptr)); }
};

TEST_F(ProgressCase, WorkShorterThanTheDelayOpensNoWindow) {
	Progress p("Item %d", 100);
	int start = GetElapsedTicks(0);
	for (int i = 0; GetElapsedTicks(start) < 150; i++) {
		p.SetPos(i % 100);
		Sleep(1);
	}
	EXPECT_FALSE(p.IsWindowOpen());
	p.SetShowDelay(0);
	Sleep(150);
	p.SetPos(100);
	EXPECT_TRUE(p.IsWindowOpen());
	EXPECT_FALSE(p.stop.IsVisible()); // nobody asked for cancellation
	EXPECT_TRUE(p.Canceled() == false);
	EXPECT_TRUE(p.stop.IsVisible());
	EXPECT_EQ(p.info.GetText(), "Item 100");
	p.CloseWindow();
}

TEST_F(ProgressCase, RepaintsAtMostOncePerGranularityAndScalesLargeTotals) {
	Progress p;
	p.SetShowDelay(1000000);
	Sleep(150); // well past the 50 ms, whatever the tick's resolution
	p.Set(10, 100);
	EXPECT_EQ(p.pi.GetActual(), 10);
	p.Set(20, 100); // too soon: stored, not shown
	EXPECT_EQ(p.pi.GetActual(), 10);
	EXPECT_EQ(p.GetPos(), 20);
	Sleep(150);
	p.Set(30, 100);
	EXPECT_EQ(p.pi.GetActual(), 30);
	p.SetGranularity(0);
	p.Set(100000, 200000);
	EXPECT_EQ(p.pi.GetActual(), 390);
	EXPECT_EQ(p.pi.GetTotal(), 781);
	EXPECT_EQ(p.GetTotal(), 200000);
}

TEST_F(ProgressCase, AfterCancelTheWindowStaysClosedAndEveryAskAnswersTrue) {
	Progress p;
	p.SetShowDelay(0);
	EXPECT_FALSE(p.SetCanceled(1, 10));
	EXPECT_FALSE(p.Canceled()); // this one opens the window at once
	ASSERT_TRUE(p.IsWindowOpen());
	p.stop.RunAction();
	EXPECT_FALSE(p.IsWindowOpen());
	EXPECT_TRUE(p.Canceled());
	EXPECT_TRUE(p.SetCanceled(2, 10));
	EXPECT_TRUE(p.SetPosCanceled(3));
	EXPECT_TRUE(p.StepCanceled());
	p.Create();
	EXPECT_FALSE(p.IsWindowOpen());
	p.Reset();
	EXPECT_FALSE(p.IsCanceled());
}

TEST_F(ProgressCase, WorkersSeeTheCancelAndTheirStepsAddUp) {
	Progress p;
	p.SetShowDelay(0);
	p.Set(0, 1000000);
	const int workers = 4;
	std::atomic<int> running{workers}, steps{0};
	Thread t[workers];
	for (int i = 0; i < workers; i++)
		t[i].Run([&] {
			while (!p.StepCanceled()) {
				steps++;
				if (steps > 1000000)
					break;
			}
			running--;
		});
	ASSERT_TRUE(WaitFor([&] { return p.Canceled(), steps > 2000; }, 5000));
	EXPECT_EQ(running, workers);
	ASSERT_TRUE(p.IsWindowOpen());
	p.stop.RunAction();
	EXPECT_TRUE(WaitFor([&] { return running == 0; }, 5000));
	for (Thread& x : t)
		x.Wait();
	// Every step counted once, also the ones that saw the Cancel.
	EXPECT_EQ(p.GetPos(), steps + workers);
}

// A worker feeds the whole run while the GUI thread only asks for a cancel now and then, as a
// caller's loop does: the bar on the screen reaches the end soon after the worker's last step.
TEST_F(ProgressCase, TheWindowCatchesUpWithAWorkersLastStep) {
	PeerFolder folder("progress-catch-up");
	Progress p("Item %d", 20000);
	p.SetShowDelay(0);
	std::atomic<bool> done{false};
	Thread worker;
	worker.Run([&] {
		for (int i = 1; i <= 20000; i++) {
			p.SetPos(i);
			if (i % 50 == 0)
				Sleep(1);
		}
		done = true;
	});
	while (!done) {
		p.Canceled();
		Sleep(5);
	}
	worker.Wait();
	ASSERT_TRUE(p.IsWindowOpen());
	// The bar's pixels at a tenth and at nine tenths of its inner width, the same colour once
	// the filled part covers both.
	Rect r = p.pi.ScreenViewRect(), m = p.pi.GetMargins();
	int y = r.top + (r.GetSize().cy + m.top - m.bottom) / 2;
	int inner = r.GetSize().cx - m.left - m.right;
	auto full = [&] {
		String out;
		folder.Shell(Sprintf("import -window root -crop 1x1+%d+%d txt:- | tail -1; "
		                     "import -window root -crop 1x1+%d+%d txt:- | tail -1",
		                     r.left + m.left + inner / 10, y, r.left + m.left + inner * 9 / 10, y), &out);
		Vector<String> px = SplitByChar(out, '\n');
		return px.GetCount() == 2 && px[0].Mid(px[0].Find(' ')) == px[1].Mid(px[1].Find(' '));
	};
	int start = GetElapsedTicks(0);
	bool shown = false;
	while (!shown && GetElapsedTicks(start) < 3000) {
		p.Canceled();
		shown = p.pi.GetActual() == 20000 && p.info.GetText() == "Item 20000" && full();
	}
	EXPECT_TRUE(shown) << p.pi.GetActual() << " " << p.info.GetText().Begin();
	if (const char *keep = getenv("QEL_SCREENSHOT_DIR"))
		folder.Shell(String("import -window root ") + keep + "/progress-final.png");
	p.CloseWindow();
}

} // namespace
