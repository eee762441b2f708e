#pragma once

#include <QString>
#include <memory>

class PageResources;
class PreviewPage;

// One print job on one device. Pages are streamed: each page is drawn on the device when it is added
// and nothing of it is kept. The job takes effect only at Finish(): the PDF device writes through the
// atomic file writer (a temporary file in the chosen file's folder, flushed and put in its place at
// Finish()); a printer's spooled job is sent at Finish(). Cancel(), a failed page, or destroying an
// unfinished job leave nothing: no PDF file (an existing one keeps its old content), no printed sheet.
//
// Errors are RunTimeError: 52 when the PDF device has no file name, a file error (FileError: 76 path
// not found, 70 permission denied, 61 disk full, 75 otherwise) when the PDF file cannot be written, its
// name in the description, and 482 when the printer refuses the job or a page.
class PrintJob {
public:
    PrintJob(const QString& deviceName, const QString& title, const QString& pdfFileName);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void AddPage(const PreviewPage& page, const PageResources& resources);
    void Finish();
    void Cancel();

    bool IsOpen() const;
    int PagesSent() const;
    const QString& DeviceName() const { return deviceName_; }

    class Output;

private:
    QString deviceName_;
    std::unique_ptr<Output> output_;
    int pages_ = 0;
};
