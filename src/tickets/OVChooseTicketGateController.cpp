/*
 * Runs a modal chooser whose grid shows one cell per entrance, in list order. viewDidLoad builds
 * the view, fills the grid and preselects the first item. Each tap on a cell replaces
 * selectedGatePath. 确定 passes the entrance at that path, together with the chooser, to sureHandle
 * and dismisses nothing; the close button dismisses the chooser. The box's height is computed from
 * the fixed spacings rather than taken from layout.
 */
#include "tickets/OVChooseTicketGateController.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "tickets/OVTicketGateCell.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/WidgetResources.h"

using namespace Qt::StringLiterals;

namespace {

// One identifier serves both for registering and for dequeuing the gate cell; the two must match
// for the cast in cellForItem to hold.
const QString kGateCell = u"OVTicketGateCell"_s;
constexpr double kBoxWidth = 300;
constexpr double kGridHeight = 180;

}  // namespace

OVChooseTicketGateController::OVChooseTicketGateController(const QList<OVTicketEntrance> &entrances,
                                                           QObject *parent)
    : platform::ViewController(parent), entrances(entrances) {}

// The grid is reloaded before item 0 is selected, so the selection lands on a filled grid.
// selectedGatePath is set directly to the same first item, so 确定 picks it before any tap.
void OVChooseTicketGateController::viewDidLoad() {
    createUI();
    gateCollectionView->reloadData();
    gateCollectionView->selectItem(platform::IndexPath::forItem(0, 0));
    selectedGatePath = platform::IndexPath::forItem(0, 0);
}

void OVChooseTicketGateController::createUI() {
    view()->setBackgroundColor(QColor(0, 0, 0, 128));

    auto *box = new platform::View();
    box->setBackgroundColor(Qt::white);
    view()->addSubview(box);

    auto *title = new platform::Label();
    title->setText(u"选择检票口"_s);
    title->setFont(platform::Font::boldSystem(17));
    title->setTextColor(colorWithHexString(u"#2a2a2a"_s));
    box->addSubview(title);
    platform::ConstraintMaker::make(title).centerX(box->anchors().centerX).top(box->anchors().top, 29);

    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Vertical;
    // In the 300-wide box the 22 insets leave 256, which three 80-wide cells with two 8 gaps fill
    // exactly. Rows of 30 with 15 between fit four rows (165) into the 180-high grid.
    layout->itemSize = {80, 30};
    layout->minimumLineSpacing = 15;
    layout->minimumInteritemSpacing = 8;
    layout->sectionInset = {0, 22, 0, 22};
    auto *grid = new platform::CollectionView(std::move(layout));
    grid->setBackgroundColor(Qt::white);
    grid->registerClass<OVTicketGateCell>(kGateCell);
    // The grid lives in this screen's view, so its hooks never outlive the screen.
    grid->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(entrances.size());
    };
    grid->dataSource.cellForItem = [this](platform::CollectionView *collection, platform::IndexPath path) {
        auto *cell = static_cast<OVTicketGateCell *>(collection->dequeueReusableCell(kGateCell, path));
        // path.item() stays in range because numberOfItems reports entrances.size().
        cell->configEntranceItem(entrances.at(path.item()));
        return cell;
    };
    grid->delegate.didSelectItem = [this](platform::CollectionView *, platform::IndexPath path) {
        // Only the path is kept; the entrance is looked up again when 确定 is pressed.
        selectedGatePath = path;
    };
    box->addSubview(grid);
    platform::ConstraintMaker::make(grid)
        .top(title->anchors().bottom, 29)
        .left(box->anchors().left)
        .right(box->anchors().right)
        .height(kGridHeight);
    gateCollectionView = grid;

    sureButton = new platform::Button(platform::Button::Type::System);
    sureButton->setTitle(u"确定"_s);
    sureButton->setTitleColor(Qt::white);
    sureButton->setBackgroundColor(colorWithHexString(u"#e25454"_s));
    sureButton->setCornerRadius(6);
    connect(sureButton, &platform::Button::touchUpInside, this, &OVChooseTicketGateController::sureClicked);
    box->addSubview(sureButton);
    platform::ConstraintMaker::make(sureButton)
        .top(grid->anchors().bottom, 20)
        .left(box->anchors().left, 10)
        .right(box->anchors().right, -10)
        .height(40);

    // The box is as tall as what it holds.
    const double boxHeight = 29 + title->intrinsicContentSize().height() + 29 + kGridHeight + 20 + 40 + 15;
    // Worked sum: the fixed parts give 29 + 29 + 180 + 20 + 40 + 15 = 313, so a 20-high title
    // makes the box 333 high. The box is centred in the dimmed view, and the close button hangs 15
    // below it.
    platform::ConstraintMaker::make(box).center(view()->anchors()).size({kBoxWidth, boxHeight});

    loadWidgetResources();
    closeButton = new platform::Button(platform::Button::Type::System);
    closeButton->setImage(platform::Image::named(u"btn_circle_close"_s));
    closeButton->setImage(platform::Image::named(u"btn_circle_close_pre"_s), platform::Button::Highlighted);
    connect(closeButton, &platform::Button::touchUpInside, this, &OVChooseTicketGateController::closeClicked);
    view()->addSubview(closeButton);
    platform::ConstraintMaker::make(closeButton)
        .centerX(view()->anchors().centerX)
        .top(box->anchors().bottom, 15);
}

void OVChooseTicketGateController::sureClicked() {
    // Without gates there is nothing to hand over.
    if (selectedGatePath.item() < 0 || selectedGatePath.item() >= entrances.size()) return;
    // The chooser itself is passed along so that the handler can dismiss it.
    if (sureHandle) sureHandle(this, entrances.at(selectedGatePath.item()));
}

void OVChooseTicketGateController::closeClicked() {
    dismissViewController(true);
}
