/*
 * Builds the shared ground of the sign-in screens: on load it hides the navigation bar and lays
 * out the background picture, the head image and the slogan with constraints. Each of the three
 * views is made lazily by its getter, so the layout code and subclasses can call a getter any
 * number of times and get the same view back. A tap on the background ends editing on the whole
 * root view. Subclasses call this viewDidLoad first, then place their own views below headLabel.
 */
#include "account/OVLoginBaseVC.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;

// The sign-in pictures are in this library's resource file, which a static library does not register by
// itself. (Outside any namespace, as the macro requires.)
static void registerSignInPictures() {
    // The lambda runs once per process, on the first construction; later screens only read the
    // flag.
    static const bool registered = [] {
        Q_INIT_RESOURCE(account);
        return true;
    }();
    Q_UNUSED(registered);
}

OVLoginBaseVC::OVLoginBaseVC(QObject *parent) : platform::ViewController(parent) {
    // Registered before any getter loads a picture from the resource.
    registerSignInPictures();
}

double OVLoginBaseVC::screenWidth() {
    return platform::DeviceInfo::screenSize().width();
}

void OVLoginBaseVC::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setPrefersNavigationBarHidden(true);
    createBgView();
}

void OVLoginBaseVC::createBgView() {
    platform::View *root = view();
    root->addSubview(bgImageView());
    ConstraintMaker::make(bgImageView()).edges(root->anchors());

    root->addSubview(headView());
    // Half the screen width less half the 50-point head centres the head: on a 375-point screen
    // its left edge sits at 162.5.
    ConstraintMaker::make(headView())
        .width(50)
        .height(50)
        .top(root->anchors().top, 100)
        .left(root->anchors().left, screenWidth() / 2 - 25);

    root->addSubview(headLabel());
    ConstraintMaker::make(headLabel())
        .height(35)
        .top(headView()->anchors().bottom, 10)
        .left(root->anchors().left, 20)
        .right(root->anchors().right, -20);
}

void OVLoginBaseVC::didTapBgView() {
    view()->endEditing(true);
}

platform::ImageView *OVLoginBaseVC::bgImageView() {
    if (!bgImageView_) {
        // Made at the size it fills, so the first frame draws it without scaling a larger bitmap down.
        bgImageView_ = new platform::ImageView(
            platform::Image::named(u"OV_Login_bg"_s, platform::DeviceInfo::screenSize()));
        bgImageView_->setFrame(QRectF(QPointF(0, 0), platform::DeviceInfo::screenSize()));
        // Enabled so that taps reach the handler that puts the keyboard away.
        bgImageView_->setUserInteractionEnabled(true);
        bgImageView_->addTapHandler([this] { didTapBgView(); });
    }
    return bgImageView_;
}

platform::ImageView *OVLoginBaseVC::headView() {
    if (!headView_) {
        headView_ = new platform::ImageView(platform::Image::named(u"OrVo_Icon_head"_s, QSizeF(50, 50)));
        headView_->setFrame(QRectF(0, 0, 50, 50));
        headView_->setBackgroundColor(Qt::red);
    }
    return headView_;
}

platform::Label *OVLoginBaseVC::headLabel() {
    if (!headLabel_) {
        headLabel_ = new platform::Label(u"哈洛欧沃 票票送达"_s);
        headLabel_->setFrame(QRectF(0, 0, screenWidth(), 20));
        headLabel_->setTextColor(Qt::white);
        headLabel_->setTextAlignment(Qt::AlignCenter);
        headLabel_->setFont(platform::Font::boldSystem(20));
    }
    return headLabel_;
}
