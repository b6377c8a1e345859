#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QSizeF>
#include <functional>

namespace platform {
class ImageView;
}

namespace platform::photos {

// The presets an editor opens with; values as the editor's flags number them.
struct PhotoEditorSettings {
    int operations = 45;
    int defaultOperation = 1;
    int cropAspectRatioSetting = 501;
    bool rotationEnabled = false;
    bool aspectRatioChoiceEnabled = false;
    QList<QSizeF> extraAspectRatios{{9, 16}, {16, 9}};  // the first is where the crop starts
};

struct PhotoEditorResult {
    Image editedImage;   // full size; null when nothing was changed
    Image previewImage;  // the edit at screen size
};

class PhotoEditorDelegate {
public:
    virtual ~PhotoEditorDelegate() = default;
    virtual void photoEditorDidFinish(ViewController *editor, const PhotoEditorResult &result) = 0;
    virtual void photoEditorDidCancel(ViewController *editor) = 0;
};

// A still-image editor that crops one picture to one of its aspect ratios around the centre ("完成"),
// or leaves it ("取消"). Closing is the caller's on finish, its own on cancel.
class PhotoEditorViewController : public ViewController {
    Q_OBJECT
public:
    // Tests put a fake in place; an empty factory gives this editor back.
    using Factory =
        std::function<ViewController *(const Image &, const PhotoEditorSettings &, PhotoEditorDelegate *)>;
    static ViewController *make(const Image &image, const PhotoEditorSettings &settings,
                                PhotoEditorDelegate *delegate);
    static void setFactory(Factory factory);

    PhotoEditorViewController(const Image &image, PhotoEditorSettings settings,
                              PhotoEditorDelegate *delegate);

    // The picture cropped around its centre to the ratio.
    static Image cropped(const Image &image, QSizeF aspectRatio);

protected:
    void viewDidLoad() override;

private:
    void finish();
    void switchRatio();

    Image image_;
    PhotoEditorSettings settings_;
    PhotoEditorDelegate *delegate_;
    int ratioIndex_ = 0;
    ImageView *preview_ = nullptr;
};

}  // namespace platform::photos
