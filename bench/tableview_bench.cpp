// A table's cost must not grow with its length: only the rows on screen become cells. Compares a
// table of 100 rows with one of 100,000 rows: building it, laying it out and scrolling through one
// screen, and the resident memory one such table holds.
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <memory>

namespace {

constexpr QRectF kScreen(0, 0, 375, 667);

struct Owner {
    QString name;
    QString phone;
};

class OwnerCell : public platform::TableViewCell {
public:
    explicit OwnerCell(const QString &identifier) : TableViewCell(Style::Subtitle, identifier) {}
    void configure(const Owner &owner) {
        textLabel()->setText(owner.name);
        detailTextLabel()->setText(owner.phone);
    }
};

// The rows a screen would hold after its pages arrived.
std::vector<Owner> owners(int count) {
    std::vector<Owner> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral(u"业主 %1").arg(i), QStringLiteral("138****%1").arg(i % 10000)});
    return rows;
}

std::unique_ptr<platform::View> makeScreen(const std::vector<Owner> &rows, bool perRowHeights) {
    auto window = std::make_unique<platform::View>(kScreen);
    auto *table = new platform::TableView(kScreen, platform::TableView::Style::Plain, window.get());
    table->setRowHeight(60);
    table->registerCell(QStringLiteral("owner"), [] { return new OwnerCell(QStringLiteral("owner")); });
    table->dataSource.numberOfRows = [&rows](platform::TableView *, int) { return int(rows.size()); };
    table->dataSource.cellForRow = [&rows](platform::TableView *view, platform::IndexPath path) {
        auto *cell = static_cast<OwnerCell *>(view->dequeueReusableCell(QStringLiteral("owner"), path));
        cell->configure(rows[size_t(path.row)]);
        return cell;
    };
    if (perRowHeights)
        table->delegate.heightForRow = [](platform::TableView *, platform::IndexPath) { return 60.0; };
    table->reloadData();
    table->layoutIfNeeded();
    return window;
}

void scrollOneScreen(platform::View *window) {
    auto *table = window->findChild<platform::TableView *>();
    for (double y = 0; y <= kScreen.height(); y += 8) table->setContentOffset(QPointF(0, y));
}

void BuildLayOutAndScroll(benchmark::State &state) {
    const std::vector<Owner> rows = owners(int(state.range(0)));
    const bool perRowHeights = state.range(1) != 0;
    for (auto _ : state) {
        std::unique_ptr<platform::View> screen = makeScreen(rows, perRowHeights);
        scrollOneScreen(screen.get());
        benchmark::DoNotOptimize(screen.get());
    }
}

long residentKilobytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long heapKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
}

// What one table holds beyond its rows' data, kept alive: resident memory and heap in use, before and
// after making it. Runs first, before other benchmarks have grown the heap.
void Memory(benchmark::State &state) {
    const std::vector<Owner> rows = owners(int(state.range(0)));
    const bool perRowHeights = state.range(1) != 0;
    for (auto _ : state) {
        const long residentBefore = residentKilobytes();
        const long heapBefore = heapKilobytes();
        std::unique_ptr<platform::View> screen = makeScreen(rows, perRowHeights);
        scrollOneScreen(screen.get());
        state.counters["resident_kB"] = double(residentKilobytes() - residentBefore);
        state.counters["heap_kB"] = double(heapKilobytes() - heapBefore);
    }
}

}  // namespace

BENCHMARK(Memory)
    ->ArgNames({"rows", "perRowHeights"})
    ->Args({100, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildLayOutAndScroll)
    ->ArgNames({"rows", "perRowHeights"})
    ->Args({100, 0})
    ->Args({100000, 0})
    ->Args({100, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fonts and styles load on first use: pay for them before measuring.
    {
        const std::vector<Owner> rows = owners(20);
        makeScreen(rows, false);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
