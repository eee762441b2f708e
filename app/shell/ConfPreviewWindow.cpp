/*
 * Refreshes the first widget that implements ConfPreviewWindow with the main window's
 * configuration; it does nothing without a main window and stops after one preview.
 */
#include "ConfPreviewWindow.h"

#include <QApplication>
#include <QWidget>

#include "ErrorHandling.h"
#include "wMain.h"

void RefreshConfPreview() {
    TrappedCall("Global.RefreshConfPreview", [] {
        wMain* main = wMain::Instance();
        if (!main)
            return;
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* preview = dynamic_cast<ConfPreviewWindow*>(widget)) {
                preview->RefreshConfiguration(main->gclsConf());
                return;
            }
        }
    });
}
