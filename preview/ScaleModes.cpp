/*
 * Converts a ScaleMode unit into millimetres across and down. Points give 25.4/72 ≈ 0.353 mm. A
 * character is 120 twips (2.117 mm) across but 240 twips (4.233 mm) down. Millimetres, the user
 * scale and unknown modes fall to the default of 1.0.
 */
#include "ScaleModes.h"

namespace ScaleModes {

namespace {
constexpr double kMmPerTwip = 25.4 / 1440.0;
}

bool IsUnit(int mode) {
    return mode >= kTwips && mode <= kCentimetres;
}

double MmPerUnitX(int mode) {
    switch (mode) {
        case kTwips:
            return kMmPerTwip;
        case kPoints:
            return 25.4 / 72.0;
        case kPixels:
            return kMmPerPixel;
        case kCharacters:
            return 120 * kMmPerTwip;
        case kInches:
            return 25.4;
        case kCentimetres:
            return 10.0;
        default:
            return 1.0;
    }
}

double MmPerUnitY(int mode) {
    return mode == kCharacters ? 240 * kMmPerTwip : MmPerUnitX(mode);
}

}  // namespace ScaleModes
