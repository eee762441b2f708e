// The configuration editor on the largest configuration a unit holds (MaximalConfig): opening the
// dialog (building its pages and showing the image in them) and pressing OK after a change (every
// pending page taken over, every field written back into the image). Goal: each under 200 ms.
//
// Runs on Qt's offscreen platform, with copies of the delivered databases in a private data
// directory (the texts come from tavo1.dat; the editor keeps its tab in that directory's ini file).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "DataDirectory.h"
#include "Global.h"
#include "MaximalConfig.h"
#include "VigilMemClass.h"
#include "wConfigGest.h"

namespace {

std::unique_ptr<wConfigGest> openEditor(VigilMemClass& image) {
    auto editor = std::make_unique<wConfigGest>(image);
    editor->show();
    QApplication::processEvents();
    return editor;
}

void BM_OpenEditor(benchmark::State& state) {
    VigilMemClass image = MaximalConfig::Make();
    for (auto _ : state) {
        auto editor = openEditor(image);
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEditor)->Unit(benchmark::kMillisecond);

// OK after a change on page 1 and a pending edit on pages 2, 4 and 5: OK takes the pages over and
// writes the whole working copy into the image.
void BM_PressOk(benchmark::State& state) {
    const VigilMemClass maximal = MaximalConfig::Make();
    for (auto _ : state) {
        state.PauseTiming();
        VigilMemClass image = maximal;
        auto editor = openEditor(image);
        editor->lstVitesseImp->setCurrentRow(0);
        editor->SetPage(2);
        editor->lstConf[0]->setCurrentRow(10);
        editor->lstConf[1]->setCurrentRow(4);
        editor->SetPage(4);
        editor->lvwBiblio->setCurrentItem(editor->lvwBiblio->topLevelItem(3));
        editor->txtBiblio->setText("Bench");
        emit editor->txtBiblio->textEdited("Bench");
        editor->SetPage(5);
        editor->lstTxtModule->setCurrentRow(20);
        editor->lstTxtVoie->setCurrentRow(5);
        editor->chkText[1]->click();
        editor->SetPage(1);
        state.ResumeTiming();

        editor->cmdButtons[1]->click();

        state.PauseTiming();
        if (editor->mbCancel || !image.Modified())
            state.SkipWithError("OK did not write the image");
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PressOk)->Unit(benchmark::kMillisecond);

// A private data directory holding copies of the delivered databases found beside the program.
class BenchData {
public:
    BenchData() {
        const QDir programs(QCoreApplication::applicationDirPath());
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            QFile::copy(programs.filePath(name), dir_.filePath(name));
        DataDirectory::SetOverride(dir_.path());
        DataDirectory::Reset();
        SetCurrentLanguage("English");
    }
    ~BenchData() { CloseStores(); }

private:
    QTemporaryDir dir_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchData data;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
