#pragma once

#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>
#include <stdexcept>

#include "PreviewDocument.h"
#include "PrintSettings.h"

class ReportTexts;

// What both reports share: the footer of every page, the way a report runs on a document, and how a
// report built off the window's thread is stopped.
namespace ReportPage {

// The texts the footer prints: 20001 (the word before the page number) and 1618 (the date pattern).
inline constexpr int kPageWord = 20001;
inline constexpr int kDatePattern = 1618;

// The footer of page `page` (every page): the word of text 20001, the page number and two spaces,
// ending at the right edge, one and a half lines above the bottom edge; on that line at the left
// edge, in 0.8 times the font size, two spaces and the print date in the pattern of text 1618; a line
// across the page one and a half lines below the bottom margin. Plain type, whatever the page ended
// with (the document gives its font back after the page event).
void DrawFooter(PreviewDocument& doc, int page, const QDateTime& printDate, const ReportTexts& texts);

// The page set-up of a report from the print settings: printer and orientation, font, millimetres,
// margins.
void SetUp(PreviewDocument& doc, const PrintSettings& settings);

// Starts a new page when the next `lines` lines, from the current position, would not all fit above
// the bottom margin; a page that has just begun is kept (the lines could fit on no page).
void KeepTogether(PreviewDocument& doc, int lines);

// A number in at least two digits ("05").
QString TwoDigits(int number);

// The report was stopped (StopRequested) before it was complete.
class Stopped : public std::runtime_error {
public:
    Stopped() : std::runtime_error("the report was stopped") {}
};

// Throws Stopped when `stop` is set: a report checks it between its parts.
void ThrowIfStopped(const std::atomic<bool>* stop);

// Runs `body` (StartDoc ... EndDoc) with the report's page handlers installed on `doc`, and takes them
// off afterwards, whatever happens. When `body` fails, the document's print job is abandoned
// (KillDoc): a failed report leaves no output file and no half job; the failure reaches the caller.
void Run(PreviewDocument& doc, PreviewDocument::PageEventHandler beforeNewPage,
         PreviewDocument::PageEventHandler afterNewPage, const std::function<void()>& body);

}  // namespace ReportPage
