#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

namespace platform::scan {

// How the scan-frame overlay draws: the frame's place and shape, its corner marks, the dimmed
// surround and the scan animation. The defaults are the overlay's own; a screen sets what it wants.
struct ScanOverlayStyle {
    enum class CornerPlacement { Inner, Outer, OnLine };
    enum class Animation { None, LineSweep, GridSweep };

    // The frame's centre lies this far above the view's centre.
    double centerUpOffset = 44;
    // The frame lies this far in from the left and right edges; its height follows from the ratio.
    double sideInset = 60;
    double widthToHeightRatio = 1.0;
    // The frame's height is cut to whole points.
    bool wholePointHeight = false;

    bool drawsFrameRect = true;
    QColor frameLineColor = Qt::white;

    CornerPlacement cornerPlacement = CornerPlacement::Outer;
    QColor cornerColor = QColor(0, 255, 0);
    double cornerLineWidth = 6;  // thickness of the marks
    double cornerWidth = 24;     // length of a mark's horizontal arm
    double cornerHeight = 24;    // length of a mark's vertical arm

    Animation animation = Animation::LineSweep;
    // A picture for the sweeping line, centred across the frame at this size; none draws the line.
    QString lineImageName;
    QSizeF lineImageSize;
    // What lies outside the frame is covered with this.
    QColor dimColor = QColor(0, 0, 0, 128);
};

}  // namespace platform::scan
