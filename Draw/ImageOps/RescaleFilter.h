// Rescaling with a chosen resampling kernel: sampled once into fixed-point tables shared by
// every call, applied over a support that widens with the reduction (at most 31 taps a side),
// with fewer fractional bits the wider it gets.
#pragma once

namespace Qel {

enum RescaleFilterKind {
	FilterBox,       // radius 1
	FilterTriangle,  // 1
	FilterBSpline,   // 2, cubic B-spline
	FilterQuadratic, // 2, quadratic B-spline
	FilterMitchell,  // 2, B = C = 1/3
	FilterHermite,   // 2, B = C = 0
	FilterLanczos2,  // 2
	FilterLanczos3,  // 3
	FilterLanczos4,  // 4
	FilterLanczos5,  // 5
	FILTER_COUNT
};

typedef double (*RescaleKernel)(double x);

// The kernel and radius of a filter number; null for a number outside the table.
RescaleKernel GetRescaleKernel(int filter, int *radius = nullptr);
// 2 radius 2^precision + 1 entries, entry i = trunc(k(i / 2^precision - radius) 2^precision);
// made once and kept until the process ends.
const int *GetRescaleKernelTable(RescaleKernel kernel, int radius, int precision);

// The source rectangle rescaled to the size: empty for an empty size or rectangle, fully
// transparent for a radius of 0. Resolution kept, spots and dots (0, 0). Rows after a cancel
// by the callback stay transparent.
Image RescaleFilter(const Image& img, Size sz, const Rect& src, RescaleKernel kernel, int radius,
                    ProgressCallback progress = ProgressCallback());
Image RescaleFilter(const Image& img, Size sz, RescaleKernel kernel, int radius,
                    ProgressCallback progress = ProgressCallback());
Image RescaleFilter(const Image& img, int cx, int cy, RescaleKernel kernel, int radius,
                    ProgressCallback progress = ProgressCallback());
// By filter number: Null is RescaleImage (the callback unused); a number outside the table
// gives the empty image.
Image RescaleFilter(const Image& img, Size sz, const Rect& src, int filter,
                    ProgressCallback progress = ProgressCallback());
Image RescaleFilterWhole(const Image& img, Size sz, int filter, ProgressCallback progress = ProgressCallback());
Image RescaleFilterWhole(const Image& img, int cx, int cy, int filter, ProgressCallback progress = ProgressCallback());

} // namespace Qel
