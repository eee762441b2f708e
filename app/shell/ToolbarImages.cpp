#include "ToolbarImages.h"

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
        {"mnuFilePrint", {"document-print", QStyle::SP_FileDialogContentsView}},
        {"mnuFilePreview", {"document-print-preview", QStyle::SP_FileDialogInfoView}},
        {"mnuVigilRead", {"go-down", QStyle::SP_ArrowDown}},
        {"mnuVigilWrite", {"go-up", QStyle::SP_ArrowUp}},
        {"mnuTrans", {"dialog-warning", QStyle::SP_MessageBoxWarning}},
        {"mnuMaintVigil", {"preferences-system-time", QStyle::SP_ComputerIcon}},
        {"mnuMaintListeModule", {"view-list-details", QStyle::SP_FileDialogListView}},
        {"mnuMaintAffectModule", {"system-run", QStyle::SP_DriveHDIcon}},
        {"mnuMaintHistRead", {"document-open-recent", QStyle::SP_FileDialogDetailedView}},
        {"mnuConfigGest", {"document-properties", QStyle::SP_DirIcon}},
        {"mnuConfigPc", {"preferences-system", QStyle::SP_DesktopIcon}},
        {"mnuHelpIndex", {"help-contents", QStyle::SP_DialogHelpButton}},
        {"mnuHelpAbout", {"help-about", QStyle::SP_MessageBoxInformation}},
    };
    return table;
}

}  // namespace

QIcon ToolbarImages::Picture(const QString& key, const QStyle* style) {
    const auto it = images().find(key);
    if (it == images().end()) return {};
    const QIcon standard = style ? style->standardIcon(it->second.fallback) : QIcon();
    return QIcon::fromTheme(QString::fromLatin1(it->second.themeName), standard);
}

bool ToolbarImages::HasPicture(const QString& key) {
    return images().count(key) > 0;
}
