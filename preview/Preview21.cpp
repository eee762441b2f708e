/*
 * Shows one page of a PreviewDocument, sized by the zoom mode, inside a frame that also holds a
 * toolbar, two scroll bars and a status bar. LayoutPages places these parts and measures the view;
 * ShowPage then sizes the page for that view, sets the scroll ranges and positions it;
 * positionPage moves it as the bars change. Document signals reset the current page or show the
 * first one when a document ends. Keys pressed anywhere inside the frame go through handleKey, and
 * a burst of resizes is folded into one layout by the single-shot tmrResize.
 */
#include "Preview21.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "PageImage.h"
#include "ViewerIcons.h"
#include "ZoomSetting.h"

namespace {

// Each key names an action, its icon and its entry in buttons_; an empty string stands for a
// separator.
const char* const kButtonKeys[] = {"First", "Previous", "Next", "Last", "", "Print", "Zoom", "", "Close"};

}  // namespace

// The document is a child QObject of the viewer, so it is deleted together with the viewer.
Preview21::Preview21(QWidget* parent) : QFrame(parent), document_(new PreviewDocument(this)) {
    setObjectName("Preview21");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette workspace = palette();
    workspace.setColor(QPalette::Window, palette().color(QPalette::Dark));
    setPalette(workspace);

    buildToolbar();
    buildScrollBars();
    pageArea = new QWidget(this);
    pageArea->setObjectName("pageArea");
    imgPage = new PageImage(pageArea);
    imgPage->setObjectName("imgPage");
    imgPage->hide();
    sbrStatus = new QStatusBar(this);
    sbrStatus->setObjectName("sbrStatus");
    sbrStatus->setSizeGripEnabled(false);
    sbrStatus->setAutoFillBackground(true);
    pagePanel = new QLabel(sbrStatus);
    pagePanel->setObjectName("Page");
    sbrStatus->addWidget(pagePanel);
    // This must follow the creation of every part: each child present now stops taking focus and
    // sends its events through eventFilter, so the arrow keys reach handleKey instead of a scroll
    // bar.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
        child->installEventFilter(this);
    }

    tmrResize.setObjectName("tmrResize");
    tmrResize.setSingleShot(true);
    // Every resize restarts the timer, so the layout runs 500 ms after the last resize of a burst.
    tmrResize.setInterval(500);
    tmrResize.setTimerType(Qt::PreciseTimer);
    connect(&tmrResize, &QTimer::timeout, this, [this] { LayoutPages(); });
    connect(imgPage, &PageImage::DoubleClicked, this, [this] { ZoomToggle(); });

    // Clearing leaves the document one empty page, so showing page 0 is always possible.
    connect(document_, &PreviewDocument::PagesCleared, this, [this] {
        mPage = 0;
        ShowPage();
    });
    connect(document_, &PreviewDocument::SurfaceReset, this, [this] { imgPage->hide(); });
    connect(document_, &PreviewDocument::PageAdded, this,
            [this](int count) { pagePanel->setText(QString::number(count)); });
    connect(document_, &PreviewDocument::DocumentEnded, this, [this] { documentEnded(); });

    // The saved zoom is read only after the buttons exist; LayoutPages later turns it into the
    // Zoom icon.
    mZoom = ZoomSetting::Read();
}

Preview21::~Preview21() = default;

void Preview21::buildToolbar() {
    tbrTools = new QToolBar(this);
    tbrTools->setObjectName("tbrTools");
    tbrTools->setMovable(false);
    tbrTools->setFloatable(false);
    tbrTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrTools->setAutoFillBackground(true);
    for (const char* key : kButtonKeys) {
        if (*key == '\0') {
            tbrTools->addSeparator();
            continue;
        }
        QAction* action = tbrTools->addAction(ViewerIcon(key), QString());
        action->setObjectName(key);
        const QString name = key;
        connect(action, &QAction::triggered, this, [this, name] { buttonClicked(name); });
        buttons_.insert(name, action);
    }
}

void Preview21::buildScrollBars() {
    ScrollV = new QScrollBar(Qt::Vertical, this);
    ScrollV->setObjectName("ScrollV");
    ScrollH = new QScrollBar(Qt::Horizontal, this);
    ScrollH->setObjectName("ScrollH");
    shpCorner = new QWidget(this);
    shpCorner->setObjectName("shpCorner");
    shpCorner->setAutoFillBackground(true);
    for (QScrollBar* bar : {ScrollV, ScrollH}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { positionPage(); });
        connect(bar, &QScrollBar::sliderMoved, this, [this] { positionPage(); });
    }
}

