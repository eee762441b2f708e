// The history viewer on the offscreen platform: a history file opened, sorted, saved and opened again;
// the unit's own history read from the simulated unit, a read that fails part-way, the erase and the
// unit's print; the history report previewed, printed to a PDF and set up, in both modes.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeView>

#include "AlerionSettings.h"
#include "EventColumns.h"
#include "EventListView.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "HistoryFile.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "PdfTools.h"
#include "Preview21.h"
#include "PreviewDocument.h"
#include "PrinterDevices.h"
#include "QStringPrinter.h"
#include "ReportRecorder.h"
#include "WindowOnSimulator.h"
#include "wHistoFile.h"

namespace {

// Drives the history viewer window against the simulated unit and a temporary folder, checking the
// window, its menus, the host's status panels and the files it writes. The fixture points the
// history folder setting at the temporary folder and replaces the global file box with a handler
// that records every request and answers from a queue; the handler is restored on teardown. Tests
// open windows through open, so the fixture deletes any still alive, and start asynchronous
// commands through run, which waits for jobEnded and for the window to stop being busy. The print
// fixture further empties the printer list and reads back preview page texts.
class HistoFileWindow : public WindowOnSimulator {
protected:
    HistoFileWindow() {
        // The folder path is written before any window opens, so the Open and Save as boxes start
        // in the temporary folder, as the initialDirectory checks expect.
        HistoFilesSettings::WritePath(folder.path());
        // Each file box request is recorded for later checks; answers are taken from the front of
        // fileAnswers, and an empty queue returns an empty string, which the viewer treats as a
        // cancelled box.
        previousFileBox_ = SetFileBoxHandler([this](const FileBoxRequest& request) {
            fileBoxes.push_back(request);
            if (fileAnswers.empty())
                return QString();
            const QString answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
    }
    ~HistoFileWindow() override {
        // QPointer turns null once a window has been deleted elsewhere, for example after close
        // and its deferred delete, so data() yields null and the delete does nothing.
        for (QPointer<wHistoFile>& window : windows) delete window.data();
        // Restores the handler saved in the constructor so later tests do not reach this fixture's
        // queue.
        SetFileBoxHandler(previousFileBox_);
    }

    wHistoFile* open(wHistoFile::Mode mode) {
        // Keeps the window in windows so the destructor deletes it even when a test stops early.
        wHistoFile* window = wHistoFile::Open(*session, viewerHost, mode);
        windows.push_back(window);
        return window;
    }
    // Runs a command and waits until its jobs are done and shown.
    template <class Command>
    void run(wHistoFile* window, Command command) {
        // The spy is attached before the command so that a jobEnded emitted during command()
        // itself is counted. The wait needs both a signal and Busy() false; a timeout fails
        // fatally, but that only returns from run, not from the calling test.
        QSignalSpy ended(window, &wHistoFile::jobEnded);
        command();
        ASSERT_TRUE(waitFor([&] { return ended.count() > 0 && !window->Busy(); }));
    }
    static QStringList column(const EventTableModel& list, int c) {
        QStringList texts;
        // Index c picks one column per row, cast to size_t for the columns container; column 1
        // holds the date text in the tests below.
        for (int row = 0; row < list.Count(); ++row) texts << list.Row(row).columns[size_t(c)];
        return texts;
    }
    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Bytes are written as given, with no text encoding, so tests can store Latin-1 accented
        // bytes.
        f.write(bytes);
    }
    void storeAlarms(int count) {
        // The arguments cycle so events differ: i=0 gives (1, 1, 0xF2, 1), i=1 gives (2, 2, 0xF2,
        // 2), and the second value wraps back to 1 after 24 events.
        for (int i = 0; i < count; ++i) sim.AddEvent(1 + i % 2, 1 + i % 24, 0xF2, 1 + i % 2);
    }
    std::vector<int> commandCodes() const {
        std::vector<int> codes;
        // Only the code of each command sent to the simulator is kept, in sending order.
        for (const UnitCommand& c : sim.Commands()) codes.push_back(c.code);
        return codes;
    }
    std::vector<std::pair<int, int>> bufferReads() const {
        std::vector<std::pair<int, int>> reads;
        // Keeps function-3 requests whose address lies in 256..511 as (address, count) pairs, in
        // the order sent.
        for (const SimRequest& r : sim.Requests())
            if (r.function == 3 && r.address >= 256 && r.address < 512)
                reads.emplace_back(r.address, r.count);
        return reads;
    }

    // QTemporaryDir removes the folder and its contents when the fixture is destroyed, so each
    // test starts from an empty history folder.
    QTemporaryDir folder;
    // Receives the panel texts and panel visibilities the viewer sets, so tests can read them
    // back.
    RecordingHost viewerHost;
    std::vector<QPointer<wHistoFile>> windows;
    std::vector<FileBoxRequest> fileBoxes;
    std::deque<QString> fileAnswers;
    // Collects the error reports the viewer raises; tests expect it empty unless they provoke a
    // failure.
    ReportRecorder reports;

private:
    FileBoxHandler previousFileBox_;
};

// ---- file mode ----

TEST_F(HistoFileWindow, AFileOpenedSortedByDateAndSavedOpensAgainTheSame) {
    // Tab-separated fields with CRLF line ends; the first line is a header, so five lines give
    // four rows, one of them with fewer fields and no valid date. The literal is split after \xe9
    // because a hex escape takes every following hex digit, and \xe9fa would otherwise form one
    // escape.
    writeFile("200803.his",
              "Date\tType\tModule\tVoie\t\xc9v\xe9nement\tTexte\r\n"
              "07/03/2008 09:00:00\tKT410\t03\t12\tAlarme\tHall - Porte\r\n"
              "05/03/2008 14:30:15\tKT610\t01\t02\tD\xe9"
              "faut\t\r\n"
              "not a date\tKT410\t\t\tFault\r\n"
              "06/03/2008 08:00:00\tKT410\t03\t\tRetour\tCaf\xe9\r\n");
    wHistoFile* window = open(wHistoFile::Mode::File);
    // Queued before the click so the file box it opens finds this answer.
    fileAnswers.push_back(file("200803.his"));
    run(window, [&] { window->mnuFileOpen_Click(); });
    ASSERT_EQ(fileBoxes.size(), 1u);
    EXPECT_FALSE(fileBoxes[0].save);
    EXPECT_EQ(fileBoxes[0].title, GetText("23"));
    EXPECT_EQ(fileBoxes[0].filter, GetText("32"));
    EXPECT_EQ(fileBoxes[0].filterIndex, 2);
    EXPECT_EQ(QDir(fileBoxes[0].initialDirectory), QDir(folder.path()));
    // Four rows: the header is not one, the undated line is.
    ASSERT_EQ(window->List().Count(), 4);
    EXPECT_EQ(window->windowTitle(), "200803.his");
    EXPECT_EQ(window->DocTitle(), "200803.his");
    EXPECT_EQ(viewerHost.PanelText("Prompt"), file("200803.his"));
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "4");

