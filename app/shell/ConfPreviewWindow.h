#pragma once

class VigilMemClass;

// The window of the configuration report on screen (wPreview) implements this interface; the main
// window finds it among its windows after every change of the session's configuration image.
class ConfPreviewWindow {
public:
    virtual ~ConfPreviewWindow() = default;
    // Takes the image to show, puts the preview control's output back to the screen and redraws the
    // configuration report (mclsConf, Output, DoPrintConfig).
    virtual void RefreshConfiguration(VigilMemClass& conf) = 0;

protected:
    ConfPreviewWindow() = default;
    ConfPreviewWindow(const ConfPreviewWindow&) = default;
    ConfPreviewWindow& operator=(const ConfPreviewWindow&) = default;
};
