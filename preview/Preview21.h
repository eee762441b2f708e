#pragma once

#include <QFrame>
#include <QHash>
#include <QSize>
#include <QTimer>

#include "PreviewDocument.h"

class PageImage;
class QAction;
class QLabel;
class QScrollBar;
class QStatusBar;
class QToolBar;

// The preview control as the host places it on a window: a page document (Document(), the drawing
// interface) and the viewer of its stored pages.
//
// The viewer shows one page at a time in one of two zoom modes: off, the whole page is visible; on,
// the page fills the view and scrolls. A toolbar ("First", "Previous", "Next", "Last", "Print",
// "Zoom", "Close"), two scroll bars, and a status bar whose "Page" panel reads "3 / 12". Keys (the
// control sees them before its children): arrows scroll by a tenth of the view, Page Up and Page Down
// by a view, Enter toggles the zoom, Escape asks to close. A double click on the page, the "Zoom"
// button and Enter toggle the zoom, which is kept per user (ZoomSetting) and is the initial zoom of
// every viewer created afterwards.
//
// Resizing hides the page and the scroll bars and lays them out again 500 ms after the last resize of
// a burst, so dragging a window edge costs one layout.
class Preview21 : public QFrame {
    Q_OBJECT

public:
    explicit Preview21(QWidget* parent = nullptr);
    ~Preview21() override;

    PreviewDocument& Document() { return *document_; }
    const PreviewDocument& Document() const { return *document_; }

    // Lays the page out again for the current size and zoom and shows the current page.
    void Refresh();

    bool HideExit() const { return hideExit_; }
    void setHideExit(bool hide);
    bool HidePrint() const { return hidePrint_; }
    void setHidePrint(bool hide);
    // 0 no border, 1 a thin single line.
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);

    bool Zoomed() const { return mZoom; }
    int ShownPage() const { return mPage; }  // 0-based
    QAction* Button(const QString& key) const { return buttons_.value(key); }
    QSize sizeHint() const override { return {444, 312}; }

    // The parts of the viewer.
    QToolBar* tbrTools;
    QScrollBar* ScrollV;
    QScrollBar* ScrollH;
    QWidget* shpCorner;
    QStatusBar* sbrStatus;
    QLabel* pagePanel;  // the status bar's "Page" panel
    QWidget* pageArea;  // the view the page lies in
    PageImage* imgPage;
    QTimer tmrResize;

signals:
    void CallPrint();
    void ClosePreview();
    // After every layout of the page (for whoever needs to know, as the tests do).
    void PagesLaidOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildScrollBars();
    void buttonClicked(const QString& key);
    bool handleKey(int key);
    void LayoutPages(bool fromEndDoc = false);
    void ShowPage();
    void ZoomToggle();
    void positionPage();
    QSize pageSizeFor(double aspect) const;
    void scrollBy(QScrollBar* bar, int delta);
    void documentEnded();

    PreviewDocument* document_;
    QHash<QString, QAction*> buttons_;
    int mPage = 0;
    bool mZoom = false;
    bool hideExit_ = false;
    bool hidePrint_ = false;
    int borderStyle_ = 0;
    int viewWidth_ = 0;   // W: width of the view, scroll bar excluded
    int viewHeight_ = 0;  // H: height of the view, toolbar, status bar and scroll bar excluded
};
