#pragma once

// The destinations and orientations of the preview control's interface.

enum PrintDestConstants : int {
    ePrtDestPreview = 0,
    ePrtDestPrinter = 1,
};

enum PrintOrientConstant : int {
    ePrtOrientNoChange = -1,
    ePrtOrientPortrait = 1,
    ePrtOrientLandscape = 2,
};
