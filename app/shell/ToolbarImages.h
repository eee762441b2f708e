#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class QStyle;

// The image list of the main toolbar (imlTools): one picture per button key, taken from the desktop's
// icon theme, with one of the style's standard pictures where the theme has none.
class ToolbarImages {
public:
    // The picture of the key; a null icon for a key without one.
    static QIcon Picture(const QString& key, const QStyle* style);
    // The picture of a disabled button: grey and faded to 30 %.
    static QImage DisabledLook(const QImage& picture);
    // Without an icon theme from the desktop (a bare X server, the offscreen platform), the freedesktop
    // theme Adwaita when it is installed, so that the buttons keep their usual pictures.
    static void ChooseIconTheme();
};
