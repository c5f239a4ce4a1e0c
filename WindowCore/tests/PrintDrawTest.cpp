// The printer target where no printer exists: a document that cannot start, and the dots
// mapping with native mode on a device at another resolution than 600 dpi.
#include "GdiFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A dots target on a memory DC that claims 300 dpi, as a 300-dpi printer's DC would be set up.
class Dots300 : public SystemDraw {
public:
	explicit Dots300(HDC dc) : SystemDraw(dc) {
		style = DOTS | PRINTER;
		nativeDpi = Size(300, 300);
		SetPrinterMapping();
	}
};

} // namespace

TEST(PrintDraw, ADocumentThatCannotStartIsAborted) {
	DibDC dib(10, 10);
	{
		PrintDraw w(dib.dc, "Qel test");
		EXPECT_TRUE(w.IsAborted());
		w.BeginPage();
		w.FillRect(0, 0, 10, 10, Color(0, 0, 0));
		w.EndPage();
		EXPECT_TRUE(w.IsAborted());
	}
	EXPECT_EQ(dib.At(9, 9), Px(0, 0, 0)); // drawing still reached the DC; the spooler calls did not
}

TEST(PrintDraw, NativeModeSwitchesToDevicePixelsAndBack) {
	DibDC dib(100, 100);
	Dots300 w(dib.dc);
	EXPECT_EQ(w.GetCaps(), 0x15u);
	w.PushOffset(100, 60);
	w.FillRect(0, 0, 20, 20, Color(255, 0, 0)); // 600 dpi units: at (50, 30), 10 pixels wide
	EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect(50, 30, 60, 40));
	w.BeginNative();
	w.BeginNative();
	EXPECT_EQ(w.GetCaps(), 0x1Du);
	w.FillRect(0, 0, 2, 2, Color(0, 0, 255)); // device pixels at the converted origin
	EXPECT_EQ(dib.At(50, 30), Px(0, 0, 255));
	EXPECT_EQ(dib.At(52, 30), Px(255, 0, 0));
	w.EndNative();
	EXPECT_EQ(w.GetCaps(), 0x1Du);
	w.EndNative();
	EXPECT_EQ(w.GetCaps(), 0x15u);
	dib.Fill(RGB(255, 255, 255));
	w.FillRect(0, 0, 20, 20, Color(0, 128, 0)); // back in dots at the saved origin
	EXPECT_EQ(dib.Bounds(RGB(255, 255, 255)), Rect(50, 30, 60, 40));
	w.PopState();
}