    // A click on the date column's title sorts by date (the undated line first: it has no key).
    run(window, [&] {
        // The click lands 5 pixels inside header section 1, the date column, going through the
        // real header rather than lvwHisto_ColumnClick; it runs inside run because sorting ends
        // with jobEnded.
        QTest::mouseClick(window->lvwHisto->header()->viewport(), Qt::LeftButton, {},
                          QPoint(window->lvwHisto->header()->sectionViewportPosition(1) + 5, 5));
    });
    EXPECT_EQ(column(window->List(), 1), (QStringList{"not a date", "05/03/2008 14:30:15",
                                                      "06/03/2008 08:00:00", "07/03/2008 09:00:00"}));
    EXPECT_TRUE(window->lvwHisto->header()->isSortIndicatorShown());
    EXPECT_EQ(window->lvwHisto->header()->sortIndicatorSection(), 1);
    run(window, [&] { window->lvwHisto_ColumnClick(1); });
    EXPECT_EQ(column(window->List(), 1).first(), "07/03/2008 09:00:00") << "a second click reverses";
    // A third click returns to ascending order, so the file saved and reopened below is in date
    // order.
    run(window, [&] { window->lvwHisto_ColumnClick(1); });

    // Save as proposes the caption in the history folder; the name typed without a suffix gets .his.
    fileAnswers.push_back(file("copy"));
    // The queued answer has no suffix; the box's defaultSuffix makes the written file copy.his.
    run(window, [&] { window->mnuFileSaveAs_Click(); });
    ASSERT_EQ(fileBoxes.size(), 2u);
    EXPECT_TRUE(fileBoxes[1].save);
    EXPECT_EQ(fileBoxes[1].fileName, "200803.his");
    EXPECT_EQ(fileBoxes[1].title, GetText("24"));
    EXPECT_EQ(fileBoxes[1].defaultSuffix, "his");
    ASSERT_TRUE(QFile::exists(file("copy.his")));

