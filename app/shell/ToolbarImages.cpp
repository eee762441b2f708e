/*
 * Supplies toolbar icons by menu key. Each key maps to a freedesktop theme icon name and to a
 * QStyle standard pixmap used when the theme lacks that name. Picture copies the chosen icon at
 * several sizes and adds a faded grey disabled pixmap for each size. ChooseIconTheme, when no real
 * theme is set, looks for Adwaita in the known icon folders; calling it before Picture lets
 * fromTheme search that theme.
 */
#include "ToolbarImages.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QStandardPaths>
#include <QStyle>
#include <map>

namespace {

struct ImageSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
};

const std::map<QString, ImageSource>& images() {
    // The same seventeen keys as MainToolbarKeys; Picture returns an empty icon for any key not
    // listed.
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

QImage ToolbarImages::DisabledLook(const QImage& picture) {
    // Converted so that every pixel is a 32-bit QRgb that can be edited in place through scanLine.
    QImage faded = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            const int gray = qGray(line[x]);
            // Grey at 30% of the original opacity: an opaque pixel with alpha 255 gets 255*3/10 =
            // 76, because integer division rounds down.
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]) * 3 / 10);
        }
    }
    return faded;
}

QIcon ToolbarImages::Picture(const QString& key, const QStyle* style) {
    const auto it = images().find(key);
    if (it == images().end())
        return {};
    // Without a style the fallback is an empty icon, so an unthemed name then yields an empty icon
    // as well.
    const QIcon standard = style ? style->standardIcon(it->second.fallback) : QIcon();
    const QIcon theme = QIcon::fromTheme(QString::fromLatin1(it->second.themeName), standard);
    // Many theme pictures are grey already; the style's own disabled look of them is hard to tell from
    // the enabled one. A disabled button gets a faded grey picture of its own.
    QIcon picture;
    // Sizes the icon cannot render are skipped; if none render, the theme icon is returned as it
    // is, without the faded disabled look.
    for (const int size : {16, 22, 24, 32, 48}) {
        const QPixmap normal = theme.pixmap(size);
        if (normal.isNull())
            continue;
        picture.addPixmap(normal, QIcon::Normal);
        picture.addPixmap(QPixmap::fromImage(DisabledLook(normal.toImage())), QIcon::Disabled);
    }
    return picture.isNull() ? theme : picture;
}

void ToolbarImages::ChooseIconTheme() {
    const QString current = QIcon::themeName();
    // A theme already set by the desktop is kept; only an empty name or the bare "hicolor"
    // fallback lets Adwaita be tried.
    if (!current.isEmpty() && current != "hicolor")
        return;
    // Without a desktop, Qt does not look in the system's icon folders either.
    QStringList folders = QIcon::themeSearchPaths();
    // Appends each system "icons" folder not already searched, keeping Qt's own paths first.
    for (const QString& folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                           QStandardPaths::LocateDirectory))
        if (!folders.contains(folder))
            folders << folder;
    for (const QString& folder : folders) {
        // The first folder holding an Adwaita index.theme is used; if none has one, the theme and
        // search paths stay unchanged.
        if (QFileInfo(QDir(folder).filePath("Adwaita/index.theme")).isFile()) {
            QIcon::setThemeSearchPaths(folders);
            QIcon::setThemeName("Adwaita");
            return;
        }
    }
}
