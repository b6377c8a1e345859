#pragma once

#include "photopicker/HLAlbumItem.h"

// The grid hears which album was chosen in the album list.
class HLPhotoPickerAlbumListDelegate {
public:
    virtual ~HLPhotoPickerAlbumListDelegate() = default;
    virtual void didAlbumListSelectAlbum(const HLAlbumItemPtr &album) = 0;
};
