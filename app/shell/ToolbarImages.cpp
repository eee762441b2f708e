#include "ToolbarImages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStyle>
#include <map>

namespace {

struct ImageSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

const std::map<QString, ImageSource>& images() {
    static const std::map<QString, ImageSource> table = {
        {"mnuFileQuit", {"application-exit", QStyle::SP_DialogCloseButton}},
        {"mnuFileNew", {"document-new", QStyle::SP_FileIcon}},
        {"mnuFileOpen", {"document-open", QStyle::SP_DialogOpenButton}},
        {"mnuFileSave", {"document-save", QStyle::SP_DialogSaveButton}},
        {"mnuFilePrint", {"document-print", QStyle::SP_FileDialogDetailedView}},
        {"mnuFilePreview", {"document-print-preview", QStyle::SP_FileDialogContentsView}},
        {"mnuVigilRead", {"go-down", QStyle::SP_ArrowDown}},
        {"mnuVigilWrite", {"go-up", QStyle::SP_ArrowUp}},
        {"mnuTrans", {"dialog-warning", QStyle::SP_MessageBoxWarning}},
        {"mnuMaintVigil", {"emblem-system", QStyle::SP_ComputerIcon}},
        {"mnuMaintListeModule", {"format-justify-fill", QStyle::SP_FileDialogListView}},
        {"mnuMaintAffectModule", {"system-run", QStyle::SP_DriveHDIcon}},
        {"mnuMaintHistRead", {"document-open-recent", QStyle::SP_BrowserReload}},
        {"mnuConfigGest", {"document-properties", QStyle::SP_FileDialogInfoView}},
        {"mnuConfigPc", {"computer", QStyle::SP_DesktopIcon}},
        {"mnuHelpIndex", {"help-contents", QStyle::SP_MessageBoxQuestion}},
        {"mnuHelpAbout", {"help-about", QStyle::SP_MessageBoxInformation}},
    };
    return table;
}

}  // namespace

QIcon ToolbarImages::Picture(const QString& key, const QStyle* style) {
    const auto it = images().find(key);
    if (it == images().end())
        return {};
    const QIcon standard = style ? style->standardIcon(it->second.fallback) : QIcon();
    return QIcon::fromTheme(QString::fromLatin1(it->second.themeName), standard);
}

void ToolbarImages::ChooseIconTheme() {
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != "hicolor")
        return;
    // Without a desktop, Qt does not look in the system's icon folders either.
    QStringList folders = QIcon::themeSearchPaths();
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                           QStandardPaths::LocateDirectory))
        if (!folders.contains(folder))
            folders << folder;
    for (const QString& folder : folders) {
        if (QFileInfo(QDir(folder).filePath("Adwaita/index.theme")).isFile()) {
            QIcon::setThemeSearchPaths(folders);
            QIcon::setThemeName("Adwaita");
            return;
        }
    }
}
