#pragma once

class VigilMemClass;

// The window of the configuration report on screen (wPreview) implements this interface; the main
// window finds it among the open windows after every change of its configuration image.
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

// Redraws the configuration preview with the main window's gclsConf when that window is open;
// nothing otherwise. Errors are reported as "Global.RefreshConfPreview".
void RefreshConfPreview();