    // A second window reads the saved copy; row-by-row equality shows that saving keeps the sorted
    // order and every column.
    wHistoFile* again = open(wHistoFile::Mode::File);
    run(again, [&] { again->OpenFile(file("copy.his")); });
    ASSERT_EQ(again->List().Count(), window->List().Count());
    for (int row = 0; row < again->List().Count(); ++row)
        EXPECT_EQ(again->List().Row(row).columns, window->List().Row(row).columns) << row;
    // In ascending order row 2 is the 06/03 line; its text, stored as the Latin-1 byte \xe9, comes
    // back as "Café" after save and reopen.
    EXPECT_EQ(again->List().Row(2).columns[5], "Retour");
    EXPECT_EQ(again->List().Row(2).columns[6], QString::fromUtf8("Café"));
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(HistoFileWindow, AFileThatCannotBeReadLeavesTheListAsItWas) {
    writeFile("a.his", "header\r\n05/03/2008 14:30:15\tKT410\t01\t01\tAlarm\r\n");
    wHistoFile* window = open(wHistoFile::Mode::File);
    run(window, [&] { window->OpenFile(file("a.his")); });
    // The missing file fails inside the open job: one report with the place and number shown,
    // while the list and title stay those of a.his.
    run(window, [&] { window->OpenFile(file("missing.his")); });
    ASSERT_EQ(reports.reports.size(), 1u);
    EXPECT_EQ(reports.reports[0].where, "wHistoFile.mnuFileOpen_Click");
    EXPECT_EQ(reports.reports[0].number, 53);
    EXPECT_EQ(window->List().Count(), 1);
    EXPECT_EQ(window->windowTitle(), "a.his");

    // A cancelled file box changes nothing but the count panel.
    window->mnuFileOpen_Click();
    // mnuFileOpen_Click is called outside run because a cancelled box starts no job, so no
    // jobEnded would come; Busy() false confirms nothing is pending.
    EXPECT_FALSE(window->Busy());
    EXPECT_EQ(window->List().Count(), 1);
    // The count panel is cleared although the rows stay.
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "");
}

TEST_F(HistoFileWindow, ALargeListGivesWayToTheNextFileAndToTheListsClose) {
    QByteArray large = "Date\tType\tModule\tVoie\tEvent\tText\r\n";
    // Builds 12000 rows after the header, from day 1+i%28, hour i/60%24, minute i%60 and module
    // 1+i%64, each padded to two digits; i=61 gives 06/03/2008 01:01:00 on module 62.
    for (int i = 0; i < 12000; ++i)
        large += QString("%1/03/2008 %2:%3:00\tKT410\t%4\t01\tAlarm\t\r\n")
                     .arg(1 + i % 28, 2, 10, QChar('0'))
                     .arg(i / 60 % 24, 2, 10, QChar('0'))
                     .arg(i % 60, 2, 10, QChar('0'))
                     .arg(1 + i % 64, 2, 10, QChar('0'))
                     .toLatin1();
    writeFile("large.his", large);
    writeFile("small.his",
              "header\r\n05/03/2008 14:30:15\tKT410\t01\t01\tAlarm\r\n"
              "06/03/2008 14:30:15\tKT410\t01\t02\tFault\r\n");
    wHistoFile* window = open(wHistoFile::Mode::File);
    run(window, [&] { window->OpenFile(file("large.his")); });
    ASSERT_EQ(window->List().Count(), 12000);
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "12000");

    // Opening the small file replaces all 12000 rows with its two.
    run(window, [&] { window->OpenFile(file("small.his")); });
    ASSERT_EQ(window->List().Count(), 2);
    EXPECT_EQ(window->List().Row(1).columns[EventColumns::Event], "Fault");
    EXPECT_EQ(window->windowTitle(), "small.his");

