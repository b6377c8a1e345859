#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

namespace orvotest {

// Test files that take long to make (large encoded pictures) are made once for the build, not in each test
// process: kept in the build folder under `name` and what made them (the source of the files that paint and
// encode them, and the encoder's version), made by the first process that needs one while the others that
// need it wait, and held in memory once read. An empty result (no encoder here) is kept in memory only.
const QByteArray &madeOnce(const QString &name, const std::function<QByteArray()> &make);

}  // namespace orvotest
