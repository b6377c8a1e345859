#pragma once

class HLPhotoPickerPicListCell;

// What a grid cell tells the grid; the one call is optional (answersICloudComplete()).
class HLPhotoPickerPicListCellDelegate {
public:
    virtual ~HLPhotoPickerPicListCellDelegate() = default;

    virtual bool answersICloudComplete() const { return false; }
    virtual void picListCellRequestICloudAssetComplete(HLPhotoPickerPicListCell *) {}
};
