/*
 * A Show starts a build. Each build carries its own shared stop flag and a generation number. A
 * newer Show raises the older flag and increments latest_, so callbacks from an older build see a
 * stale number and leave the viewer alone.
 */
#include "BackgroundReport.h"

#include "Preview21.h"
#include "PreviewDocument.h"
#include "ReportPage.h"
#include "UnitWorker.h"

BackgroundReport::BackgroundReport(Preview21& viewer, QString where, QObject* parent)
    : QObject(parent), viewer_(viewer), where_(std::move(where)), worker_(std::make_unique<UnitWorker>()) {}

BackgroundReport::~BackgroundReport() {
    // Stops the build in progress before the worker is destroyed, so the wait that follows is
    // short.
    if (stop_)
        *stop_ = true;
    worker_.reset();  // waits for the build in progress
}

bool BackgroundReport::Building() const {
    return worker_->Busy();
}

void BackgroundReport::Show(const Prepare& prepare, Build build) {
    if (stop_)
        *stop_ = true;
    auto stop = std::make_shared<std::atomic<bool>>(false);
    stop_ = stop;
    // For example, a second Show makes latest_ 2, and the first build's callbacks, holding 1,
    // return without touching the viewer.
    const quint64 generation = ++latest_;
    auto doc = std::make_shared<PreviewDocument>();
    // The new document takes the title of the one shown.
    doc->setDocTitle(viewer_.Document().DocTitle());
    prepare(*doc);
    worker_->Post(
        where_,
        [doc, stop, build = std::move(build)]() -> bool {
            try {
                build(*doc, *stop);
                return true;
            } catch (const ReportPage::Stopped&) {
                return false;
            }
        },
        [this, doc, generation](bool complete) {
            // complete is false when the build threw ReportPage::Stopped.
            if (!complete || generation != latest_)
                return;
            viewer_.Document().AdoptPages(*doc);
            emit Shown();
        },
        [this, generation] {
            if (generation != latest_)
                return;
            viewer_.Document().Clear();
            emit Failed();
        });
}