    run(window, [&] { window->OpenFile(file("large.his")); });
    ASSERT_EQ(window->List().Count(), 12000);
    // Close is synchronous: called outside run, the list is empty and the view hidden as soon as
    // it returns.
    window->mnuFileClose_Click();
    EXPECT_EQ(window->List().Count(), 0);
    EXPECT_TRUE(window->lvwHisto->isHidden());
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "");
    EXPECT_TRUE(reports.reports.empty());
}

TEST_F(HistoFileWindow, EachModeHasItsOwnMenuWithPreviewAndPrint) {
    wHistoFile* files = open(wHistoFile::Mode::File);
    // The File menu shows only in file mode and the unit menu only in unit mode, yet each window
    // holds both menus, so both are checked below.
    EXPECT_TRUE(files->mnuFile->menuAction()->isVisible());
    EXPECT_FALSE(files->mnuHistVigil->menuAction()->isVisible());
    wHistoFile* unit = open(wHistoFile::Mode::Unit);
    EXPECT_FALSE(unit->mnuFile->menuAction()->isVisible());
    EXPECT_TRUE(unit->mnuHistVigil->menuAction()->isVisible());
    for (wHistoFile* window : {files, unit}) {
        EXPECT_FALSE(window->mnuFilePreviewClose->isEnabled());
        EXPECT_FALSE(window->mnuHistVigilPreviewClose->isEnabled());
        // Enabling is updated when a menu is about to show, so the signal is emitted by hand, with
        // no menu popped up on the offscreen platform.
        emit window->mnuFile->aboutToShow();
        emit window->mnuHistVigil->aboutToShow();
        EXPECT_TRUE(window->mnuFileOpen->isEnabled());
        EXPECT_TRUE(window->mnuFileSaveAs->isEnabled());
        EXPECT_TRUE(window->mnuHistVigilSave->isEnabled());
        // The preview hidden: preview, print and print setup, not closing the preview.
        for (QAction* item :
             {window->mnuFilePreview, window->mnuFilePrint, window->mnuFilePrintSetup,
              window->mnuHistVigilPreview, window->mnuHistVigilPrint, window->mnuHistVigilPrintSetup})
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        EXPECT_FALSE(window->mnuFilePreviewClose->isEnabled());
        EXPECT_FALSE(window->mnuHistVigilPreviewClose->isEnabled());
    }
    // MenuCaption reports through found whether a caption exists for that menu name, so an empty
    // text equal on both sides cannot pass alone.
    bool found = false;
    EXPECT_EQ(unit->mnuHistVigilClear->text(), MenuCaption("mnuHistVigilClear", &found));
    EXPECT_TRUE(found);
}

TEST_F(HistoFileWindow, WhileOpenTheEventPanelsShowAndThePromptComesBackAfter) {
    // The prompt text set before opening is cleared while the viewer is open and put back on
    // close.
    viewerHost.panels["Prompt"] = "before";
    // Histo6 gives column 4 its starting width in twips; the check allows 15 twips for rounding
    // through pixels.
    SetIniParam("Alerion", "Histo6", "2500");
    QPointer<wHistoFile> window = open(wHistoFile::Mode::File);
    EXPECT_EQ(viewerHost.PanelText("Prompt"), "");
    EXPECT_TRUE(viewerHost.panelsVisible.value("SepEvents"));
    EXPECT_TRUE(viewerHost.panelsVisible.value("LblEvents"));
    EXPECT_TRUE(viewerHost.panelsVisible.value("NbrEvents"));
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_NEAR(EventListView::WidthsTwips(window->lvwHisto)[4], 2500, 15);
    window->lvwHisto->setColumnWidth(EventColumns::Scribe, 300);
    // Converted while the window still exists, since the conversion needs its view.
    const int scribe = EventListView::PixelsToTwips(window->lvwHisto, 300);

    window->close();
    // close() leads to a deferred delete; flushing DeferredDelete events makes it happen now, so
    // the QPointer turns null and the panels are restored.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(viewerHost.PanelText("Prompt"), "before");
    EXPECT_FALSE(viewerHost.panelsVisible.value("SepEvents"));
    EXPECT_FALSE(viewerHost.panelsVisible.value("LblEvents"));
    EXPECT_FALSE(viewerHost.panelsVisible.value("NbrEvents"));
    // Column 4's width is saved as it was read, and index 5 of the saved widths holds the Scribe
    // width set above.
    EXPECT_NEAR(AlerionSettings::ReadHistoColumns()[4], 2500, 15) << "kept as it was shown";
    EXPECT_EQ(AlerionSettings::ReadHistoColumns()[5], scribe);
}

