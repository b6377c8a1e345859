#pragma once

#include <QByteArray>
#include <QSize>

namespace orvotest {

// A JPEG of a small picture whose frame header claims `size`: it stands in for a phone's largest photos with
// their real header, a few kilobytes long. Readers size, share and scale it as the real photo; its decode
// runs out of data early and fills the rest. Progressive (several scans) or baseline; full colour gives
// every component every sample (4:4:4, as photo editors export), else colour at a quarter (4:2:0).
QByteArray jpegClaiming(QSize size, bool progressive, bool fullColour = false);

// The JPEG with an EXIF block that carries only the orientation tag (1 to 8), as cameras write it.
QByteArray withExifOrientation(const QByteArray &jpeg, int orientation);

}  // namespace orvotest
