#pragma once

#include <QString>

// The viewer's zoom mode, kept per user for every host of the preview control: the settings file
// tavo/OrlanPreview.conf of the user's configuration folder ($XDG_CONFIG_HOME), section "Preview",
// key "Zoom", "1" when zoomed and "0" otherwise.
namespace ZoomSetting {

QString FilePath();
bool Read();  // false when never stored
void Write(bool zoomed);

}  // namespace ZoomSetting