// ---- unit mode ----

TEST_F(HistoFileWindow, TheUnitsHistoryIsReadWithItsScribeTextsAndNothingIsToldToTheUnit) {
    storeAlarms(45);
    const std::vector<UnitEvent> before = sim.Events();
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    ASSERT_EQ(window->List().Count(), 45);
    EXPECT_FALSE(window->Incomplete());
    EXPECT_EQ(window->windowTitle(), "Vigil");
    EXPECT_EQ(viewerHost.PanelText("Prompt"), "Vigil");
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "45");
    // 45 events come in three reads at addresses 256, 276 and 296, of counts 120, 120 and 30: each
    // block of 20 events takes 120, and the last block holds the remaining 5 (30 = 5 × 6).
    EXPECT_EQ(bufferReads(), (std::vector<std::pair<int, int>>{{256, 120}, {276, 120}, {296, 30}}));
    for (int code : commandCodes()) EXPECT_NE(code, 34) << "no events-received command";
    // Reading leaves the unit's events and their transfer flags unchanged.
    EXPECT_EQ(sim.Events().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(sim.Events()[i].transferFlag, before[i].transferFlag);
    // A read sets mclsConf; the test for a silent unit expects it still null.
    ASSERT_NE(window->mclsConf(), nullptr);
    // The demo site labels module 1, channel 1.
    const EventRow::Columns& first = window->List().Row(0).columns;
    EXPECT_EQ(first[EventColumns::Module], "01");
    EXPECT_EQ(first[EventColumns::Channel], "01");
    EXPECT_FALSE(first[EventColumns::Scribe].isEmpty());
    EXPECT_FALSE(first[EventColumns::SortKey].isEmpty()) << "a valid date has its sort key";
    EXPECT_TRUE(boxes.empty());

    // A second reading keeps the configuration it read the first time.
    sim.ClearRequests();
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    EXPECT_EQ(window->List().Count(), 45);
    // After ClearRequests, fewer than 10 requests means the configuration was not read again; the
    // 45 events alone take three.
    EXPECT_LT(sim.RequestCount(), 10u);

    // Saving proposes "Vigil" in the history folder.
    fileAnswers.push_back(file("unit"));
    run(window, [&] { window->mnuHistVigilSave->trigger(); });
    ASSERT_EQ(fileBoxes.size(), 1u);
    EXPECT_EQ(fileBoxes[0].fileName, "Vigil");
    EXPECT_EQ(QDir(fileBoxes[0].initialDirectory), QDir(folder.path()));
    // The saved file is read back on its own and holds 45 lines, one per event.
    const HistoryFileLines saved = ReadHistoryFile(file("unit.his"));
    ASSERT_FALSE(saved.failure);
    EXPECT_EQ(saved.lines.size(), 45u);
}

TEST_F(HistoFileWindow, AReadThatFailsOnTheSecondBlockShowsHowFarItWentAndCannotBeSaved) {
    storeAlarms(45);
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    // Only requests at address 276, the second block, go unanswered, so the first 20 events
    // arrive.
    sim.SetFault("silent,address=276");
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    EXPECT_EQ(window->List().Count(), 20);
    EXPECT_TRUE(window->Incomplete());
    // Text 1392 takes the count read and the total; the containment check guards against a text
    // that drops either number.
    const QString text = GetText("1392").arg(20).arg(45);
    EXPECT_TRUE(text.contains("20") && text.contains("45"));
    ASSERT_EQ(boxes.size(), 1u);
    // The box joins the general failure text and the partial count with a newline.
    EXPECT_EQ(boxes[0].text, GetText("10100") + "\n" + text);
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    // The count panel shows read/total while the list is incomplete.
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "20/45");
    EXPECT_EQ(viewerHost.PanelText("Prompt"), text);

    emit window->mnuHistVigil->aboutToShow();
    EXPECT_FALSE(window->mnuHistVigilSave->isEnabled());
    // Save as on an incomplete list shows the partial message instead of a file box.
    window->mnuFileSaveAs_Click();
    EXPECT_TRUE(fileBoxes.empty()) << "no file is asked for";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, text);
    // SaveAs refuses directly as well and writes no file.
    EXPECT_FALSE(window->SaveAs(file("partial.his")));
    EXPECT_FALSE(QFile::exists(file("partial.his")));

    // Once the unit answers again, a complete reading can be saved.
    sim.ClearFaults();
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    EXPECT_EQ(window->List().Count(), 45);
    EXPECT_FALSE(window->Incomplete());
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "45");
    // SaveAs returns at once while the writing runs as a job, hence the wait before checking that
    // the file exists.
    EXPECT_TRUE(window->SaveAs(file("whole.his")));
    ASSERT_TRUE(waitIdle(*window));
    EXPECT_TRUE(QFile::exists(file("whole.his")));
}

