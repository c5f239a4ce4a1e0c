// Shared helpers of the widget tests: pictures made of coloured areas, painting into a GDI
// image target and reading its pixels back, and a skin cycle for one test.
#pragma once

#include <Widgets/Widgets.h>
#include <gtest/gtest.h>

#include "DrawFixtures.h"

#include <atomic>
#include <functional>
#include <initializer_list>

namespace QelTest {

// An opaque picture whose pixel (x, y) is colorAt(x, y).
inline Qel::Image PictureOf(int cx, int cy, std::function<Qel::Color(int, int)> colorAt,
                          Qel::Point hot = Qel::Point(0, 0), Qel::Point spot2 = Qel::Point(0, 0)) {
	Qel::ImageBuffer b(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			Qel::Color c = colorAt(x, y);
			b[y][x] = Qel::RGBA{(Qel::byte)c.GetB(), (Qel::byte)c.GetG(), (Qel::byte)c.GetR(), 255};
		}
	b.SetHotSpot(hot);
	b.Set2ndSpot(spot2);
	return Qel::Image(b);
}

// Paints into a white cx x cy GDI image and hands back the result.
inline Qel::Image Painted(int cx, int cy, std::function<void(Qel::Draw&)> paint,
                          Qel::Color background = Qel::Color(255, 255, 255)) {
	Qel::ImageDraw w(cx, cy);
	w.FillRect(0, 0, cx, cy, background);
	paint(w);
	return w.MakeImage(false);
}

inline Qel::Color At(const Qel::Image& img, int x, int y) {
	Qel::RGBA p = img[y][x];
	return Qel::Color(p.r, p.g, p.b);
}

// The colours of a row (or a column) of the image, from..to inclusive.
inline std::vector<Qel::Color> Row(const Qel::Image& img, int y, int from, int to) {
	std::vector<Qel::Color> v;
	for(int x = from; x <= to; x++)
		v.push_back(At(img, x, y));
	return v;
}

inline std::vector<Qel::Color> Column(const Qel::Image& img, int x, int from, int to) {
	std::vector<Qel::Color> v;
	for(int y = from; y <= to; y++)
		v.push_back(At(img, x, y));
	return v;
}

// Runs one skin cycle with skin applied, and a plain cycle at the end of the scope.
struct SkinScope {
	explicit SkinScope(std::function<void()> skin) { Apply(skin); }
	~SkinScope() { Apply([] {}); }
	static void Apply(std::function<void()> skin) {
		Qel::ResetSkinValues();
		skin();
		Qel::ReapplySkinValues();
	}
};

// The built-in looks and pictures (no skin function) for one test, the prior skin after it.
struct BuiltInLooks {
	void (*prior)() = Qel::GetSkinFunction();
	BuiltInLooks() { Qel::SetSkin(nullptr); }
	~BuiltInLooks() { Qel::SetSkin(prior); }
};

// Answers the window messages until done() holds, for at most ms; whether it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
	for(int t = 0; t < ms && !done(); t += 5) {
		Qel::ProcessEvents();
		Sleep(5);
	}
	Qel::ProcessEvents();
	return done();
}

inline void PumpFor(int ms) {
	WaitFor([] { return false; }, ms);
}

// Runs work on another thread while this one answers the window messages (the loop of a menu
// or a drag that the work starts runs inside them), then goes on answering them for ms.
inline void PumpingWhile(const std::function<void()>& work, int ms = 200) {
	std::atomic<bool> done = false;
	Qel::Thread t;
	t.Run([&] {
		work();
		done = true;
	});
	while(!done) {
		Qel::ProcessEvents();
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	PumpFor(ms);
}

} // namespace QelTest
