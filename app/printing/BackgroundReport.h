#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class Preview21;
class PreviewDocument;
class UnitWorker;

// Builds the reports a viewer shows off the window's thread, so that a long report (the maximal
// configuration's runs to hundreds of pages) never stops the window: each Show() prepares a new page
// document on the window's thread (its device and orientation, which ask the printer layer), builds it
// on a worker, and puts its pages in the viewer (PreviewDocument::AdoptPages) when it is complete. The
// viewer meanwhile keeps showing the report it has.
//
// A newer Show() stops the build in progress (its pages never reach the viewer): only the latest
// report is shown. A build that fails is reported under `where` and leaves the viewer empty rather
// than showing an out-of-date report. Destroying the object stops the build in progress and waits for
// its end.
class BackgroundReport : public QObject {
    Q_OBJECT

public:
    using Prepare = std::function<void(PreviewDocument& doc)>;
    // Builds into `doc`; checks `stop` between its parts (ReportPage::ThrowIfStopped).
    using Build = std::function<void(PreviewDocument& doc, const std::atomic<bool>& stop)>;

    BackgroundReport(Preview21& viewer, QString where, QObject* parent = nullptr);
    ~BackgroundReport() override;

    void Show(const Prepare& prepare, Build build);
    // A build is under way.
    bool Building() const;

signals:
    // The latest report is in the viewer.
    void Shown();
    // The latest report failed (after its error report).
    void Failed();

private:
    Preview21& viewer_;
    QString where_;
    std::unique_ptr<UnitWorker> worker_;
    std::shared_ptr<std::atomic<bool>> stop_;  // of the latest build
    quint64 latest_ = 0;
};
