// The welfare form's pictures must cost about the same in a row of 30 camera photos as in a row of 3:
// tiles are made once at their size off the main thread and kept, and the pager makes only the page on
// show and its neighbours, at the screen's size. Photos of 4000 x 3000. Measures, for rows of 3 and 30:
// opening the pager on the row's first picture and turning three pages, each until its picture shows;
// a table reload of the row until every tile shows its picture; and the peak memory of showing the
// row, opening the pager, turning the pages and reloading. Goals: at most 1.5 times the time and at most
// 40 MB more.
#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPreviewChooseController.h"
#include "photopicker/HLPreviewPageList.h"
#include "platform/media/PictureLoader.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/HeapPeak.h"
#include "welfare/HLWelfareCheckConfirmController.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/HLWelfareConfirmPicItemCell.h"
#include "welfare/HLWelfareConfirmPictures.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <map>
#include <memory>

namespace {

constexpr auto kOrderRow = HLWelfareCheckConfirmCellItem::Kind::OrderPic;
const QSize kPhoto(4000, 3000);

// A camera-like photo: gradients and lines, so the JPEG has detail to decode.
QByteArray photoBytes() {
    QImage image(kPhoto, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPhoto.width(), kPhoto.height());
    gradient.setColorAt(0, QColor(200, 120, 60));
    gradient.setColorAt(1, QColor(40, 90, 180));
    painter.fillRect(image.rect(), gradient);
    for (int x = 0; x < kPhoto.width(); x += 37) painter.drawLine(x, 0, kPhoto.width() - x, kPhoto.height());
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// One folder per row length, made once: copies of the same photo under their own names.
QStringList photos(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> made;
    static const QByteArray bytes = photoBytes();
    auto &dir = made[count];
    if (!dir) dir = std::make_unique<QTemporaryDir>();
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths.append(dir->filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
        QFile file(paths.last());
        if (!file.exists() && file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    return paths;
}

bool runUntil(const std::function<bool()> &done) {
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

struct Form {
    std::unique_ptr<platform::Window> window;
    platform::NavigationController *stack = nullptr;
    HLWelfareCheckConfirmController *form = nullptr;

    HLWelfareConfirmPicCell *row() const {
        const HLWelfareCheckConfirmController::Row item = form->rowOfType(kOrderRow);
        for (qsizetype i = 0; i < qsizetype(form->dataList.size()); ++i)
            if (form->dataList[size_t(i)] == item)
                return qobject_cast<HLWelfareConfirmPicCell *>(form->listTableView->cellForRow({0, int(i)}));
        return nullptr;
    }
    bool tilesShown() const {
        HLWelfareConfirmPicCell *cell = row();
        if (!cell) return false;
        const int pictures = int(form->rowOfType(kOrderRow)->picList.size()) - 1;
        for (int i = 0; i < pictures; ++i) {
            auto *tile =
                qobject_cast<HLWelfareConfirmPicItemCell *>(cell->mCollectionView->cellForItem({0, i}));
            if (!tile || tile->imageView()->image().isNull()) return false;
        }
        return true;
    }
    void reloadRow() const {
        form->listTableView->reloadData();
        form->listTableView->layoutIfNeeded();
        runUntil([this] { return tilesShown(); });
    }
};

// The form with the row of photos on screen, its tiles shown.
Form openForm(int count) {
    Form open;
    open.window = std::make_unique<platform::Window>();
    open.window->makeKeyAndVisible();
    auto *root = new platform::ViewController;
    open.stack = new platform::NavigationController(root);
    open.window->setRootViewController(open.stack);
    open.form = new HLWelfareCheckConfirmController;
    HLWelfareItem voucher;
    voucher.welfare_id = QStringLiteral("8801");
    voucher.type = 2;
    voucher.back_ratio = QStringLiteral("5");
    open.form->setWelfareItem(voucher);
    open.stack->pushViewController(open.form, false);
    QCoreApplication::processEvents();
    for (const QString &path : photos(count)) {
        auto pic = std::make_shared<HLWelfareCheckConfirmPicItem>();
        pic->filepath = path;
        pic->filename = path.section(QLatin1Char('/'), -1);
        pic->imageSize = kPhoto;
        open.form->rowOfType(kOrderRow)->insertPic(pic);
    }
    for (qsizetype i = 0; i < qsizetype(open.form->dataList.size()); ++i)
        if (open.form->dataList[size_t(i)]->kind() == kOrderRow)
            open.form->listTableView->scrollToRow({0, int(i)}, platform::TableView::ScrollPosition::Top);
    open.reloadRow();
    return open;
}

HLPhotoPickerPreviewCell *pageCell(HLPhotoPreviewChooseController *pager, int page) {
    return static_cast<HLPhotoPickerPreviewCell *>(pager->collectionView()->cellForItem({0, page}));
}

bool pageShown(HLPhotoPreviewChooseController *pager, int page) {
    HLPhotoPickerPreviewCell *cell = pageCell(pager, page);
    return cell && !cell->imageView()->image().isNull();
}

// Opens the pager on the first picture and turns three pages (all of a row of 3), each until it shows.
void openPagerAndTurn(const Form &open) {
    HLWelfareCheckConfirmController *form = open.form;
    const HLWelfareCheckConfirmController::Row row = form->rowOfType(kOrderRow);
    form->pictures().didTapTile(row, row->picList.front());
    auto *pager = qobject_cast<HLPhotoPreviewChooseController *>(open.stack->topViewController());
    if (!pager) return;
    pager->view()->layoutIfNeeded();
    runUntil([pager] { return pageShown(pager, 0); });
    for (int page = 1; page < 3; ++page) {
        pager->collectionView()->setContentOffset({HLPreviewPageList::pageStride() * page, 0});
        pager->collectionView()->layoutIfNeeded();
        runUntil([pager, page] { return pageShown(pager, page); });
    }
    open.stack->popViewController(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void finish(Form &open) {
    open.window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::media::PictureLoader::shared().clear();
}

void PagerOpenAndTurn(benchmark::State &state) {
    Form open = openForm(int(state.range(0)));
    for (auto _ : state) {
        openPagerAndTurn(open);
        // Each round starts from pages not yet made, as a new opening of the form would.
        state.PauseTiming();
        platform::media::PictureLoader::shared().clear();
        open.reloadRow();
        state.ResumeTiming();
    }
    finish(open);
}

void TableReload(benchmark::State &state) {
    Form open = openForm(int(state.range(0)));
    for (auto _ : state) open.reloadRow();
    finish(open);
}

void PeakMemory(benchmark::State &state) {
    photos(int(state.range(0)));
    for (auto _ : state) {
        const orvotest::HeapPeak peak;
        Form open = openForm(int(state.range(0)));
        openPagerAndTurn(open);
        open.reloadRow();
        state.counters["peak_MB"] = double(peak.bytesAboveStart()) / (1024 * 1024);
        finish(open);
    }
}

}  // namespace

BENCHMARK(PeakMemory)->ArgName("pictures")->Arg(3)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PagerOpenAndTurn)->ArgName("pictures")->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(TableReload)->ArgName("pictures")->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The photos are written, and what a first form loads once per process (fonts, pictures of the
    // kit) is loaded, before measuring.
    photos(30);
    {
        Form warm = openForm(3);
        openPagerAndTurn(warm);
        finish(warm);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
