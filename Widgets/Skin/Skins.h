// The skins: functions that give the whole widget set its look by setting style colours,
// replacing pictures of CtrlsImg and CtrlImg and writing fields of the widgets' style records
// (SkinWrite). Each runs inside the skin application (SetSkin), which resets everything first.
#pragma once

namespace Qel {

void HostPlatformSkin(); // the host system's look: its theme, else the Classic skin
void ClassicSkin();
void StandardSkin();
void GraySkin();
void DarkSkin();
void FlatSkin();
void FlatGraySkin();
void FlatDarkSkin();

// The step the skins share: effects level 2, sliding pop-ups, CtrlsImg in the style colours.
void HostSkinPrologue();

// The contrast of two colours by their relative luminance: 1 for equal ones, 21 for black on
// white. An ink darkened or lightened as little as it takes to reach min against each of the
// backgrounds (unchanged when it does already; when it must move, toward black or white,
// whichever stands out more from the first).
double ColorContrast(Color a, Color b);
Color  ReadableInk(Color ink, std::initializer_list<Color> backgrounds, double min = 3);
// The step every skin takes once its colours are set: the disabled ink readable on faces,
// menus and paper, the menus' key-text ink on menus.
void   KeepTextsReadable();

// The classic bevel: a and b the outer top-left and bottom-right lines, c and e the inner
// ones, the centre filled; an 8 x 8 nine-patch picture, or drawn into any rectangle.
Image ClassicFrameImage(Color a, Color b, Color c, Color e, Color fill);
void  DrawButtonFrame(Draw& w, const Rect& r, Color a, Color b, Color c, Color e, Color fill);

// A look kept for programs; nothing in the widgets reads it.
void  SetSkinExtraLook(const Value& look, bool onlyIfNull = false);
Value GetSkinExtraLook();

// Looks of every framed widget derived from four push-button pictures (and their text
// colours); with alternative set eight of each, the second four the alternatives.
void ChSynthetic(Image *img, Color *text, bool alternative = false);
// The common body of the synthetic skins: roundness in unscaled pixels, the face and the
// scroll-bar colour, and a brightness adjustment for each of the four states.
void MakeSyntheticSkin(int roundness, Color face, Color second, const int (&adjust)[4]);

// Image analysis of ChSynthetic; pixels are unmultiplied first.
Color AverageColorInside(const Image& img, int margin);
Color AverageColorInRect(const Image& img, const Rect& r);
Color GuessBorderColor(const Image& img);
int   GuessCornerRound(const Image& img);

} // namespace Qel
