// The picker's grid must cost about the same over a large library as over a small one: only the
// cells on screen exist and ask for thumbnails. Compares a folder library of 100 pictures with one of
// 10,000: opening the grid until its list shows, then scrolling one screen, again and for the first
// time in the process; and the resident memory one open grid holds. Goals: at most 1.3 times the time
// and at most 30 MB more.
#include "photopicker/HLPhotoPickerPicListVC.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <map>
#include <memory>

namespace {

// One folder library per size, made once: small JPEGs under plain names.
QString library(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    auto &dir = made[count];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 80);
        for (int i = 0; i < count; ++i) {
            QFile file(dir->filePath(QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'))));
            if (file.open(QIODevice::WriteOnly)) file.write(bytes);
        }
    }
    return dir->path();
}

struct OpenGrid {
    std::unique_ptr<platform::Window> window;
    HLPhotoPickerPicListVC *grid = nullptr;
};

// Presents the grid and runs the event loop until its first list shows.
OpenGrid openGrid() {
    OpenGrid open;
    open.window = std::make_unique<platform::Window>();
    open.window->makeKeyAndVisible();
    auto *root = new platform::ViewController;
    open.window->setRootViewController(new platform::NavigationController(root));
    open.grid = new HLPhotoPickerPicListVC;
    auto config = std::make_shared<HLPhotoPickerConfig>();
    config->reverseDate = true;
    open.grid->setConfig(config);
    root->presentViewController(new platform::NavigationController(open.grid), false);
    // The event loop sleeps until something happens, as the app's does: a spinning wait would take a
    // core from the library's threads. The timer only bounds the wait.
    QElapsedTimer limit;
    limit.start();
    QTimer tick;
    tick.start(100);
    while (open.grid->allArray().isEmpty() && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return open;
}

void scrollOneScreen(const OpenGrid &open) {
    platform::CollectionView *list = open.grid->photoListView();
    const double screen = list->bounds().height();
    for (double y = 0; y <= screen; y += 8) {
        list->setContentOffset(QPointF(0, y));
        list->layoutIfNeeded();
    }
}

void finish(OpenGrid &open) {
    // The full album load runs on in the background; it ends before the next round.
    QThreadPool::globalInstance()->waitForDone();
    open.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An opening over a library the process has read before (the grid was open earlier).
void OpenAndScroll(benchmark::State &state) {
    platform::photos::FolderPhotoLibrary folder(library(int(state.range(0))));
    platform::photos::PhotoLibrary::setShared(&folder);
    OpenGrid earlier = openGrid();
    finish(earlier);
    for (auto _ : state) {
        OpenGrid open = openGrid();
        scrollOneScreen(open);
        state.PauseTiming();
        finish(open);
        state.ResumeTiming();
    }
    platform::photos::PhotoLibrary::setShared(nullptr);
}

// The first opening in a process: the library reads the index an earlier process left, looks at every
// file's size and time, and reads the head of none (nothing changed since).
void FirstOpenAndScroll(benchmark::State &state) {
    const QString root = library(int(state.range(0)));
    platform::photos::FolderPhotoLibrary(root).fetchAssets({QStringLiteral("smart/cameraRoll"), {}, 0, 0},
                                                           {});
    for (auto _ : state) {
        platform::photos::FolderPhotoLibrary folder(root);
        platform::photos::PhotoLibrary::setShared(&folder);
        OpenGrid open = openGrid();
        scrollOneScreen(open);
        state.PauseTiming();
        finish(open);
        platform::photos::PhotoLibrary::setShared(nullptr);
        state.ResumeTiming();
    }
}

long residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

void Memory(benchmark::State &state) {
    platform::photos::FolderPhotoLibrary folder(library(int(state.range(0))));
    platform::photos::PhotoLibrary::setShared(&folder);
    for (auto _ : state) {
        const long before = residentKilobytes();
        OpenGrid open = openGrid();
        scrollOneScreen(open);
        QThreadPool::globalInstance()->waitForDone();
        state.counters["resident_kB"] = double(residentKilobytes() - before);
        finish(open);
    }
    platform::photos::PhotoLibrary::setShared(nullptr);
}

}  // namespace

BENCHMARK(Memory)->ArgName("pictures")->Arg(100)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndScroll)->ArgName("pictures")->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstOpenAndScroll)->ArgName("pictures")->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The libraries' indexes go to a home of the run's own.
    QTemporaryDir home;
    qputenv("ORVO_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    // The libraries are written before measuring.
    library(100);
    library(10000);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