TEST_F(HistoFileWindow, TheEraseIsConfirmedWaitedForAndTheHistoryReadAgain) {
    storeAlarms(3);
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    ASSERT_EQ(window->List().Count(), 3);

    // Cancelled: nothing is sent.
    answers.push_back(MsgAnswer::Cancel);
    // Called outside run because a cancelled confirmation starts no job; the box offers OK and
    // Cancel with Cancel as default.
    window->mnuHistVigilClear_Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, GetText("1393"));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(boxes[0].defaultAnswer, MsgAnswer::Cancel);
    EXPECT_FALSE(window->Busy());
    // No command with code 33 reached the simulator.
    for (int code : commandCodes()) EXPECT_NE(code, 33);

    answers.push_back(MsgAnswer::Ok);
    run(window, [&] { window->mnuHistVigilClear_Click(); });
    // The last command is 33 followed by five zeros; the simulator then holds no events, and the
    // viewer's fresh read finds none.
    EXPECT_EQ(commands().back(), (std::vector<int>{33, 0, 0, 0, 0, 0}));
    EXPECT_EQ(sim.Events().size(), 0u);
    EXPECT_EQ(window->List().Count(), 0) << "read again after the erase";
    EXPECT_EQ(viewerHost.PanelText("NbrEvents"), "0");
    // Two boxes in all, the cancelled and the accepted confirmation, so a successful erase reports
    // nothing.
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(HistoFileWindow, AnEraseOrAPrintTheUnitDoesNotTakeIsTold) {
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    run(window, [&] { window->mnuHistVigilPrintBus_Click(); });
    // Without a fault the print command is sent and no box is shown.
    EXPECT_EQ(commands().back(), (std::vector<int>{54, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(boxes.empty());

    sim.SetFault("silent");
    run(window, [&] { window->mnuHistVigilPrintBus_Click(); });
    answers.push_back(MsgAnswer::Ok);
    run(window, [&] { window->mnuHistVigilClear_Click(); });
    // Three boxes: the failed print, the erase confirmation answered OK, then the failed erase;
    // both failures show the general text alone with the exclamation icon.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, GetText("10100"));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(boxes[2].text, GetText("10100"));
    EXPECT_EQ(boxes[2].icon, MsgIcon::Exclamation);
}

TEST_F(HistoFileWindow, AUnitThatDoesNotAnswerLeavesTheWindowAsItWas) {
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    sim.SetFault("silent");
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    ASSERT_EQ(boxes.size(), 1u);
    // The reason in plain words (no answer in time) and the device.
    EXPECT_TRUE(boxes[0].text.startsWith(GetText("10100") + "\n\n" + GetText("9030")))
        << boxes[0].text.toStdString();
    // The message names the device of the session's link.
    EXPECT_TRUE(boxes[0].text.contains(DeviceOf(session->Link()))) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].icon, MsgIcon::Critical);
    // With no answer nothing is read: no configuration, and the title stays empty.
    EXPECT_EQ(window->mclsConf(), nullptr) << "no configuration read";
    EXPECT_EQ(window->windowTitle(), "");
}

}  // namespace

// ---- preview and print ----

// The viewer's report in a private data folder (its print settings), with no printer installed: the
// print settings offer the PDF device alone.
class HistoFilePrint : public HistoFileWindow {
protected:
    // The printer list source returns no printers, so the print settings offer only the PDF
    // device; the destructor restores the previous source.
    HistoFilePrint() {
        previousPrinters_ = PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    }
    ~HistoFilePrint() override { PrinterDevices::SetPrinterListSource(previousPrinters_); }

