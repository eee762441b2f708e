#pragma once

// The units of the drawing interface's coordinate system (its ScaleMode), with the device numbering
// the hosts know: 0 user scale, 1 twips, 2 points, 3 pixels, 4 characters, 5 inches, 6 millimetres,
// 7 centimetres. A pixel is a screen pixel of 96 to the inch; a character cell is 120 twips wide and
// 240 twips high.
namespace ScaleModes {

inline constexpr int kUser = 0;
inline constexpr int kTwips = 1;
inline constexpr int kPoints = 2;
inline constexpr int kPixels = 3;
inline constexpr int kCharacters = 4;
inline constexpr int kInches = 5;
inline constexpr int kMillimetres = 6;
inline constexpr int kCentimetres = 7;

inline constexpr double kMmPerPixel = 25.4 / 96.0;

bool IsUnit(int mode);  // 1 to 7

// Millimetres in one unit of a mode other than the user scale, across and down.
double MmPerUnitX(int mode);
double MmPerUnitY(int mode);

}  // namespace ScaleModes