void Preview21::Refresh() {
    LayoutPages();
}

void Preview21::setHideExit(bool hide) {
    hideExit_ = hide;
    // The button is looked up by its key, which must match an entry of kButtonKeys; an unknown key
    // would give a null action.
    buttons_.value("Close")->setVisible(!hide);
}

void Preview21::setHidePrint(bool hide) {
    hidePrint_ = hide;
    buttons_.value("Print")->setVisible(!hide);
}

void Preview21::setBorderStyle(int style) {
    borderStyle_ = style;
    setFrameShape(style == 1 ? QFrame::Box : QFrame::NoFrame);
    setLineWidth(1);
}

// --- Layout ---------------------------------------------------------------------------------------

QSize Preview21::pageSizeFor(double aspect) const {
    // The page aspect is height over width, as h = W * aspect shows. viewFlatter is true when the
    // view is flatter than the page. Example, a view of 400 by 300 (0.75) and a page aspect of
    // 1.414: zoom off gives 212 by 300, the whole page; zoom on gives 400 by 566, which scrolls
    // vertically. A zero-width view counts as flatter than any page.
    const double W = viewWidth_, H = viewHeight_;
    const double view = W > 0 ? H / W : 0.0;
    const bool viewFlatter = view < aspect;
    double w, h;
    if (mZoom == viewFlatter) {  // zoom on in a flat view, zoom off in a tall one: as wide as the view
        w = W;
        h = W * aspect;
    } else {
        h = H;
        w = H / aspect;
    }
    return {int(std::lround(w)), int(std::lround(h))};
}

void Preview21::LayoutPages(bool fromEndDoc) {
    tmrResize.stop();
    const QRect inner = contentsRect();
    // With no room there is no layout, the page is not shown and PagesLaidOut is not emitted.
    if (inner.width() < 1 || inner.height() < 1)
        return;
    buttons_.value("Zoom")->setIcon(ViewerIcon(mZoom ? "ZoomMinus" : "ZoomPlus"));

    const int toolbarHeight = tbrTools->sizeHint().height();
    const int statusHeight = sbrStatus->sizeHint().height();
    const int barWidth = ScrollV->sizeHint().width();
    const int barHeight = ScrollH->sizeHint().height();
    tbrTools->setGeometry(inner.left(), inner.top(), inner.width(), toolbarHeight);
    sbrStatus->setGeometry(inner.left(), inner.bottom() + 1 - statusHeight, inner.width(), statusHeight);
    const int T = inner.top() + toolbarHeight;
    // The view is what remains once the bars are taken out. Example: a 444 by 312 inside with a 30
    // toolbar, a 20 status bar and 16-pixel scroll bars gives a view of 428 by 246. The values are
    // clamped at zero.
    viewWidth_ = std::max(inner.width() - barWidth, 0);
    viewHeight_ = std::max(inner.height() - toolbarHeight - statusHeight - barHeight, 0);
    const int L = inner.left();
    shpCorner->setGeometry(L + viewWidth_, T + viewHeight_, barWidth, barHeight);
    ScrollV->setGeometry(L + viewWidth_, T, barWidth, viewHeight_);
    ScrollH->setGeometry(L, T + viewHeight_, viewWidth_, barHeight);
    pageArea->setGeometry(L, T, viewWidth_, viewHeight_);

    // documentEnded calls ShowPage itself right after this, so skipping it here saves showing the
    // page twice.
    if (!fromEndDoc)
        ShowPage();
    ScrollV->show();
    ScrollH->show();
    shpCorner->show();
    emit PagesLaidOut();
}