    // The texts of page `index` of the preview, in the order drawn.
    static QStringList pageTexts(const wHistoFile& window, int index = 0) {
        // The page at index must exist in the preview document; only Text operations are gathered,
        // in drawing order.
        const PreviewPage& page = window.Prvw->Document().Page(index);
        QStringList texts;
        for (const PageOp& op : page.Ops())
            if (op.kind == PageOp::Text)
                texts << page.TextOf(op).toString();
        return texts;
    }
    // Triggers the preview and waits for its report.
    static bool preview(wHistoFile& window, QAction* item) {
        // The spy is attached before trigger so a report shown during the trigger is counted.
        QSignalSpy shown(&window, &wHistoFile::reportShown);
        item->trigger();
        return waitFor([&] { return shown.count() > 0; });
    }

    // Gives the report its own data folder for print settings, so tests do not share printer
    // choices.
    PrivateDataDirectory data;
    // Answers the modal dialogs each test expects by object name and records any unexpected one.
    ModalDriver modals;

private:
    PrinterDevices::PrinterListSource previousPrinters_;
};

TEST_F(HistoFilePrint, TheFilesReportIsPreviewedInFrontOfTheListAndPrintedToAPdf) {
    writeFile("200803.his",
              "Date\tType\tModule\tVoie\tEvent\tText\r\n"
              "07/03/2008 09:00:00\tKT410\t03\t12\tAlarm\tHall door\r\n"
              "05/03/2008 14:30:15\tKT610\t01\t02\tFault\t\r\n");
    wHistoFile* window = open(wHistoFile::Mode::File);
    run(window, [&] { window->OpenFile(file("200803.his")); });
    // One click sorts by date ascending, so the 05/03 fault comes before the 07/03 alarm.
    run(window, [&] { window->lvwHisto_ColumnClick(1); });  // by date: the fault first
    emit window->mnuFile->aboutToShow();
    EXPECT_TRUE(window->mnuFilePreview->isEnabled());
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());
    EXPECT_FALSE(window->mnuFilePreviewClose->isEnabled());

    ASSERT_TRUE(preview(*window, window->mnuFilePreview));
    EXPECT_TRUE(window->PreviewShown());
    // The preview takes the list's geometry, covering it instead of needing its own place.
    EXPECT_EQ(window->Prvw->geometry(), window->lvwHisto->geometry());
    const QStringList shown = pageTexts(*window);
    EXPECT_TRUE(shown.contains("200803.his"));
    EXPECT_TRUE(shown.contains("Hall door"));
    ASSERT_TRUE(shown.contains("Fault") && shown.contains("Alarm"));
    // Drawing order follows the list's order.
    EXPECT_LT(shown.indexOf("Fault"), shown.indexOf("Alarm"));
    // While it is shown: no open, close, preview or print setup; its close and print.
    emit window->mnuFile->aboutToShow();
    for (QAction* item :
         {window->mnuFileOpen, window->mnuFileClose, window->mnuFilePreview, window->mnuFilePrintSetup})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(window->mnuFilePreviewClose->isEnabled());
    EXPECT_TRUE(window->mnuFilePrint->isEnabled());

    // Print: the printer page, then the PDF, proposed after the file.
    modals.expect("wConfigImp",
                  [](QWidget* dialog) { dialog->findChild<QPushButton*>("cmdBoutons_1")->click(); });
    // cmdBoutons_1 accepts the printer page; the file box then proposes the list's name with .pdf
    // in place of .his, and the queued answer decides where the PDF goes.
    fileAnswers.push_back(file("printed.pdf"));
    window->mnuFilePrint->trigger();
    EXPECT_TRUE(modals.allDone());
    ASSERT_FALSE(fileBoxes.empty());
    EXPECT_EQ(fileBoxes.back().fileName, "200803.pdf");
    QMap<QString, QRectF> printed;
    // Words of the PDF's page 1 with their boxes; "Hall door" comes out as two words, and the
    // Fault box has a smaller top than the Alarm box, matching the list order.
    for (const PdfWord& word : PdfWords(file("printed.pdf"), 1)) printed.insert(word.text, word.box);
    EXPECT_TRUE(printed.contains("200803.his"));
    EXPECT_TRUE(printed.contains("Hall") && printed.contains("door"));
    ASSERT_TRUE(printed.contains("Fault") && printed.contains("Alarm"));
    EXPECT_LT(printed["Fault"].top(), printed["Alarm"].top());

    // A cancelled printer page prints nothing.
    modals.expect("wConfigImp",
                  [](QWidget* dialog) { dialog->findChild<QPushButton*>("cmdBoutons_0")->click(); });
    // With the printer page cancelled through cmdBoutons_0 no file box is asked for, so the count
    // stays.
    const size_t asked = fileBoxes.size();
    window->mnuFilePrint->trigger();
    EXPECT_TRUE(modals.allDone());
    EXPECT_EQ(fileBoxes.size(), asked);

    // Closing from the menu hides it; its own Close button hides and clears it.
    window->mnuFilePreviewClose->trigger();
    // Closing from the menu hides the preview but keeps its page; the preview's own Close button
    // also clears the page.
    EXPECT_FALSE(window->PreviewShown());
    EXPECT_FALSE(window->Prvw->Document().Page(0).IsEmpty());
    emit window->mnuFile->aboutToShow();
    ASSERT_TRUE(preview(*window, window->mnuFilePreview));
    window->Prvw->Button("Close")->trigger();
    EXPECT_FALSE(window->PreviewShown());
    EXPECT_TRUE(window->Prvw->Document().Page(0).IsEmpty());
    EXPECT_TRUE(reports.reports.empty());
    EXPECT_TRUE(modals.unexpected.isEmpty());
}

