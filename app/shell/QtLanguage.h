#pragma once

#include <QString>

// Qt's own texts (the buttons of message and input boxes, the file and folder dialogs) in the language
// of the program's texts: the locale code that the text database gives for the current language
// (text 9010: "en", "fr"...) chooses Qt's translation (qtbase_<code>.qm) from Qt's translations folder.
// Called at startup and whenever the user picks another language; a language without a translation
// leaves Qt's texts in English.
void ApplyQtLanguage();

// The locale code of the current language ("" when the text database gives none).
QString CurrentLocaleCode();