void Preview21::ShowPage() {
    pagePanel->clear();
    const int last = document_->PageCount() - 1;
    // An out-of-range page falls back to the first one and leaves the panel empty. The document
    // always keeps at least one page, so Page(0) exists.
    if (mPage < 0 || mPage > last) {
        mPage = 0;
    } else {
        pagePanel->setText(QString("%1 / %2").arg(mPage + 1).arg(last + 1));
    }
    buttons_.value("First")->setEnabled(mPage > 0);
    buttons_.value("Previous")->setEnabled(mPage > 0);
    buttons_.value("Next")->setEnabled(mPage < last);
    buttons_.value("Last")->setEnabled(mPage < last);

    const QSize size = pageSizeFor(document_->Page(mPage).Geometry().Aspect());
    imgPage->resize(size);
    imgPage->SetPage(document_, mPage);

    // The range covers the part of the page beyond the view, a page step is one view, and a single
    // step is a tenth of it. Example: a view of 246 and a page 566 high give a range of 0 to 320,
    // a page step of 246 and a single step of 24. A bar is enabled only when there is something to
    // scroll.
    const auto setBar = [](QScrollBar* bar, int extent, int pageExtent) {
        const int maximum = std::max(pageExtent - extent, 0);
        bar->setRange(0, maximum);
        bar->setPageStep(extent > 0 ? extent : std::max(maximum, 1));
        bar->setSingleStep(extent > 0 ? std::max(extent / 10, 1) : 1);
        bar->setEnabled(bar->minimum() < bar->maximum());
    };
    setBar(ScrollV, viewHeight_, size.height());
    setBar(ScrollH, viewWidth_, size.width());
    positionPage();
    imgPage->show();
}

void Preview21::positionPage() {
    const int width = imgPage->width();
    // A page narrower than the view is centred and the horizontal bar is ignored; vertically the
    // page always starts at the top, moved up by the bar's value. Example: a page 212 wide in a
    // view 428 wide sits at x = 108.
    const int left = width <= viewWidth_ ? (viewWidth_ - width) / 2 : -ScrollH->value();
    imgPage->move(left, -ScrollV->value());
}

void Preview21::ZoomToggle() {
    // The page stays hidden until LayoutPages shows it again at its new size; if the layout
    // returns early, it stays hidden.
    imgPage->hide();
    mZoom = !mZoom;
    ZoomSetting::Write(mZoom);
    LayoutPages();
}

void Preview21::documentEnded() {
    mPage = 0;
    LayoutPages(true);
    ShowPage();
}

// --- Input --------------------------------------------------------------------------------------

void Preview21::buttonClicked(const QString& key) {
    // last is never below 0, because the document always keeps at least one page.
    const int last = document_->PageCount() - 1;
    if (key == "First") {
        mPage = 0;
        ShowPage();
    } else if (key == "Previous") {
        if (mPage > 0) {
            --mPage;
            ShowPage();
        }
    } else if (key == "Next") {
        if (mPage < last) {
            ++mPage;
            ShowPage();
        }
    } else if (key == "Last") {
        mPage = last;
        ShowPage();
    } else if (key == "Print") {
        emit CallPrint();
    } else if (key == "Zoom") {
        ZoomToggle();
    } else if (key == "Close") {
        emit ClosePreview();
    }
}

void Preview21::scrollBy(QScrollBar* bar, int delta) {
    bar->setValue(std::clamp(bar->value() + delta, bar->minimum(), bar->maximum()));
}

bool Preview21::handleKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            scrollBy(ScrollH, -ScrollH->singleStep());
            return true;
        case Qt::Key_Right:
            scrollBy(ScrollH, ScrollH->singleStep());
            return true;
        case Qt::Key_Up:
            scrollBy(ScrollV, -ScrollV->singleStep());
            return true;
        case Qt::Key_Down:
            scrollBy(ScrollV, ScrollV->singleStep());
            return true;
        case Qt::Key_PageUp:
            scrollBy(ScrollV, -ScrollV->pageStep());
            return true;
        case Qt::Key_PageDown:
            scrollBy(ScrollV, ScrollV->pageStep());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ZoomToggle();
            return true;
        case Qt::Key_Escape:
            emit ClosePreview();
            return true;
        default:
            return false;
    }
}

void Preview21::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key()))
        event->accept();
    else
        QFrame::keyPressEvent(event);
}

bool Preview21::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes a key handled for a child, so that child never sees it; any other
    // event goes on to the child as usual.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QFrame::eventFilter(watched, event);
}

// A burst of resizes costs one layout, 500 ms after the last one; meanwhile nothing is shown stretched.
void Preview21::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // While the window is hidden, showEvent does the layout, so there is nothing to defer.
    if (!window()->isVisible())
        return;
    ScrollV->hide();
    ScrollH->hide();
    shpCorner->hide();
    imgPage->hide();
    tmrResize.start();
}

void Preview21::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    LayoutPages();
}