TEST_F(HistoFilePrint, TheUnitsMenuAndTheToolbarPreviewTheUnitsHistoryUnderItsName) {
    storeAlarms(3);
    wHistoFile* window = open(wHistoFile::Mode::Unit);
    run(window, [&] { window->mnuHistVigilRead_Click(); });
    ASSERT_EQ(window->List().Count(), 3);
    emit window->mnuHistVigil->aboutToShow();
    EXPECT_TRUE(window->mnuHistVigilPreview->isEnabled());
    EXPECT_TRUE(window->mnuHistVigilPrint->isEnabled());
    EXPECT_FALSE(window->mnuHistVigilPreviewClose->isEnabled());

    ASSERT_TRUE(preview(*window, window->mnuHistVigilPreview));
    QStringList shown = pageTexts(*window);
    EXPECT_TRUE(shown.contains("Vigil"));
    for (int row = 0; row < window->List().Count(); ++row)
        EXPECT_TRUE(shown.contains(window->List().Row(row).columns[EventColumns::Scribe])) << row;
    emit window->mnuHistVigil->aboutToShow();
    EXPECT_FALSE(window->mnuHistVigilPreview->isEnabled());
    EXPECT_TRUE(window->mnuHistVigilPreviewClose->isEnabled());
    // The list cannot change behind the preview made of it.
    EXPECT_FALSE(window->mnuHistVigilRead->isEnabled());
    EXPECT_FALSE(window->mnuHistVigilClear->isEnabled());
    // Printing on the unit stays available while the preview is up.
    EXPECT_TRUE(window->mnuHistVigilPrintBus->isEnabled());
    window->mnuHistVigilPreviewClose->trigger();
    emit window->mnuHistVigil->aboutToShow();
    EXPECT_TRUE(window->mnuHistVigilRead->isEnabled());
    EXPECT_FALSE(window->PreviewShown());

    // The main toolbar's preview button, while the viewer is the active child.
    ToolbarPrintTarget& target = *window;
    QSignalSpy again(window, &wHistoFile::reportShown);
    target.PreviewFromToolbar();
    ASSERT_TRUE(waitFor([&] { return again.count() > 0; }));
    EXPECT_TRUE(window->PreviewShown());

    // Print setup in landscape: the preview shown follows it.
    QSignalSpy rebuilt(window, &wHistoFile::reportShown);
    modals.expect("wConfigImp", [](QWidget* dialog) {
        // optOrientation_1 is the landscape choice; cmdBoutons_1 confirms it.
        dialog->findChild<QRadioButton*>("optOrientation_1")->click();
        dialog->findChild<QPushButton*>("cmdBoutons_1")->click();
    });
    window->mnuFilePrintSetup_Click();
    EXPECT_TRUE(modals.allDone());
    ASSERT_TRUE(waitFor([&] { return rebuilt.count() > 0; }));
    // After the landscape setup, the rebuilt preview's first page carries orientation value 2.
    EXPECT_EQ(window->Prvw->Document().Page(0).Geometry().orientation, 2);
    EXPECT_TRUE(reports.reports.empty());
}
