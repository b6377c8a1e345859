#include "platform/ui/Font.h"

#include <QStringList>
#include <cmath>

namespace platform {

QString Font::family() {
    return QStringLiteral("Noto Sans CJK SC");
}

QFont Font::system(double size, QFont::Weight weight) {
    QFont font;
    font.setFamilies({family()});
    font.setStyleHint(QFont::SansSerif);
    // Points are pixels at scale 1; pixel sizes keep text the same size whatever DPI a screen reports.
    font.setPixelSize(std::max(1, int(std::lround(size))));
    font.setWeight(weight);
    return font;
}

}  // namespace platform
