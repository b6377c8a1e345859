/*
 * Maps a file name to a numeric kind by lower-casing it and testing the kinds' rows in order for
 * any text the name contains. The kind then picks an icon name, and that name is looked up in the
 * HLBaseKit bundle as an image. Two fixed lists accept or refuse names for two modules by the same
 * containment test, independently of the kind table. The table is built once on first use and
 * shared by every lookup.
 */
#include "uikit/HLFileTypeHelper.h"

#include "uikit/PodBundleHelp.h"

#include <QStringList>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of the table: the kind number a matching name gets, the texts searched for in the name,
// and the suffix of the icon's name.
struct Kind {
    quint64 filetype;
    QStringList texts;
    QString icon;
};

// Tested in this order: the first row whose text the name contains wins.
const std::vector<Kind> &kinds() {
    // A function-local static, so it is built once on first call; the order of rows is the
    // matching order. For example, "photo.txt.png" contains ".txt", so row 1 wins over the picture
    // row.
    static const std::vector<Kind> table = {
        {1, {u".txt"_s, u".log"_s}, u"txt"_s},
        {2, {u".png"_s, u".jpg"_s, u".jpeg"_s, u".bmp"_s, u".gif"_s}, u"pic"_s},
        {9, {u".doc"_s, u".docx"_s}, u"word"_s},
        {3, {u".ppt"_s}, u"ppt"_s},
        {5, {u".excel"_s, u".xls"_s, u".xlsx"_s}, u"excel"_s},
        {4, {u".eps"_s}, u"eps"_s},
        {6, {u".exe"_s}, u"exe"_s},
        {7, {u".mp3"_s, u".wav"_s, u".amr"_s}, u"music"_s},
        {10, {u".pdf"_s}, u"pdf"_s},
        {11, {u".rar"_s}, u"rar"_s},
        {12, {u".zip"_s}, u"zip"_s},
        {13, {u".mp4"_s, u".mov"_s, u".avi"_s, u".wmv"_s, u".mkv"_s, u".flv"_s, u".3gp"_s}, u"video"_s},
    };
    return table;
}

bool containsAny(const QString &name, const QStringList &texts) {
    // An empty name matches nothing, so it gets kind 0 and both module lists refuse it.
    if (name.isEmpty()) return false;
    // Only the name is lower-cased because the texts are already lower-case: "A.PDF" matches
    // ".pdf". A text may sit anywhere in the name, so "a.pptx" contains ".ppt" and gets kind 3.
    const QString lower = name.toLower();
    return std::any_of(texts.begin(), texts.end(), [&](const QString &text) { return lower.contains(text); });
}

}  // namespace

quint64 HLFileTypeHelper::matchFiletypeWithName(const QString &name) {
    for (const Kind &kind : kinds())
        if (containsAny(name, kind.texts)) return kind.filetype;
    // 0 is not a row's kind, so iconNameWithFiletype gives the "unknow" icon for it.
    return 0;
}

QString HLFileTypeHelper::iconNameWithFiletype(quint64 filetype) {
    const auto &table = kinds();
    const auto kind =
        std::find_if(table.begin(), table.end(), [&](const Kind &k) { return k.filetype == filetype; });
    // For example, kind 10 gives "icon_pod_basekit_file_type_pdf", while kind 0 or 8 gives
    // "icon_pod_basekit_file_type_unknow".
    return u"icon_pod_basekit_file_type_"_s + (kind == table.end() ? u"unknow"_s : kind->icon);
}

platform::Image HLFileTypeHelper::matchImageWithFiletype(quint64 filetype) {
    return bundleKey(u"HLBaseKit"_s, iconNameWithFiletype(filetype));
}

platform::Image HLFileTypeHelper::matchImageWithName(const QString &name) {
    return matchImageWithFiletype(matchFiletypeWithName(name));
}

bool HLFileTypeHelper::isFiletypeEnableForOAModuleWithName(const QString &name) {
    static const QStringList accepted = {u".jpg"_s,  u".jpeg"_s, u".png"_s,  u".doc"_s, u".docx"_s, u".xls"_s,
                                         u".xlsx"_s, u".ppt"_s,  u".pptx"_s, u".rar"_s, u".zip"_s,  u".wps"_s,
                                         u".pdf"_s,  u".rtf"_s,  u".txt"_s,  u".gif"_s};
    // Not tied to the kind table: ".wps" and ".rtf" are accepted here but have kind 0.
    return containsAny(name, accepted);
}

bool HLFileTypeHelper::isFiletypeEnableForCRMModuleWithName(const QString &name) {
    static const QStringList accepted = {u".jpg"_s,  u".jpeg"_s, u".png"_s,  u".doc"_s, u".docx"_s, u".xls"_s,
                                         u".xlsx"_s, u".ppt"_s,  u".pptx"_s, u".rar"_s, u".zip"_s,  u".wps"_s,
                                         u".pdf"_s,  u".txt"_s,  u".gif"_s,  u".rm"_s,  u".mp4"_s,  u".3gp"_s,
                                         u".avi"_s,  u".mpg"_s,  u".mpeg"_s, u".asf"_s, u".flv"_s,  u".mkv"_s,
                                         u".mov"_s,  u".wmv"_s,  u".swf"_s,  u".rtf"_s, u".rmvb"_s};
    // The same substring test applies, so ".rm" alone already accepts "clip.rmvb".
    return containsAny(name, accepted);
}
