#pragma once

// Every window of the program applies its texts in the current language through Nationality(): once
// when it loads and again, for every open window at once, when the user picks another language
// (ApplyNationalityToAllWindows, Nationality.h). A window class derives from its Qt widget class and
// from TavoWindow, and its Nationality() calls ApplyNationality(this, ...) plus its own extra texts.
class TavoWindow {
public:
    virtual ~TavoWindow() = default;
    virtual void Nationality() = 0;

protected:
    TavoWindow() = default;
    TavoWindow(const TavoWindow&) = default;
    TavoWindow& operator=(const TavoWindow&) = default;
};
