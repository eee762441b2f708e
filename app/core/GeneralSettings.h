#pragma once

#include <QString>

// The ini section "General": the language of the texts, whether the configuration preview reopens
// at startup, and the configuration editor's last page.
namespace GeneralSettings {

// The name of the chosen language column; "" while none has been chosen (the first run).
QString ReadLanguage();
void WriteLanguage(const QString& language);

// "Preview" is not 0. A value beyond the integers raises the overflow error (6).
bool ReadPreviewOpen();
void WritePreviewOpen(bool open);

// "ConfigTab": the editor's last page, 0 when none was kept.
int ReadConfigTab();
void WriteConfigTab(int tab);

// "LastFolder": the folder of the last file chosen in a file dialog; "" when none was.
QString ReadLastFolder();
void WriteLastFolder(const QString& folder);

}  // namespace GeneralSettings
