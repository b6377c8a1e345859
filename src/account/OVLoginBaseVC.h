#pragma once

#include "platform/ui/ViewController.h"

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// The ground of both sign-in screens: no navigation bar, the full-screen picture, the head image and
// the slogan. A tap on the picture puts the keyboard away.
class OVLoginBaseVC : public platform::ViewController {
    Q_OBJECT
public:
    explicit OVLoginBaseVC(QObject *parent = nullptr);

    platform::ImageView *bgImageView();
    platform::ImageView *headView();
    platform::Label *headLabel();

protected:
    void viewDidLoad() override;
    void createBgView();
    void didTapBgView();
    // The width of the phone's screen, which the sign-in layouts are measured against.
    static double screenWidth();

private:
    platform::ImageView *bgImageView_ = nullptr;
    platform::ImageView *headView_ = nullptr;
    platform::Label *headLabel_ = nullptr;
};
