#pragma once

// What the bottom bar reports. The preview tap is optional: it is sent only when
// answersPreview() says so.
class HLPhotoPickerBarViewDelegate {
public:
    virtual ~HLPhotoPickerBarViewDelegate() = default;

    virtual void bottomBarDidClickEditBtn() = 0;
    virtual void bottomBarDidClickOriginalBtn() = 0;
    virtual void bottomBarDidClickDoneBtn() = 0;
    virtual bool answersPreview() const { return false; }
    virtual void bottomBarDidClickPreviewBtn() {}
};
