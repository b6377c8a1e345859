#pragma once

#include <QFont>

namespace platform {

// The system font at a size in points. The family is named explicitly: left to fontconfig, Chinese
// text would come out in Japanese glyph shapes.
struct Font {
    static QFont system(double size, QFont::Weight weight = QFont::Normal);
    static QFont boldSystem(double size) { return system(size, QFont::Bold); }
    static QString family();
};

}  // namespace platform
