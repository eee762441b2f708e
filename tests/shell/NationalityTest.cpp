/*
 * Tests ApplyNationality, which sets window captions, control texts and optionally tooltips from a
 * TextSource, using each widget's "tag" property as the key. Each test builds a widget tree with
 * tagged(), runs ApplyNationality with a FakeTexts source whose texts spell out language and tag,
 * and checks which captions changed and which stayed. TestWindow combines QDialog with TavoWindow,
 * so its Nationality override reapplies the texts and counts calls. It is used to show that a
 * nested window is skipped by its owner's pass and that ApplyNationalityToAllWindows reaches every
 * such window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

#include "ErrorHandling.h"
#include "Nationality.h"
#include "ReportRecorder.h"
#include "RunTimeError.h"
#include "TavoWindow.h"

namespace {

// Texts "<lang>:<number>" and tooltips "tip:<number>", so that every assignment shows its source.
struct FakeTexts {
    // Read each time a text is asked for, so changing it after a window was built changes what the
    // next pass writes, e.g. "en:10" becomes "fr:10".
    QString language = "en";
    // Both lambdas capture this, so the FakeTexts must outlive every TextSource made from it.
    TextSource source() const {
        return TextSource{[this](const QString& tag) { return language + ":" + tag; },
                          [](const QString& tag) { return "tip:" + tag; }};
    }
};

// The tag is a QVariant so that both forms used below, numbers such as 1100 and strings such as
// "1111", can be set; either one yields a caption like "en:1111".
template <class W>
W* tagged(W* widget, const char* name, QVariant tag) {
    widget->setObjectName(name);
    widget->setProperty("tag", tag);
    return widget;
}

// A TavoWindow that is also a widget, standing for a real window nested in or owned by another
// one.
class TestWindow : public QDialog, public TavoWindow {
public:
    explicit TestWindow(const FakeTexts& texts, QWidget* parent = nullptr) : QDialog(parent), texts_(texts) {}
    // Counts every call so a test can check that each window was reached exactly once more after a
    // language change.
    void Nationality() override {
        ++calls;
        ApplyNationality(this, false, texts_.source());
    }
    int calls = 0;

private:
    // A reference, not a copy: the language change made on the test's FakeTexts reaches this
    // window's next pass, and the FakeTexts must outlive the window.
    const FakeTexts& texts_;
};

TEST(Nationality, CaptionsOfEveryTaggedControlKind) {
    FakeTexts texts;
    QWidget window;
    tagged(&window, "wTest", 1100);
    auto* label = tagged(new QLabel("old", &window), "lblA", "1111");
    auto* frame = tagged(new QGroupBox("old", &window), "frmA", 1152);
    // The checkbox's parent is the group box, so its new caption shows the pass reaches
    // grandchildren too.
    auto* option = tagged(new QCheckBox("old", frame), "chkA", 1153);  // nested in a frame
    auto* button = tagged(new QPushButton("old", &window), "cmdA", 15);
    auto* menu = tagged(new QMenu("old", &window), "mnuA", 40);
    auto* action = tagged(new QAction("old", &window), "mnuB", 41);
    auto* untagged = new QLabel("keep", &window);
    // A tag on an edit box must not overwrite what the user typed.
    auto* edit = tagged(new QLineEdit("typed", &window), "txtA", 7);  // no caption to set

    ApplyNationality(&window, false, texts.source());

    EXPECT_EQ(window.windowTitle(), "en:1100");
    EXPECT_EQ(label->text(), "en:1111");
    EXPECT_EQ(frame->title(), "en:1152");
    EXPECT_EQ(option->text(), "en:1153");
    EXPECT_EQ(button->text(), "en:15");
    EXPECT_EQ(menu->title(), "en:40");
    EXPECT_EQ(action->text(), "en:41");
    EXPECT_EQ(untagged->text(), "keep");
    EXPECT_EQ(edit->text(), "typed");
    EXPECT_TRUE(label->toolTip().isEmpty());  // tooltips only when asked
}

TEST(Nationality, ToolTipsWhenAsked) {
    FakeTexts texts;
    QWidget window;
    auto* button = tagged(new QPushButton(&window), "cmdA", 15);
    auto* action = tagged(new QAction(&window), "mnuB", 41);
    ApplyNationality(&window, true, texts.source());
    EXPECT_EQ(button->toolTip(), "tip:15");
    EXPECT_EQ(action->toolTip(), "tip:41");
}

// With no tag on the window, even a one-space title is left as it is.
TEST(Nationality, WindowWithoutTagKeepsItsCaption) {
    FakeTexts texts;
    QWidget window;
    window.setWindowTitle(" ");
    ApplyNationality(&window, false, texts.source());
    EXPECT_EQ(window.windowTitle(), " ");
}

TEST(Nationality, TabCaptionsFromTheTabTags) {
    FakeTexts texts;
    QWidget window;
    auto* bar = new QTabBar(&window);
    for (int i = 0; i < 3; ++i) bar->addTab("old");
    // Tab 1 has an empty tag and keeps "old"; the fourth tag has no tab and is dropped.
    SetTabTags(bar, {"1101", "", "1103", "1104"});  // one tag too many: ignored
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, "old");
    tabs->addTab(new QWidget, "old");
    SetTabTags(tabs, {"2001", "2002"});

    ApplyNationality(&window, false, texts.source());

    EXPECT_EQ(bar->tabText(0), "en:1101");
    EXPECT_EQ(bar->tabText(1), "old");
    EXPECT_EQ(bar->tabText(2), "en:1103");
    EXPECT_EQ(tabs->tabText(0), "en:2001");
    EXPECT_EQ(tabs->tabText(1), "en:2002");
}

// The outer pass gives texts to the outer label only; the label inside the nested TestWindow still
// reads "old", because that window applies its own texts.
TEST(Nationality, AnotherWindowInsideIsLeftToItsOwnNationality) {
    FakeTexts outer{"outer"};
    FakeTexts inner{"inner"};
    QWidget window;
    auto* child = new TestWindow(inner, &window);
    auto* childLabel = tagged(new QLabel("old", child), "lblInner", 5);
    auto* ownLabel = tagged(new QLabel("old", &window), "lblOuter", 6);

    ApplyNationality(&window, false, outer.source());
    EXPECT_EQ(ownLabel->text(), "outer:6");
    EXPECT_EQ(childLabel->text(), "old");
}

TEST(Nationality, ErrorsAreReportedUnderTheWindowName) {
    ReportRecorder recorder;
    const std::vector<ErrorReport>& reports = recorder.reports;
    QWidget window;
    tagged(&window, "wBroken", 1);
    // Every caption lookup throws, so this checks that the failure is turned into a report instead
    // of escaping ApplyNationality.
    const TextSource failing{[](const QString&) -> QString { throw RunTimeError(3265, "db", "no column"); },
                             [](const QString&) { return QString(); }};
    ApplyNationality(&window, false, failing);
    ASSERT_EQ(reports.size(), 1u);
    // The report names the window's objectName followed by ".Nationality".
    EXPECT_EQ(reports[0].where, "wBroken.Nationality");
    EXPECT_EQ(reports[0].number, 3265);
}

TEST(Nationality, LanguageChangeReachesEveryOpenWindow) {
    FakeTexts texts;
    QWidget owner;
    TestWindow first(texts);
    // Having a parent, this window is not top-level, yet the global pass must still reach it.
    auto* dialog = new TestWindow(texts, &owner);  // a child window, not top-level
    auto* label1 = tagged(new QLabel(&first), "lbl1", 10);
    auto* label2 = tagged(new QLabel(dialog), "lbl2", 11);
    // One call each first, so after the language change both counters should read 2.
    first.Nationality();
    dialog->Nationality();
    EXPECT_EQ(label1->text(), "en:10");

    texts.language = "fr";
    ApplyNationalityToAllWindows();

    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(dialog->calls, 2);
    EXPECT_EQ(label1->text(), "fr:10");
    EXPECT_EQ(label2->text(), "fr:11");
}

}  // namespace
