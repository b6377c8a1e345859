#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class ImagePickerController;
class ImageView;

// What the picker hands back: the kind of media ("public.image" for a still picture) and the picture.
struct ImagePickerMediaInfo {
    QString mediaType;
    Image originalImage;  // as the camera gave it, orientation included
    Image editedImage;    // null: editing is off
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // Without an answer of the delegate's the picker closes itself.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *picker,
                                                                    const ImagePickerMediaInfo &info);
    virtual void imagePickerControllerDidCancel(ImagePickerController *picker);
};

// The platform's picture taker: the camera's view with a shutter and a cancel button. Only the
// camera is a source here; the photo library has a picker of its own.
class ImagePickerController : public ViewController {
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
    static constexpr char kMediaTypeImage[] = "public.image";

    explicit ImagePickerController(QObject *parent = nullptr);

    static bool isSourceTypeAvailable(SourceType type);

    SourceType sourceType() const { return sourceType_; }
    void setSourceType(SourceType type) { sourceType_ = type; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }

    // Held weakly.
    void setDelegate(ImagePickerControllerDelegate *delegate) { delegate_.set(delegate); }

    // The shutter: takes a picture and hands it to the delegate. Ignored while a picture is coming.
    void takePicture();
    void cancel();

    Button *shutterButton = nullptr;
    Button *cancelButton = nullptr;
    ImageView *previewView = nullptr;

protected:
    void viewDidLoad() override;

private:
    ImagePickerControllerDelegate *delegate() const { return delegate_.get(); }

    SourceType sourceType_ = SourceType::PhotoLibrary;
    bool allowsEditing_ = false;
    bool capturing_ = false;
    WeakDelegate<ImagePickerControllerDelegate> delegate_;
};

}  // namespace platform
