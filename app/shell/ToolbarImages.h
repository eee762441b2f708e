#pragma once

#include <QIcon>
#include <QString>

class QStyle;

// The image list of the main toolbar (imlTools): one picture per button key, taken from the desktop's
// icon theme, with one of the style's standard pictures where the theme has none.
class ToolbarImages {
public:
    // The picture of the key; a null icon for a key without one.
    static QIcon Picture(const QString& key, const QStyle* style);
    static bool HasPicture(const QString& key);
};
