// File > Preview, Print and Print setup of the main window on the offscreen platform: the preview
// follows every change of the configuration, reopens at the next start when it was left open, and the
// printed report (on the PDF device) is the one tavo-cli writes.
#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "CliRun.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "MainWindowFixture.h"
#include "PdfTools.h"
#include "Preview21.h"
#include "VigilMemClass.h"
#include "wPreview.h"

namespace {

class PrintMenus : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(QFile::copy(deliveredPath("demo.cfg"), dataPath("demo.cfg")));
    }

    // The open preview of the window, or nullptr.
    static wPreview* previewOf(wMain& window) {
        for (QMdiSubWindow* child : window.MdiArea()->subWindowList())
            if (auto* preview = dynamic_cast<wPreview*>(child->widget()))
                return preview;
        return nullptr;
    }

    // Waits for the preview to show the report of the latest configuration.
    static bool waitForReport(wPreview& preview, QSignalSpy& shown, int count = 1) {
        return QTest::qWaitFor([&] { return shown.count() >= count && !preview.Building(); }, 30000);
    }

    // The text of every page the preview shows, end to end.
    static QString shownText(const wPreview& preview) {
        const PreviewDocument& doc = preview.Prvw->Document();
        QString text;
        for (int i = 0; i < doc.PageCount(); ++i) {
            const PreviewPage& page = doc.Page(i);
            for (const PageOp& op : page.Ops())
                if (op.kind == PageOp::Text)
                    text += page.TextOf(op).toString() + u'\n';
        }
        return text;
    }

    // The pages' text without the footer's print date, which tells the second it was printed.
    static QString withoutDates(const QString& pdf) {
        static const QRegularExpression date(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)");
        QString text;
        for (int page = 1; page <= PdfPageCount(pdf); ++page)
            text += PdfText(pdf, page).replace(date, "<date>");
        return text;
    }

    void expectPrinterPageOk() {
        modals->expect("wConfigImp", [](QWidget* dialog) {
            EXPECT_EQ(dialog->findChild<QRadioButton*>("optOrientation_0")->isVisible(), true);
            dialog->findChild<QPushButton*>("cmdBoutons_1")->click();
        });
    }
};

}  // namespace

TEST_F(PrintMenus, ThePreviewFollowsEveryChangeOfTheConfiguration) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->OpenDocument(dataPath("demo.cfg")));
    ASSERT_TRUE(window->MenuEnable("mnuFilePreview"));
    window->MenuItem("mnuFilePreview")->trigger();
    wPreview* preview = previewOf(*window);
    ASSERT_NE(preview, nullptr);
    QSignalSpy shown(preview, &wPreview::ReportShown);
    ASSERT_TRUE(waitForReport(*preview, shown));
    EXPECT_TRUE(GeneralSettings::ReadPreviewOpen());
    EXPECT_TRUE(preview->parentWidget()->isMaximized());
    EXPECT_FALSE(preview->Prvw->Button("Print")->isVisible());
    EXPECT_GT(preview->Prvw->Document().PageCount(), 1);
    EXPECT_TRUE(shownText(*preview).contains("Chaufferie"));
    EXPECT_TRUE(shownText(*preview).contains("KT410"));

    // An edit of the configuration (as the editor's OK announces it).
    window->Session().Configuration().setTexteStandard(0, "EDITED");
    window->Session().ConfigurationEdited();
    ASSERT_TRUE(waitForReport(*preview, shown, 2));
    EXPECT_TRUE(shownText(*preview).contains("EDITED"));
    EXPECT_FALSE(shownText(*preview).contains("Chaufferie"));

    // Two changes in a row: the preview ends on the latest.
    window->Session().Configuration().setTexteStandard(0, "FIRST");
    window->Session().ConfigurationEdited();
    questionAnswers.push_back(MsgAnswer::Ok);  // lose the changes
    const size_t asked = questions.size();
    window->MenuItem("mnuFileNew")->trigger();
    EXPECT_EQ(questions.size(), asked + 1);
    // The build of "FIRST" is stopped or its result dropped: one more report is shown, the new one's.
    ASSERT_TRUE(waitForReport(*preview, shown, 3));
    EXPECT_EQ(shown.count(), 3);
    EXPECT_FALSE(shownText(*preview).contains("FIRST"));
    EXPECT_FALSE(shownText(*preview).contains("KT410"));
    EXPECT_TRUE(shownText(*preview).contains("64 : -----"));
    EXPECT_TRUE(errors.empty());

    // Preview again: the same window comes to the front.
    window->MenuItem("mnuFilePreview")->trigger();
    EXPECT_EQ(window->MdiArea()->subWindowList().size(), 1);
}

