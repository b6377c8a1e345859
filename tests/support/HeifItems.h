#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>
#include <vector>

namespace orvotest::heif {

// A property box, whole, and whether a reader must understand it to show the item.
struct Property {
    QByteArray box;
    bool essential = false;

    QByteArray type() const { return box.mid(4, 4); }
};

// An item of a HEIF file: a coded picture ("hvc1") or one derived from others ("grid").
struct Item {
    QByteArray type;
    std::vector<Property> properties;
    QByteArray data;      // its coded bytes, or a grid's description
    bool hidden = false;  // a part of another picture, never shown alone
};

// From one item to others, each named by its place in the file's list: "dimg" from a grid to its tiles,
// "thmb" from a thumbnail to its picture.
struct Reference {
    QByteArray type;
    int from = 0;
    std::vector<int> to;
};

// The primary picture of a file libheif wrote of one coded picture; none for any other file.
std::optional<Item> codedPictureOf(const QByteArray &file);

// A picture's size as it is stored ("ispe").
Property storedSize(QSize size);
// The turn a viewer gives the stored picture ("irot"), in degrees anticlockwise; essential, as it changes
// what is seen.
Property turn(int degrees);

// A grid's description, its data: its rows and columns of tiles and the size it crops them to.
QByteArray gridDescription(QSize size, int rows, int columns);

// A HEIC file of `items`, the first one its primary picture. A grid's description is kept among the boxes
// that describe the items ("idat"), as phones keep it; every other item's data follows them.
QByteArray heicFile(const std::vector<Item> &items, const std::vector<Reference> &references);

}  // namespace orvotest::heif
