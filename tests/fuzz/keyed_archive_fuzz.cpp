// Any bytes in the saved fair lists and the saved option lists: what reads back, saved again, reads back
// the same and is saved as the same file; a file that reads as nothing stays nothing.
#include "FuzzApp.h"
#include "customers/OVCustomerDetailConfig.h"
#include "uikit/OVActivityListArchive.h"
#include "uikit/OVLocalPathHelper.h"

#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A failed check aborts, and the fuzzer reports that as a crash for this input.
void require(bool holds) {
    if (!holds) std::abort();
}

// Truncates the file, so nothing from the previous input remains behind the new bytes.
void write(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// An unreadable file gives an empty array.
QByteArray contents(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the raw bytes as the saved list and reads them back. When something reads, it saves that,
// reads the saved file again, and requires the same count, and a second save must reproduce the
// first file byte for byte.
void fairList(const QByteArray &bytes, const QString &path,
              std::optional<QList<OVActivityListModel>> (*read)(),
              bool (*save)(const QList<OVActivityListModel> &)) {
    write(path, bytes);
    const auto first = read();
    // Bytes that read as nothing stop here, with nothing saved.
    if (!first) return;
    require(save(*first));
    const QByteArray saved = contents(path);
    const auto second = read();
    require(second && second->size() == first->size());
    require(save(*second));
    require(contents(path) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The home is fixed before any path is asked for, and both helpers make their state only once
    // per process.
    orvofuzz::useTemporaryHome();
    orvofuzz::ensureApplication();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // The fair list and the limit fair list each go through the same round trip, with their own
    // path and reader/saver pair.
    fairList(bytes, OVLocalPathHelper::ovPath_activityListPath(), &OVActivityListArchive::activityList,
             &OVActivityListArchive::saveActivityList);
    fairList(bytes, OVLocalPathHelper::ovPath_activityLimitListPath(),
             &OVActivityListArchive::limitActivityList, &OVActivityListArchive::saveLimitActivityList);

    const QString configPath = OVLocalPathHelper::ovPath_CustomerDetailConfigPath();
    write(configPath, bytes);
    const std::optional<OVCustomerDetailConfig> config = OVCustomerDetailConfig::read();
    if (!config) return 0;
    require(config->save());
    const QByteArray saved = contents(configPath);
    const std::optional<OVCustomerDetailConfig> again = OVCustomerDetailConfig::read();
    // The config is compared field by field, since the whole object is not compared directly.
    require(again && again->ageList == config->ageList && again->houseTermList == config->houseTermList &&
            again->urgentList == config->urgentList && again->sexList == config->sexList &&
            again->progressDic == config->progressDic);
    require(again->save());
    // The second save must write exactly the bytes of the first.
    require(contents(configPath) == saved);
    return 0;
}