TEST_F(PrintMenus, ClosingThePreviewIsRememberedAndAnOpenPreviewReopensAtStart) {
    {
        auto window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window));
        window->MenuItem("mnuFilePreview")->trigger();
        wPreview* preview = previewOf(*window);
        ASSERT_NE(preview, nullptr);
        QSignalSpy shown(preview, &wPreview::ReportShown);
        ASSERT_TRUE(waitForReport(*preview, shown));
        preview->Prvw->Button("Close")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return previewOf(*window) == nullptr; }, 5000));
        EXPECT_FALSE(GeneralSettings::ReadPreviewOpen());
        window->MenuItem("mnuFilePreview")->trigger();
        ASSERT_NE(previewOf(*window), nullptr);
        window->setMenuEnable(true);
    }
    // Left open at the end of the run: the next start opens it again.
    EXPECT_TRUE(GeneralSettings::ReadPreviewOpen());
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    wPreview* preview = previewOf(*window);
    ASSERT_NE(preview, nullptr);
    QSignalSpy shown(preview, &wPreview::ReportShown);
    EXPECT_TRUE(waitForReport(*preview, shown));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PrintMenus, PrintOnThePdfDeviceWritesTheReportThatTavoCliWrites) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->OpenDocument(dataPath("demo.cfg")));
    const QString printed = dataPath("printed.pdf");
    expectPrinterPageOk();
    fileAnswers.push_back(printed);
    window->MenuItem("mnuFilePrint")->trigger();
    EXPECT_TRUE(modals->allDone());
    ASSERT_EQ(fileBoxes.size(), 1u);
    EXPECT_TRUE(fileBoxes[0].save);
    EXPECT_EQ(fileBoxes[0].fileName, "demo.pdf");
    EXPECT_EQ(fileBoxes[0].title, GetText("20006"));
    ASSERT_TRUE(QFile::exists(printed));
    EXPECT_TRUE(errors.empty());

    // A cancelled file box prints nothing; so does a cancelled printer page.
    expectPrinterPageOk();
    window->MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(fileBoxes.size(), 2u);
    modals->expect("wConfigImp", [](QWidget* d) { d->findChild<QPushButton*>("cmdBoutons_0")->click(); });
    window->MenuItem("mnuFilePrint")->trigger();
    EXPECT_EQ(fileBoxes.size(), 2u);
    EXPECT_TRUE(modals->allDone());

    const QString fromCli = dataPath("cli.pdf");
    const CliRun cli =
        RunCli({"--data-dir", dataDir->path(), "print-config", dataPath("demo.cfg"), "--pdf", fromCli});
    ASSERT_EQ(cli.status, 0) << cli.err.toStdString();
    EXPECT_EQ(PdfPageCount(printed), PdfPageCount(fromCli));
    EXPECT_EQ(withoutDates(printed), withoutDates(fromCli));
}

TEST_F(PrintMenus, PrintSetupRebuildsTheOpenPreview) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    window->MenuItem("mnuFilePreview")->trigger();
    wPreview* preview = previewOf(*window);
    ASSERT_NE(preview, nullptr);
    QSignalSpy shown(preview, &wPreview::ReportShown);
    ASSERT_TRUE(waitForReport(*preview, shown));
    EXPECT_EQ(preview->Prvw->Document().Page(0).Geometry().orientation, 1);
    modals->expect("wConfigImp", [](QWidget* dialog) {
        dialog->findChild<QRadioButton*>("optOrientation_1")->click();
        dialog->findChild<QPushButton*>("cmdBoutons_1")->click();
    });
    window->MenuItem("mnuFilePrintSetup")->trigger();
    EXPECT_TRUE(modals->allDone());
    ASSERT_TRUE(waitForReport(*preview, shown, 2));
    EXPECT_EQ(preview->Prvw->Document().Page(0).Geometry().orientation, 2);
    EXPECT_TRUE(errors.empty());
}

// The toolbar's Preview and Print buttons do what the menu items do while no window of their own is in
// front.
TEST_F(PrintMenus, TheToolbarButtonsPreviewAndPrintTheConfiguration) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->OpenDocument(dataPath("demo.cfg")));
    ASSERT_TRUE(window->ToolbarButton("mnuFilePreview")->isEnabled());
    window->ToolbarButton("mnuFilePreview")->trigger();
    wPreview* preview = previewOf(*window);
    ASSERT_NE(preview, nullptr);
    QSignalSpy shown(preview, &wPreview::ReportShown);
    ASSERT_TRUE(waitForReport(*preview, shown));
    EXPECT_TRUE(shownText(*preview).contains("KT410"));

    expectPrinterPageOk();
    fileAnswers.push_back(dataPath("toolbar.pdf"));
    window->ToolbarButton("mnuFilePrint")->trigger();
    EXPECT_TRUE(modals->allDone());
    ASSERT_TRUE(QFile::exists(dataPath("toolbar.pdf")));
    EXPECT_TRUE(PdfText(dataPath("toolbar.pdf"), 1).contains("KT410"));
    EXPECT_TRUE(errors.empty());
}
